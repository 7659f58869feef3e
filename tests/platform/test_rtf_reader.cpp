// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader: text, code pages and Unicode, character and paragraph formats, groups and
// skipped destinations; invalid, truncated and hostile input; the plain-text fallback and the
// loading of document files.
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <iconv.h>
#endif

#include "platform/rtf_reader.h"
#include "tests/test_platform.h"

namespace {

// The character properties of a fragment that differ from plain text, comma-separated.
QString DescribeCharFormat(const QTextCharFormat& format) {
  // The order of these checks is the order in the expected strings: b, i, ul, strike, pt, font,
  // color, sub or super, up. Moving one of them breaks rows that combine formats, such as
  // `<b,i,pt=10,sub>`.
  QStringList properties;
  if (format.fontWeight() == QFont::Bold) properties << QStringLiteral("b");
  if (format.fontItalic()) properties << QStringLiteral("i");
  if (format.fontUnderline()) properties << QStringLiteral("ul");
  if (format.fontStrikeOut()) properties << QStringLiteral("strike");
  // From here on hasProperty tells a property that was set from one left at its default. So
  // `\fs0`, which sets 12 points outright, shows as pt=12, while text with no size of its own
  // shows nothing.
  if (format.hasProperty(QTextFormat::FontPointSize)) {
    properties << QStringLiteral("pt=%1").arg(format.fontPointSize());
  }
  if (format.hasProperty(QTextFormat::FontFamilies)) {
    properties << QStringLiteral("font=%1").arg(format.fontFamilies().toStringList().join('/'));
  }
  if (format.hasProperty(QTextFormat::ForegroundBrush)) {
    properties << QStringLiteral("color=%1").arg(format.foreground().color().name());
  }
  if (format.hasProperty(QTextFormat::TextVerticalAlignment)) {
    // An alignment explicitly set to normal would show as valign=0. The reader therefore has to
    // leave the property off ordinary text, not merely reset its value.
    switch (format.verticalAlignment()) {
      case QTextCharFormat::AlignSubScript:
        properties << QStringLiteral("sub");
        break;
      case QTextCharFormat::AlignSuperScript:
        properties << QStringLiteral("super");
        break;
      default:  // plain text carries no alignment at all
        properties << QStringLiteral("valign=%1").arg(format.verticalAlignment());
        break;
    }
  }
  if (format.hasProperty(QTextFormat::TextBaselineOffset)) {
    // The offset is a percentage of the font's height, positive for raised text. Six half-points
    // are 3 pt; at 10 pt the height is 1.2 * 10 = 12 pt, and 3 / 12 gives up=25.
    properties << QStringLiteral("up=%1").arg(format.baselineOffset());
  }
  return properties.join(',');
}

// The paragraph properties of a block that differ from a plain left-aligned paragraph,
// lengths in pixels.
QString DescribeBlockFormat(const QTextBlockFormat& format) {
  QStringList properties;
  // The mask drops any vertical flags before the comparison. Left alignment falls to the default
  // branch and adds nothing, so it reads the same as no alignment.
  switch (format.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter:
      properties << QStringLiteral("center");
      break;
    case Qt::AlignRight:
      properties << QStringLiteral("right");
      break;
    case Qt::AlignJustify:
      properties << QStringLiteral("justify");
      break;
    default:
      break;
  }
  const std::pair<const char*, double> lengths[] = {
      {"li", format.leftMargin()}, {"ri", format.rightMargin()},  {"fi", format.textIndent()},
      {"sb", format.topMargin()},  {"sa", format.bottomMargin()},
  };
  for (const auto& [name, value] : lengths) {
    // A zero length is left out, so a paragraph whose indents were reset by `\pard` looks the same
    // as one that never had any.
    if (value != 0) properties << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value);
  }
  return properties.join(' ');
}

// The whole document as one line: blocks separated by " | ", each "[paragraph properties]"
// when it has any, then its fragments, each "<character properties>" followed by its text,
// or by the number of its characters when lengths is set.
QString Describe(const QTextDocument& document, bool lengths = false) {
  QStringList blocks;
  // An empty block still adds an empty string. That is why a document ending in `\par` is
  // described with a trailing " | ".
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QString line;
    const QString paragraph = DescribeBlockFormat(block.blockFormat());
    if (!paragraph.isEmpty()) line += '[' + paragraph + ']';
    // The iterator yields one fragment for each stretch of equal format, so neighbouring pieces of
    // text show up separately only if their formats differ. In the colour row `\cf0 a\cf9 z` comes
    // out as `<>az`.
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QString character = DescribeCharFormat(fragment.fragment().charFormat());
      const QString text = fragment.fragment().text();
      // The length is in UTF-16 units, so a character outside the basic plane counts as two.
      line += '<' + character + '>' + (lengths ? QString::number(text.size()) : text);
    }
    blocks << line;
  }
  return blocks.join(QStringLiteral(" | "));
}

// piece is read up to its first NUL, so data containing NUL bytes has to be built as a QByteArray
// and repeated directly, as everyByte is below.
QByteArray Repeated(const char* piece, int count) { return QByteArray(piece).repeated(count); }

