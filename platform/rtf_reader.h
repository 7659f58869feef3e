// Reads Rich Text Format into a QTextDocument, and loads the program's documents.
//
// The reader understands groups, the header (\rtf1, \ansi, \ansicpgN, \deffN, the font and
// colour tables), text in code pages 1251 and 1252 through \'hh (the code page of the current
// font's \fcharset, else the document's), \uN with \ucN fallbacks, \par, \line, \tab and a few
// typographic symbols, character formatting (\b, \i, \ul, \strike, \plain, \fs, \f, \cf) and
// paragraph formatting (\pard, \ql, \qr, \qc, \qj, \li, \ri, \fi, \sb, \sa). Ignorable
// destinations (\*) and the tables, stylesheet, info, pictures, headers and footers are
// skipped; other unknown control words are ignored and their text is kept.
//
// Contents count as valid RTF when, after an optional UTF-8 byte order mark and white space,
// they start with "{\rtf", the outermost group closes before the end, and no group is nested
// deeper than kMaxRtfGroupDepth. Anything after the outermost group is ignored. The reader
// runs in linear time and constant stack depth, whatever the input.
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace platform {

// Groups nested deeper than this make the contents invalid RTF.
inline constexpr int kMaxRtfGroupDepth = 1000;

// Replaces the contents of document with the RTF text in contents. Returns false, leaving
// document unchanged, when contents are not valid RTF.
bool ReadRtf(const QByteArray& contents, QTextDocument& document);

// Replaces the contents of document with contents as plain text: UTF-8 when it is valid
// UTF-8, otherwise Windows-1251.
void ReadPlainText(const QByteArray& contents, QTextDocument& document);

// Loads a document file into document: as RTF, or as plain text when it is not valid RTF.
// Only regular files are read, so that a pipe or device of that name cannot block or flood
// the program. On failure to open or read the file returns false and sets error (when given)
// to a text naming the file's full path and the system's reason; document is then left empty.
bool LoadDocumentFile(const QString& fileName, QTextDocument& document, QString* error);

}  // namespace platform
