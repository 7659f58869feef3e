// Reads Rich Text Format into a QTextDocument, and loads the program's documents.
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace platform {

// Replaces the contents of document with the RTF text in contents. Returns false, leaving
// document unchanged, when contents are not valid RTF.
bool ReadRtf(const QByteArray& contents, QTextDocument& document);

// Replaces the contents of document with contents as plain text: UTF-8 when it is valid
// UTF-8, otherwise Windows-1251.
void ReadPlainText(const QByteArray& contents, QTextDocument& document);

// Loads a document file into document: as RTF, or as plain text when it is not valid RTF.
// On failure to open or read the file returns false and sets error to a text naming the
// file's full path and the system's reason; document is then left empty.
bool LoadDocumentFile(const QString& fileName, QTextDocument& document, QString* error);

}  // namespace platform