// The character that the system's table of the code page (1251) gives for byte; an empty
// string where the table leaves the byte undefined. Windows passes such a byte through as the
// C1 control of the same number, which counts as undefined as well.
QString SystemCharacter(int codePage, unsigned char byte) {
  const char input[1] = {static_cast<char>(byte)};
#ifdef Q_OS_WIN
  wchar_t output[2] = {};
  // MB_ERR_INVALID_CHARS makes the call fail on an undefined byte rather than substitute a
  // character, so any result other than one UTF-16 unit means the byte has no character.
  if (MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, input, 1, output, 2) !=
          1 ||
      (output[0] >= 0x80 && output[0] <= 0x9F)) {
    return {};
  }
  return QString(QChar(static_cast<char16_t>(output[0])));
#else
  // Naming the byte order keeps iconv from writing a byte order mark first, so output[0] is the
  // character itself.
  iconv_t converter = iconv_open("UTF-16LE", ("CP" + std::to_string(codePage)).c_str());
  char16_t output[2] = {};
  char* in = const_cast<char*>(input);
  char* out = reinterpret_cast<char*>(output);
  size_t inLeft = 1;
  size_t outLeft = sizeof output;
  const size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  // iconv reports a byte it cannot convert as (size_t)-1. The empty string returned here makes the
  // caller expect U+FFFD.
  if (converted == static_cast<size_t>(-1)) return {};
  return QString(QChar(output[0]));
#endif
}

// QVERIFY and QCOMPARE return from the function they stand in, so this helper must return void. A
// failure here marks the test as failed, but the calling test function carries on.
void WriteFile(const QString& path, const QByteArray& contents) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(contents), contents.size());
}

// Loads contents written to a document file of their own.
bool LoadAsFile(const QByteArray& contents, QTextDocument& document, QString* error) {
  // The folder deletes itself and the file when this function returns, so the document must hold
  // all its text by then.
  QTemporaryDir folder;
  // The file is called .rtf whatever it contains, so the plain-text rows show that the loader
  // decides by content and not by extension.
  const QString path = folder.filePath(u"View.rtf"_qs);
  WriteFile(path, contents);
  return platform::LoadDocumentFile(path, document, error);
}

}  // namespace

// Tests that feed bytes to ReadRtf, ReadPlainText and LoadDocumentFile and compare the resulting
// QTextDocument. Qt Test runs each slot once per row of the slot with the same name plus `_data`,
// so the column names and types there must match the QFETCH lines. Every test creates its own
// document, so no text carries over between rows. Formats are compared through Describe, whose
// notation the expected strings use.
class TestRtfReader : public QObject {
  Q_OBJECT

 private slots:
  void readsDocument_data();
  void readsDocument();
  void codePagesMatchTheSystemTables_data();
  void codePagesMatchTheSystemTables();
  void invalidRtfLeavesTheDocumentUnchanged_data();
  void invalidRtfLeavesTheDocumentUnchanged();
  void hostileInputIsReadInBoundedTime_data();
  void hostileInputIsReadInBoundedTime();
  void loadingDisablesUndo();
  void plainText_data();
  void plainText();
  void loadsFileAsRtfOrAsPlainText_data();
  void loadsFileAsRtfOrAsPlainText();
  void unopenableFileIsReported_data();
  void unopenableFileIsReported();
  void longParagraphGoesOnInANewOne_data();
  void longParagraphGoesOnInANewOne();
  void documentTooLongToShowIsRefused_data();
  void documentTooLongToShowIsRefused();
};

