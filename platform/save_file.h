// Saving a file all or nothing, with the reason of a failure in Russian.
#pragma once

#include <QByteArray>
#include <QString>

class QImage;

namespace platform {

// Puts bytes in the file at path, all or nothing: they go to a temporary file in the same
// folder, which takes the file's place only when every byte was written; otherwise the
// temporary file is removed and an existing file stays as it was. Empty when the file was
// saved, else the reason (never empty).
QString SaveFileContents(const QString& path, const QByteArray& bytes);

// The image as PNG, encoded in memory first so that a failed write costs no half-written
// picture; the result as SaveFileContents gives it.
QString SavePngFile(const QString& path, const QImage& image);

// A file error's text (QFileDevice::errorString()) in Russian where the system's reason is one
// a save meets (a full disk, no permission, ...); any other text as it is.
QString FileErrorReason(const QString& errorText);

}  // namespace platform
