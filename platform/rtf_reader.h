// SPDX-License-Identifier: GPL-3.0-or-later
// Reads Rich Text Format into a QTextDocument, and loads the program's documents.
//
// The reader understands groups, the header (\rtf1, \ansi, \ansicpgN, \deffN, the font and
// colour tables), text in code pages 1251 and 1252 through \'hh (the code page of the current
// font's \fcharset, else the document's), \uN with \ucN fallbacks, \par, \line, \tab and a few
// typographic symbols, character formatting (\b, \i, \ul, \strike, \sub, \super, \nosupersub,
// \up, \dn, \plain, \fs, \f, \cf) and paragraph formatting (\pard, \ql, \qr, \qc, \qj, \li,
// \ri, \fi, \sb, \sa). Subscripts and superscripts take the rich-text layout's own smaller
// size and place; \upN and \dnN shift text by N half-points (6 without N, at most
// kMaxFontSize) at its size. Ignorable destinations (\*) and the tables, stylesheet, info,
// pictures, headers and footers are skipped; other unknown control words are ignored and
// their text is kept.
//
// Contents count as valid RTF when, after an optional UTF-8 byte order mark and white space,
// they start with "{\rtf", the outermost group closes before the end, and no group is nested
// deeper than kMaxRtfGroupDepth. Anything after the outermost group is ignored. The reader
// runs in linear time and constant stack depth, whatever the input.
//
// What a document may hold is bounded so that reading it and laying it out never hold up
// the program for long, and the layout always finishes. The rich-text layout works ahead in
// steps of up to 200,000 characters, each paragraph in one piece, and places nothing lower
// than about 8.4 million pixels (below, it never finishes). So a paragraph longer than
// kMaxParagraphLength characters goes on in a new paragraph of the same format, and a
// document is too long to show when it holds more than kMaxDocumentCharacters characters,
// kMaxDocumentParagraphs paragraphs or kMaxDocumentRuns runs of text in one format, when it
// could be taller than kMaxDocumentHeight pixels were each character on a line of its own,
// or when its outermost group is still open after kMaxDocumentTokens tokens (control words,
// groups, pieces of text).
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QTextDocument;

namespace platform {

// Groups nested deeper than this make the contents invalid RTF.
inline constexpr int kMaxRtfGroupDepth = 1000;

// Character sizes above this, in half-points (144 pt), are read as this.
inline constexpr int kMaxFontSize = 288;

// Bounds of what a document may hold; see above.
inline constexpr int kMaxParagraphLength = 4096;
inline constexpr int kMaxDocumentCharacters = 100'000;
inline constexpr int kMaxDocumentParagraphs = 5'000;
inline constexpr int kMaxDocumentRuns = 10'000;
inline constexpr qint64 kMaxDocumentHeight = 8'000'000;
inline constexpr int kMaxDocumentTokens = 500'000;

// Larger document files are not read.
inline constexpr qint64 kMaxDocumentFileSize = 16 << 20;

enum class ReadResult {
  Read,     // the document holds the text
  NotRtf,   // the contents are not valid RTF; the document is unchanged
  TooLong,  // the text is too long to show; the document is left empty
};

// Replaces the contents of document with the RTF text in contents.
ReadResult ReadRtf(const QByteArray& contents, QTextDocument& document);

// Replaces the contents of document with contents as plain text: UTF-8 when it is valid
// UTF-8, otherwise Windows-1251. Returns false, leaving document empty, when the text is
// too long to show.
bool ReadPlainText(const QByteArray& contents, QTextDocument& document);

// Loads a document file into document: as RTF, or as plain text when it is not valid RTF.
// Only regular files of at most kMaxDocumentFileSize bytes are read, so that a pipe or
// device of that name cannot block or flood the program. On failure to open or read the
// file, or when it is too long to show, returns false and sets error (when given) to a text in
// Russian naming the file's full path and the reason; document is then left empty.
bool LoadDocumentFile(const QString& fileName, QTextDocument& document, QString* error);

}  // namespace platform