// An expected string holding `<`, `[` or `|` is compared with the full description; any other
// checks the text alone. To assert that text has no formatting, a row must therefore say so with
// `<>`, as the first one does.
void TestRtfReader::readsDocument_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("expected");

  // Text, code pages and Unicode.
  QTest::newRow("plain-ascii") << QByteArray(R"({\rtf1 Hello, world.})") << u"<>Hello, world."_qs;
  QTest::newRow("cyrillic-hex-ansicpg1251")
      << QByteArray(R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2, \'b8\'c0\'ff\'b9})")
      << u"Привет, ёАя№"_qs;
  // The font's charset 204 outranks the document's code page 1252, so D8 E0 F0 are read as
  // Cyrillic. No `\f` word occurs in the text: the font comes from `\deff0` alone.
  QTest::newRow("cyrillic-hex-font-charset204")
      << QByteArray(
             R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset204 Tahoma;}}\'d8\'e0\'f0})")
      << u"<font=Tahoma>Шар"_qs;
  QTest::newRow("western-hex-ansi")
      << QByteArray(R"({\rtf1\ansi caf\'e9 \'80\'96\'85})") << u"café €–…"_qs;
  // The same byte E9 is read twice. Charset 0 means code page 1252 and gives é; charset 1 falls
  // back to the document's 1251 and gives й. Both fonts are named Arial, so the letters share one
  // fragment.
  QTest::newRow("charset0-font-in-cyrillic-document")
      << QByteArray(
             R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset1 Arial;}}\f0\'e9\f1\'e9})")
      << u"<font=Arial>éй"_qs;
  QTest::newRow("unicode-with-fallback")
      << QByteArray(R"({\rtf1\uc1\u1050?\u1086?\u1085?\u1091?\u1089? ok})") << u"Конус ok"_qs;
  QTest::newRow("unicode-fallback-of-two-hex")
      << QByteArray(R"({\rtf1\uc2\u1058\'3f\'3fx})") << u"Тx"_qs;
  QTest::newRow("unicode-no-fallback") << QByteArray(R"({\rtf1\uc0\u1044\u1072})") << u"Да"_qs;
  // Values above 32767 are written as negative numbers: 65536 - 255 = 65281, which is U+FF01.
  QTest::newRow("unicode-negative-value") << QByteArray(R"({\rtf1\u-255?})") << u"！"_qs;
  // The two words give D83D and DE0A, which join into U+1F60A. The `?` after the first half is
  // skipped as its fallback and must not separate the pair.
  QTest::newRow("unicode-surrogate-pair")
      << QByteArray(R"({\rtf1\u-10179?\u-8694?})") << u"\U0001F60A"_qs;
  QTest::newRow("unicode-lone-surrogates-replaced")
      << QByteArray(R"({\rtf1\u-10179?a\u-8694?})") << u"\uFFFDa\uFFFD"_qs;
  QTest::newRow("unicode-uc-scoped-to-group")
      << QByteArray(R"({\rtf1{\uc2\u1040 xy}\u1041 xy})") << u"АБy"_qs;
  // Three fallback characters are due but the group holds only one. The rest of the count is
  // dropped at the closing brace, so b and c survive.
  QTest::newRow("unicode-fallback-stops-at-group-end")
      << QByteArray(R"({\rtf1\uc3{\u1042 a}bc})") << u"Вbc"_qs;
  QTest::newRow("escaped-symbols")
      << QByteArray(R"({\rtf1 \{a\}\\b\~c\_d})") << u"{a}\\b\u00A0c\u2011d"_qs;
  QTest::newRow("typographic-words")
      << QByteArray(R"({\rtf1 \ldblquote x\rdblquote \emdash\endash\bullet\lquote\rquote})")
      << u"“x”—–•‘’"_qs;
  QTest::newRow("source-line-ends-ignored")
      << QByteArray("{\\rtf1 con\r\ntin\nued}") << u"continued"_qs;
  // One space after a control word belongs to the word and vanishes, whereas any other delimiter,
  // here the semicolon, is text.
  QTest::newRow("word-delimiters") << QByteArray(R"({\rtf1\b0 a\b0\i0;b})") << u"a;b"_qs;

  // Paragraphs, line breaks and tabs.
  QTest::newRow("par-line-tab") << QByteArray(R"({\rtf1 one\par two\line three\tab four\par})")
                                << u"<>one | <>two\u2028three\tfour | "_qs;
  QTest::newRow("backslash-newline-is-par") << QByteArray("{\\rtf1 a\\\nb}") << u"<>a | <>b"_qs;

  // Character formatting.
  QTest::newRow("bold-italic-runs")
      << QByteArray(R"({\rtf1 a{\b b{\i c}}\b d\b0 e})") << u"<>a<b>b<b,i>c<b>d<>e"_qs;
  QTest::newRow("underline-and-strike")
      << QByteArray(R"({\rtf1\ul u\ulnone n\uldb d\ul0 \strike s\strike0 x})")
      << u"<ul>u<>n<ul>d<strike>s<>x"_qs;
  // `\plain` returns to the font named by `\deff0`, not to no font at all, and drops the explicit
  // size along with bold and italic.
  QTest::newRow("plain-resets-character-format")
      << QByteArray(
             R"({\rtf1\deff0{\fonttbl{\f0 Arial;}{\f1 Courier New;}}\f1\b\i\fs32 a\plain b})")
      << u"<b,i,pt=16,font=Courier New>a<font=Arial>b"_qs;
  QTest::newRow("font-size-half-points")
      << QByteArray(R"({\rtf1\fs20 ten\fs0 default})") << u"<pt=10>ten<pt=12>default"_qs;
  QTest::newRow("font-table-without-groups")
      << QByteArray(R"({\rtf1{\fonttbl\f0\froman Times New Roman;\f1\fswiss Arial;}\f1 x})")
      << u"<font=Arial>x"_qs;
  // The lone semicolon after `\colortbl` makes entry 0 the default colour, so red is number 1.
  // Both `\cf0` and the number 9, which lies beyond the table, leave the colour unset.
  QTest::newRow("colour-table")
      << QByteArray(
             R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue128;}\cf1 r\cf2 n\cf0 a\cf9 z})")
      << u"<color=#ff0000>r<color=#000080>n<>az"_qs;

  // Subscripts and superscripts, scoped to groups like the other character formats; shifts
  // in half-points, as a share of the font's height (1.2 times its size).
  QTest::newRow("subscript-and-superscript")
      << QByteArray(R"({\rtf1 a{\sub n}b{\super 2}c})") << u"<>a<sub>n<>b<super>2<>c"_qs;
  // Each closing brace brings back the script that was in force before its group opened: 4 is
  // superscript again after the inner group, 5 subscript, and 6 plain.
  QTest::newRow("nested-groups-restore-scripts")
      << QByteArray(R"({\rtf1 x{\sub 1{\super 2{\nosupersub 3}4}5}6})")
      << u"<>x<sub>1<super>2<>3<super>4<sub>5<>6"_qs;
  QTest::newRow("super-replaces-sub")
      << QByteArray(R"({\rtf1\sub a\super b\sub c})") << u"<sub>a<super>b<sub>c"_qs;
  QTest::newRow("nosupersub-and-zero-parameter-end-scripts")
      << QByteArray(R"({\rtf1\super a\nosupersub b\sub c\sub0 d\super e\super0 f})")
      << u"<super>a<>b<sub>c<>d<super>e<>f"_qs;
  QTest::newRow("scripts-with-other-formats") << QByteArray(R"({\rtf1\i\fs20 v{\sub\b x}\cf0 y})")
                                              << u"<i,pt=10>v<b,i,pt=10,sub>x<i,pt=10>y"_qs;
  // `\dn` without a number means 6 half-points, or 3 pt. With no size set the font counts as 12
  // pt, 14.4 pt high, and 3 / 14.4 gives 20.8333 percent downwards.
  QTest::newRow("plain-resets-scripts-and-shifts")
      << QByteArray(R"({\rtf1\b\super a\plain b\dn c\plain d})")
      << u"<b,super>a<>b<up=-20.8333>c<>d"_qs;
  QTest::newRow("up-and-dn-in-half-points")
      << QByteArray(R"({\rtf1\fs20\up6 a\dn12 b\up0 c\up d{\dn3 e}f})")
      << u"<pt=10,up=25>a<pt=10,up=-50>b<pt=10>c<pt=10,up=25>d<pt=10,up=-12.5>e<pt=10,up=25>f"_qs;
  // The shift has to be kept in half-points and converted again at each size change: 3 pt is 12.5
  // percent of the 24 pt height at size 20, but 50 percent of the 6 pt height at size 5.
  QTest::newRow("shift-follows-the-size")
      << QByteArray(R"({\rtf1\up6\fs40 a\fs10 b})") << u"<pt=20,up=12.5>a<pt=5,up=50>b"_qs;
  // The shift stops at 144 pt, which over the 14.4 pt height of default text is 1000 percent. A
  // negative `\dn` becomes zero and does not raise the text.
  QTest::newRow("shifts-clamped-to-the-largest-size")
      << QByteArray(R"({\rtf1\up99999999999 a\dn-5 b})") << u"<up=1000>a<>b"_qs;
  QTest::newRow("scripts-and-shifts-in-tables-and-skipped-groups-ignored")
      << QByteArray(R"({\rtf1\deff0{\fonttbl{\f0\super\up9 Arial;}}{\*\x\sub}{\info\super}a})")
      << u"<font=Arial>a"_qs;
  QTest::newRow("words-beginning-like-scripts-ignored")
      << QByteArray(R"({\rtf1 a\subx b\superscript c\upper d\dnx e\nosuper f})") << u"<>abcdef"_qs;
  QTest::newRow("scripts-after-the-outer-group-ignored")
      << QByteArray(R"({\rtf1{\sub a}}}{\super b})") << u"<sub>a"_qs;

  // Paragraph formatting: lengths in twips, 15 to a pixel.
  QTest::newRow("alignment-indents-spacing")
      << QByteArray(R"({\rtf1\pard\qc\li720\ri360\fi-150\sb150\sa300 c\par\pard\qr r\par\qj j})")
      << u"[center li=48 ri=24 fi=-10 sb=10 sa=20]<>c | [right]<>r | [justify]<>j"_qs;
  // A paragraph takes the format in force at its `\par`, so `\qc` centres the a written before it.
  // The next paragraph inherits the format until `\pard`.
  QTest::newRow("paragraph-format-at-its-end")
      << QByteArray(R"({\rtf1 a\qc\par b})") << u"[center]<>a | [center]<>b"_qs;

  // Groups and skipped destinations.
  QTest::newRow("ignorable-destination")
      << QByteArray(R"({\rtf1{\*\generator Writer 1.0;}{\*\unknown {nested} text}a})") << u"a"_qs;
  QTest::newRow("skipped-destinations")
      << QByteArray(R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}})"
                    R"({\header H}{\footer F}{\pict\pngblip 89504e47}body})")
      << u"body"_qs;
  // A backslash before a line end means `\par`, but inside a skipped group it must not start a
  // paragraph in the body.
  QTest::newRow("paragraph-marks-in-skipped-groups")
      << QByteArray("{\\rtf1 a{\\*\\x \\\n\\\r}{\\info\\par}{\\fonttbl\\\n}b}") << u"ab"_qs;
  // The space ends `\bin5`, and the next five bytes, `}{\{x`, are raw data. Were they parsed, the
  // braces among them would upset the nesting; the brace after them closes the picture.
  QTest::newRow("binary-data-with-braces-skipped")
      << QByteArray("{\\rtf1 a{\\pict\\bin5 }{\\{x}b}") << u"ab"_qs;
  QTest::newRow("field-result-shown")
      << QByteArray(R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})") << u"link"_qs;
  QTest::newRow("unknown-words-ignored-text-kept")
      << QByteArray(R"({\rtf1\viewkind4\lang1049\f0 a{\pntext b}})") << u"ab"_qs;
  // The NUL is appended by count because a string literal converted to QByteArray would end at it.
  QTest::newRow("text-after-outer-group-ignored")
      << QByteArray("{\\rtf1 a}\r\n") + QByteArray(1, '\0') + "garbage{" << u"a"_qs;
  QTest::newRow("bom-and-leading-space") << QByteArray("\xEF\xBB\xBF \r\n{\\rtf1 a}") << u"a"_qs;
  // The outer group counts towards the depth: it and kMaxRtfGroupDepth - 1 inner ones reach the
  // limit exactly. The row nesting-too-deep opens one more.
  QTest::newRow("deep-but-allowed-nesting")
      << "{\\rtf1" + Repeated("{", platform::kMaxRtfGroupDepth - 1) + "x" +
             Repeated("}", platform::kMaxRtfGroupDepth)
      << u"x"_qs;

  // Absurd parameters are clamped: sizes to 144 pt, lengths to 22 inches.
  QTest::newRow("huge-numbers-clamped")
      << QByteArray(R"({\rtf1\fs99999999999999999999\li-99999999999\sa99999\u99999999999?x})")
      << u"[li=-2112 sa=2112]<pt=144>\uFFFDx"_qs;
  QTest::newRow("nul-dropped") << "{\\rtf1 a" + QByteArray(1, '\0') + "b\\u0?c}" << u"abc"_qs;
  // Four different characters end a paragraph here: a line feed as a hex byte, U+2029, U+000A, and
  // U+FDD0 (65536 - 560), which QTextDocument uses internally to mark frames. Each new paragraph
  // keeps the centring.
  QTest::newRow("line-end-characters-end-paragraphs")
      << QByteArray(R"({\rtf1\qc a\'0ab\u8233?c\u10?d\u-560?e})")
      << u"[center]<>a | [center]<>b | [center]<>c | [center]<>d | [center]<>e"_qs;
}

