// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a file: the save dialog's folder, and writing all or nothing with the reason of a
// failure in Russian.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#ifdef Q_OS_WIN
// windows.h makes GetSaveFileName a macro (GetSaveFileNameW): every file that declares, defines
// or calls the function below sees it, so that they all name the same function.
#include <qt_windows.h>
#endif

class QImage;
class QWidget;

namespace platform {

// The folder a save dialog starts in: that of the last file saved in this session while it
// exists, at first the user's pictures folder (else documents, else home).
QString SaveDialogFolder();

// A save dialog in SaveDialogFolder() offering suggestedName (not named GetSaveFileName,
// which windows.h makes a macro of), with the file type filters
// (the chosen one in and out through selectedFilter). The path of the chosen file with the
// chosen type's extension (WithTypeExtension), empty when the dialog was cancelled.
QString ChooseSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                           const QStringList& filters, QString* selectedFilter);

// path as it is when its file name ends with one of the extensions of filter (a file type
// filter as "CSV (*.csv)", compared without regard to case), else with the first of them
// added: "run.txt" is "run.txt.csv", "run" and "run." are "run.csv". A filter without an
// extension leaves path as it is.
QString WithTypeExtension(const QString& path, const QString& filter);

// Puts bytes in the file at path, all or nothing: they go to a temporary file in the same
// folder, which takes the file's place only when every byte was written; otherwise the
// temporary file is removed and an existing file stays as it was. Empty when the file was
// saved (its folder is then the next save dialog's), else the reason (never empty).
QString SaveFileContents(const QString& path, const QByteArray& bytes);

// A file written piece by piece, all or nothing as SaveFileContents writes it whole: the
// pieces go to a temporary file in the same folder, which takes the file's place at Commit. A
// stream given up (destroyed before Commit, or after a failure) removes its temporary file and
// leaves an existing file as it was. Each call is empty on success, else the reason (never
// empty).
class TSaveStream {
 public:
  explicit TSaveStream(const QString& path);

  QString Open();
  QString Write(const QByteArray& bytes);
  // The file in place; its folder is then the next save dialog's.
  QString Commit();

 private:
  QSaveFile file_;
};

// The image as PNG, encoded in memory first so that a failed write costs no half-written
// picture; the result as SaveFileContents gives it.
QString SavePngFile(const QString& path, const QImage& image);

// A file error's text (QFileDevice::errorString()) in Russian where the system's reason is one
// a save or a read meets (a full disk, no permission, no such file, ...); any other text as it
// is.
QString FileErrorReason(const QString& errorText);

}  // namespace platform