void TestRtfReader::readsDocument() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, expected);
  QTextDocument document;
  QCOMPARE(platform::ReadRtf(rtf, document), platform::ReadResult::Read);
  // Rows without markup name only the text: check the text alone for them.
  const bool textOnly =
      !expected.contains('<') && !expected.contains('[') && !expected.contains('|');
  // toRawText keeps no-break spaces and line separators as they are, where toPlainText would turn
  // them into ordinary spaces and newlines and hide a wrong character.
  QCOMPARE(textOnly ? document.toRawText() : Describe(document), expected);
}

void TestRtfReader::codePagesMatchTheSystemTables_data() {
  QTest::addColumn<QByteArray>("header");
  QTest::addColumn<int>("codePage");
  QTest::newRow("windows-1251") << QByteArray(R"(\ansi\ansicpg1251)") << 1251;
  QTest::newRow("windows-1252") << QByteArray(R"(\ansi)") << 1252;
}

void TestRtfReader::codePagesMatchTheSystemTables() {
  QFETCH(QByteArray, header);
  QFETCH(int, codePage);
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    // The space ends the header's last control word. Bytes from 0x80 up always print as two hex
    // digits, so for 0xC4 the 1251 document is `{\rtf1\ansi\ansicpg1251 \'c4}`.
    const QByteArray rtf = "{\\rtf1" + header + " \\'" + QByteArray::number(byte, 16) + "}";
    QTextDocument document;
    QCOMPARE(platform::ReadRtf(rtf, document), platform::ReadResult::Read);
    const QString expected = SystemCharacter(codePage, static_cast<unsigned char>(byte));
    // A byte the system table leaves undefined, such as 0x98 in 1251, has to appear as U+FFFD and
    // not disappear.
    QCOMPARE(document.toRawText(), expected.isEmpty() ? u"\uFFFD"_qs : expected);
  }
}

// Input counts as RTF only if it starts with an `\rtf` group and that outer group is closed. Most
// rows cut the input at a different point of the syntax, since each leaves the parser in a
// different state.
void TestRtfReader::invalidRtfLeavesTheDocumentUnchanged_data() {
  QTest::addColumn<QByteArray>("contents");
  QTest::newRow("plain-text") << QByteArray("Hello {\\rtf1 x}");
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("no-rtf-word") << QByteArray("{\\fonttbl x}");
  QTest::newRow("truncated-text") << QByteArray("{\\rtf1\\ansi Hello");
  QTest::newRow("truncated-in-control-word") << QByteArray("{\\rtf1\\b");
  QTest::newRow("truncated-in-hex") << QByteArray("{\\rtf1 \\'c");
  QTest::newRow("truncated-after-backslash") << QByteArray("{\\rtf1 a\\");
  QTest::newRow("truncated-inner-group") << QByteArray("{\\rtf1{\\b a}{\\i b");
  QTest::newRow("truncated-in-subscript") << QByteArray("{\\rtf1 a{\\sub b");
  QTest::newRow("truncated-after-superscript") << QByteArray("{\\rtf1 a{\\super");
  QTest::newRow("truncated-in-shift") << QByteArray("{\\rtf1 a\\dn-");
  QTest::newRow("outer-group-left-open-after-scripts") << QByteArray("{\\rtf1{\\sub a}{\\super b}");
  QTest::newRow("binary-runs-past-end") << QByteArray("{\\rtf1 \\bin999999999 ab}");
  QTest::newRow("nesting-too-deep") << "{\\rtf1" + Repeated("{", platform::kMaxRtfGroupDepth) +
                                           "x" + Repeated("}", platform::kMaxRtfGroupDepth + 1);
}

void TestRtfReader::invalidRtfLeavesTheDocumentUnchanged() {
  QFETCH(QByteArray, contents);
  QTextDocument document(u"previous"_qs);
  QCOMPARE(platform::ReadRtf(contents, document), platform::ReadResult::NotRtf);
  // The old text must survive, so the reader may not touch the document before it has seen the
  // outer group close.
  QCOMPARE(document.toPlainText(), u"previous"_qs);
}

// Generous bounds that a quadratic or exponential reader would exceed by far; the speed
// itself is measured by the benchmark.
void TestRtfReader::hostileInputIsReadInBoundedTime_data() {
  // valid says whether ReadRtf accepts the bytes as RTF; shown says whether the document is
  // displayed in the end, either as RTF or, for rejected bytes, as plain text.
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<bool>("shown");  // false: too long to show
  QTest::newRow("100000-nested-groups-too-long-as-text")
      << "{\\rtf1" + Repeated("{", 100000) + "x" + Repeated("}", 100001) << false << false;
  // Too deep for RTF, yet only 6 + 30000 + 1 + 30001 = 60008 characters as text, so it is shown
  // with its braces. The row above comes to 200008 and is refused.
  QTest::newRow("30000-nested-groups")
      << "{\\rtf1" + Repeated("{", 30000) + "x" + Repeated("}", 30001) << false << true;
  QTest::newRow("100000-unclosed-groups-too-long-as-text")
      << "{\\rtf1" + Repeated("{\\b ", 100000) << false << false;
  QTest::newRow("100000-sibling-groups-with-formats-too-long")
      << "{\\rtf1" + Repeated("{\\b\\i\\fs30 x}", 100000) + "}" << true << false;
  // The count is far larger than the text, so the skipping has to end at the closing brace.
  QTest::newRow("huge-uc-skip") << "{\\rtf1\\uc2147483647\\u1040 " + Repeated("a", 100000) + "}"
                                << true << true;
  QTest::newRow("endless-control-word")
      << "{\\rtf1\\" + Repeated("a", 1000000) + " x}" << true << true;
  // The markup takes 8 bytes, which makes the input exactly kMaxDocumentFileSize long.
  QTest::newRow("text-of-the-largest-file")
      << "{\\rtf1 " + Repeated("a", platform::kMaxDocumentFileSize - 8) + "}" << true << false;
  QByteArray everyByte;
  for (int i = 0; i < 256; ++i) everyByte.append(static_cast<char>(i));
  // Each copy of the 256 bytes contains one opening brace followed by one closing brace, and its
  // backslash stands before `]`, not before a brace. The groups thus stay balanced and the input
  // is valid.
  QTest::newRow("binary-data-in-body")
      << "{\\rtf1 " + everyByte.repeated(400) + "}" << true << true;
  QTest::newRow("binary-data-as-plain-text") << everyByte.repeated(300) << false << true;
  QTest::newRow("binary-data-too-long-as-text") << everyByte.repeated(400) << false << false;
}

void TestRtfReader::hostileInputIsReadInBoundedTime() {
  using platform::ReadResult;
  QFETCH(QByteArray, contents);
  QFETCH(bool, valid);
  QFETCH(bool, shown);
  QTextDocument document;
  QElapsedTimer timer;
  timer.start();
  const ReadResult result = platform::ReadRtf(contents, document);
  QCOMPARE(result == ReadResult::NotRtf, !valid);
  // Rejected bytes take the plain-text path before the timer is read, so the time limit covers
  // both attempts together.
  const bool read =
      valid ? result == ReadResult::Read : platform::ReadPlainText(contents, document);
  QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
  QCOMPARE(read, shown);
  QCOMPARE(document.isEmpty(), !shown);
}

void TestRtfReader::loadingDisablesUndo() {
  QTextDocument document;
  QCOMPARE(platform::ReadRtf(R"({\rtf1 a\par b})", document), platform::ReadResult::Read);
  // Undo stays enabled after loading; what must be missing is a step to undo, which would let the
  // user take the loaded text out again.
  QVERIFY(document.isUndoRedoEnabled());
  QVERIFY(!document.isUndoAvailable());
  QVERIFY(!document.isModified());
}

void TestRtfReader::plainText_data() {
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<QString>("expected");
  QTest::newRow("utf8") << QByteArray("Конус\nкатится") << u"Конус\nкатится"_qs;
  QTest::newRow("utf8-with-bom") << QByteArray("\xEF\xBB\xBFКонус") << u"Конус"_qs;
  // CA followed by EE is not valid UTF-8, so the bytes are read as Windows-1251.
  QTest::newRow("windows-1251") << QByteArray("\xCA\xEE\xED\xF3\xF1 \xB9\xB8") << u"Конус №ё"_qs;
  QTest::newRow("crlf-line-ends") << QByteArray("a\r\nb\rc") << u"a\nb\nc"_qs;
  // ReadPlainText does not look for RTF itself: called directly, it keeps the markup as text.
  QTest::newRow("looks-like-rtf-but-truncated") << QByteArray("{\\rtf1 a") << u"{\\rtf1 a"_qs;
}

void TestRtfReader::plainText() {
  QFETCH(QByteArray, contents);
  QFETCH(QString, expected);
  QTextDocument document;
  QVERIFY(platform::ReadPlainText(contents, document));
  QCOMPARE(document.toPlainText(), expected);
  QVERIFY(!document.isUndoAvailable());
}

void TestRtfReader::loadsFileAsRtfOrAsPlainText_data() {
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<QString>("expected");
  // The final `\par` opens an empty last paragraph, which toPlainText shows as a trailing newline.
  QTest::newRow("rtf") << QByteArray(R"({\rtf1\ansi\ansicpg1251 \'c4\'e0\par})") << u"Да\n"_qs;
  QTest::newRow("not-rtf") << QByteArray("just text") << u"just text"_qs;
  QTest::newRow("truncated-rtf") << QByteArray("{\\rtf1 \\b a") << u"{\\rtf1 \\b a"_qs;
  QTest::newRow("empty-file") << QByteArray() << QString();
  // The largest file read: a picture, mostly.
  const QByteArray start = R"({\rtf1{\pict )";
  const QByteArray end = "}x}";
  // The zeros fill the file to exactly kMaxDocumentFileSize, the largest size still accepted. Only
  // the x after the picture group is body text.
  const QByteArray picture =
      Repeated("0", platform::kMaxDocumentFileSize - start.size() - end.size());
  QTest::newRow("largest-file") << start + picture + end << u"x"_qs;
}

void TestRtfReader::loadsFileAsRtfOrAsPlainText() {
  QFETCH(QByteArray, contents);
  QFETCH(QString, expected);
  QTextDocument document(u"previous"_qs);
  // The preset value shows that a successful load leaves the error string alone.
  QString error = u"untouched"_qs;
  QVERIFY(LoadAsFile(contents, document, &error));
  QCOMPARE(document.toPlainText(), expected);
  QCOMPARE(error, u"untouched"_qs);
}

void TestRtfReader::unopenableFileIsReported_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");
  QTest::newRow("missing") << u"missing"_qs << test_platform::FileNotFoundReason();
  QTest::newRow("directory") << u"directory"_qs << u"Это не обычный файл"_qs;
#ifndef Q_OS_WIN
  // Opening a pipe for reading normally waits for a writer, and none ever comes here. The loader
  // must recognise the pipe without blocking, or the test would hang.
  QTest::newRow("pipe-that-would-block") << u"fifo"_qs << u"Это не обычный файл"_qs;
#endif
  QTest::newRow("larger-than-16-MB") << u"large"_qs << u"Файл больше 16 МБ"_qs;
  QTest::newRow("too-long-to-show")
      << u"long"_qs << u"Документ слишком длинный, чтобы его показать"_qs;
}

// Opened by bare name from the current folder, as at start-up: the report, in Russian, names
// the full path and the reason.
void TestRtfReader::unopenableFileIsReported() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(folder.path()));
  // The kind "missing" matches none of these branches, so no file exists when the load is tried.
  if (kind == u"directory"_qs) QVERIFY(QDir(folder.path()).mkdir(u"help.rtf"_qs));
#ifndef Q_OS_WIN
  if (kind == u"fifo"_qs) QCOMPARE(mkfifo("help.rtf", 0644), 0);
#endif
  if (kind == u"large"_qs)
    WriteFile(u"help.rtf"_qs, QByteArray(platform::kMaxDocumentFileSize + 1, ' '));
  if (kind == u"long"_qs)
    WriteFile(u"help.rtf"_qs, QByteArray(platform::kMaxDocumentCharacters + 1, 'a'));

  QTextDocument document(u"previous"_qs);
  QString error;
  const bool loaded = platform::LoadDocumentFile(u"help.rtf"_qs, document, &error);
  // The working directory is restored before the checks below, because a failing check returns at
  // once and would leave later tests in a folder that is being deleted.
  QDir::setCurrent(previous);

  QVERIFY(!loaded);
  // A failed load empties the document, unlike ReadRtf on bytes that are not RTF, which leaves the
  // old text in place.
  QVERIFY(document.isEmpty());
  const QString fullPath =
      test_platform::ReportedPath(QDir(folder.path()).absoluteFilePath(u"help.rtf"_qs));
  QCOMPARE(error, u"Не удалось открыть файл «"_qs + fullPath + u"». "_qs + reason + u'.');
  // Guards against a reason that brings its own full stop, which would end the report in two.
  QVERIFY2(error.endsWith(u'.') && !error.endsWith(u".."_qs), qPrintable(error));
}

void TestRtfReader::longParagraphGoesOnInANewOne_data() {
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<QString>("expected");  // as Describe with lengths
  const int longest = platform::kMaxParagraphLength;
  const QString n = QString::number(longest);
  QTest::newRow("rtf-longest-kept-whole")
      << R"({\rtf1 )" + Repeated("a", longest) + "}" << u"<>"_qs + n;
  // The surplus of 10 characters moves to a new paragraph that repeats both the paragraph format
  // and the bold. The real `\par` then starts a third one.
  QTest::newRow("rtf-longer-goes-on-in-the-same-format")
      << R"({\rtf1\qc\sa300 {\b )" + Repeated("a", longest + 10) + R"(}\par b})"
      << u"[center sa=20]<b>%1 | [center sa=20]<b>10 | [center sa=20]<>1"_qs.arg(n);
  QTest::newRow("rtf-twice-the-longest-and-one")
      << R"({\rtf1 )" + Repeated("a", 2 * longest + 1) + "}" << u"<>%1 | <>%1 | <>1"_qs.arg(n);
  // The pair's first half would be the last unit allowed. The pair is not split, so this paragraph
  // runs one unit over, to longest + 1, and b starts the next.
  QTest::newRow("rtf-surrogate-pair-kept-together")
      << R"({\rtf1 )" + Repeated("a", longest - 1) + R"(\u-10179?\u-8704?b})"
      << u"<>%1 | <>1"_qs.arg(longest + 1);
  QTest::newRow("text-longer-goes-on") << Repeated("a", longest + 10) << u"<>%1 | <>10"_qs.arg(n);
  // Neither half reaches the limit, and the line end resets the count, so nothing is split
  // although the two together exceed it.
  QTest::newRow("text-line-end-starts-the-count-again")
      << Repeated("a", longest - 1) + "\r\n" + Repeated("a", longest - 1)
      << u"<>%1 | <>%1"_qs.arg(longest - 1);
  QTest::newRow("text-surrogate-pair-kept-together")
      << Repeated("a", longest - 1) + "\xF0\x9F\x98\x80" + "b" << u"<>%1 | <>1"_qs.arg(longest + 1);
}

void TestRtfReader::longParagraphGoesOnInANewOne() {
  QFETCH(QByteArray, contents);
  QFETCH(QString, expected);
  QTextDocument document;
  QVERIFY(LoadAsFile(contents, document, nullptr));
  QCOMPARE(Describe(document, true), expected);
}

// Each bound, just kept and just passed. What is kept lays out in full, even with every
// character on a line of its own, above the lowest place the layout can reach.
void TestRtfReader::documentTooLongToShowIsRefused_data() {
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<bool>("shown");
  const int characters = platform::kMaxDocumentCharacters;
  const int paragraphs = platform::kMaxDocumentParagraphs;
  QTest::newRow("most-characters") << "{\\rtf1 " + Repeated("a", characters) + "}" << true;
  QTest::newRow("one-character-more") << "{\\rtf1 " + Repeated("a", characters + 1) + "}" << false;
  QTest::newRow("text-most-characters") << Repeated("a", characters) << true;
  QTest::newRow("text-one-character-more") << Repeated("a", characters + 1) << false;
  // One `\par` fewer than the limit, because the text after the last `\par` is a paragraph too,
  // even when empty.
  QTest::newRow("most-paragraphs") << "{\\rtf1 " + Repeated("\\par ", paragraphs - 1) + "}" << true;
  QTest::newRow("one-paragraph-more") << "{\\rtf1 " + Repeated("\\par ", paragraphs) + "}" << false;
  QTest::newRow("text-most-lines") << Repeated("\n", paragraphs - 1) << true;
  QTest::newRow("text-one-line-more") << Repeated("\n", paragraphs) << false;
  // Characters of 144 pt, and paragraphs 22 inches apart, up to 8,000,000 pixels.
  QTest::newRow("largest-characters") << "{\\rtf1\\fs288 " + Repeated("W", 27600) + "}" << true;
  // The bound assumes the worst case of one character per line. 8,000,000 / 27,800 is about 288
  // pixels, so this row and the one before it bracket the height counted for a 144 pt line.
  QTest::newRow("largest-characters-too-tall")
      << "{\\rtf1\\fs288 " + Repeated("W", 27800) + "}" << false;
  // Shifted text and sub- and superscripts lie on lines of their full size.
  QTest::newRow("largest-raised-characters")
      << "{\\rtf1\\fs288\\up288 " + Repeated("W ", 13800) + "}" << true;
  // 13,900 pairs are 27,800 characters, the number refused without a shift: lowering the text
  // neither adds to the counted height nor reduces it.
  QTest::newRow("largest-lowered-characters-too-tall")
      << "{\\rtf1\\fs288\\dn288 " + Repeated("W ", 13900) + "}" << false;
  QTest::newRow("largest-superscripts")
      << "{\\rtf1\\fs288\\super " + Repeated("W ", 13800) + "}" << true;
  QTest::newRow("largest-subscripts-too-tall")
      << "{\\rtf1\\fs288\\sub " + Repeated("W ", 13900) + "}" << false;
  QTest::newRow("widest-spacing") << "{\\rtf1\\sa31680 " + Repeated("\\par ", 3740) + "}" << true;
  // 31680 twips are 2112 pixels, and 3750 * 2112 = 7,920,000 is still under the bound. The height
  // of the lines themselves carries it over.
  QTest::newRow("widest-spacing-too-tall")
      << "{\\rtf1\\sa31680 " + Repeated("\\par ", 3750) + "}" << false;
  const int runs = platform::kMaxDocumentRuns;
  // The neighbouring bold letters look alike, yet each group counts as a run of its own.
  QTest::newRow("most-runs") << "{\\rtf1 " + Repeated("{\\b x}", runs) + "}" << true;
  QTest::newRow("one-run-more") << "{\\rtf1 " + Repeated("{\\b x}", runs + 1) + "}" << false;
  // Tokens: "{", "\\rtf1", the control words, "x", "}".
  const int tokens = platform::kMaxDocumentTokens;
  // The brace, `\rtf1`, x and the closing brace make four tokens, hence tokens - 4 control words.
  // The space belongs to the last `\b` and is not counted.
  QTest::newRow("most-tokens") << "{\\rtf1" + Repeated("\\b", tokens - 4) + " x}" << true;
  QTest::newRow("one-token-more") << "{\\rtf1" + Repeated("\\b", tokens - 3) + " x}" << false;
}

void TestRtfReader::documentTooLongToShowIsRefused() {
  using platform::ReadResult;
  QFETCH(QByteArray, contents);
  QFETCH(bool, shown);
  QTextDocument document(u"previous"_qs);
  ReadResult result = platform::ReadRtf(contents, document);
  // Bytes that are not RTF go on to the plain-text reader, so rows of both kinds share one
  // expected result.
  if (result == ReadResult::NotRtf) {
    result = platform::ReadPlainText(contents, document) ? ReadResult::Read : ReadResult::TooLong;
  }
  QCOMPARE(result, shown ? ReadResult::Read : ReadResult::TooLong);
  QCOMPARE(document.isEmpty(), !shown);
  // A width of one pixel forces a break after each character, giving the tallest layout possible.
  // This measures the real height against the limit, where the reader itself only estimates it.
  document.setTextWidth(1);
  QVERIFY2(document.size().height() < 8388607,
           qPrintable(QString::number(document.size().height())));
}

// QTEST_MAIN creates the application object before the slots run, which laying out text with fonts
// requires. The .moc include that follows is needed because a class with Q_OBJECT is declared in a
// .cpp file.
QTEST_MAIN(TestRtfReader)
#include "test_rtf_reader.moc"
