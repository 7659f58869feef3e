// SPDX-License-Identifier: GPL-3.0-or-later
// Reads Rich Text Format in two passes over a flat token stream: the first checks the group
// structure, the second interprets the tokens with an explicit stack of group states.
#include "platform/rtf_reader.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/save_file.h"

namespace platform {
namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

// ---------------------------------------------------------------------------------------
// Single-byte code pages: the characters of bytes 0x80..0xFF.

using HighHalf = std::array<char16_t, 128>;

constexpr HighHalf kWindows1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr HighHalf MakeWindows1252() {
  constexpr std::array<char16_t, 32> kControlRange = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,  // 88
      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,  // 98
  };
  HighHalf table{};
  for (int i = 0; i < 128; ++i) {
    table[i] = i < 32 ? kControlRange[i] : static_cast<char16_t>(0x80 + i);
  }
  return table;
}
constexpr HighHalf kWindows1252 = MakeWindows1252();

// Code pages other than 1251 are read as 1252.
char16_t DecodeByte(unsigned char byte, int codePage) {
  if (byte < 0x80) return byte;
  return (codePage == 1251 ? kWindows1251 : kWindows1252)[byte - 0x80];
}

QString DecodeWindows1251(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    text[i] = QChar(DecodeByte(static_cast<unsigned char>(bytes[i]), 1251));
  }
  return text;
}

// The code page that a font's \fcharset selects; 0 leaves the document's code page.
int CodePageOfCharset(int charset) {
  switch (charset) {
    case 0:  // ANSI
    case 2:  // symbol fonts: bytes stand for themselves
      return 1252;
    case 204:  // Cyrillic
      return 1251;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------------------
// Tokens.

struct Token {
  enum class Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text, Binary };
  Kind kind = Kind::End;
  std::string_view text;  // the word of a control word, the bytes of text or binary data
  bool hasParameter = false;
  int parameter = 0;
  char symbol = 0;              // of a control symbol
  unsigned char byteValue = 0;  // of \'hh
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits RTF bytes into tokens, one pass, no look-back. Numbers saturate at the int range;
// \binN takes the next N bytes (at most what is left) as one Binary token.
class Tokenizer {
 public:
  explicit Tokenizer(std::string_view input) : input_(input) {}

  bool AtEnd() const { return position_ >= input_.size(); }

  Token Next() {
    Token token;
    if (AtEnd()) return token;
    const char c = input_[position_];
    if (c == '{' || c == '}') {
      ++position_;
      token.kind = c == '{' ? Token::Kind::GroupStart : Token::Kind::GroupEnd;
      return token;
    }
    if (c == '\\') return ReadControl();
    return ReadText();
  }

 private:
  // A table rather than comparisons: text, pictures above all, can be most of a file.
  static bool EndsText(char c) {
    static constexpr std::array<bool, 256> kEnds = [] {
      std::array<bool, 256> ends{};
      for (const unsigned char end : std::string_view("{}\\")) ends[end] = true;
      return ends;
    }();
    return kEnds[static_cast<unsigned char>(c)];
  }

  // Text up to the next group or control, line ends included: one token for a picture's
  // data, however many lines it takes.
  Token ReadText() {
    Token token;
    token.kind = Token::Kind::Text;
    const size_t start = position_;
    const size_t end = input_.size();
    while (position_ < end && !EndsText(input_[position_])) ++position_;
    token.text = input_.substr(start, position_ - start);
    return token;
  }

  Token ReadControl() {
    Token token;
    ++position_;  // the backslash
    if (AtEnd()) {
      token.kind = Token::Kind::ControlSymbol;
      return token;
    }
    const char c = input_[position_];
    if (IsLetter(c)) return ReadControlWord();
    ++position_;
    if (c == '\'') return ReadHexByte();
    token.kind = Token::Kind::ControlSymbol;
    token.symbol = c;
    return token;
  }

  Token ReadHexByte() {
    Token token;
    token.kind = Token::Kind::HexByte;
    int value = 0;
    for (int digits = 0; digits < 2 && !AtEnd(); ++digits) {
      const int digit = HexValue(input_[position_]);
      if (digit < 0) break;
      value = value * 16 + digit;
      ++position_;
    }
    token.byteValue = static_cast<unsigned char>(value);
    return token;
  }

  Token ReadControlWord() {
    Token token;
    token.kind = Token::Kind::ControlWord;
    const size_t start = position_;
    while (!AtEnd() && IsLetter(input_[position_])) ++position_;
    token.text = input_.substr(start, position_ - start);
    ReadParameter(token);
    if (!AtEnd() && input_[position_] == ' ') ++position_;  // the delimiter
    if (token.text == "bin") return ReadBinary(token);
    return token;
  }

  void ReadParameter(Token& token) {
    bool negative = false;
    if (position_ + 1 < input_.size() && input_[position_] == '-' &&
        IsDigit(input_[position_ + 1])) {
      negative = true;
      ++position_;
    }
    if (AtEnd() || !IsDigit(input_[position_])) return;
    constexpr int64_t kLimit = std::numeric_limits<int>::max();
    int64_t magnitude = 0;
    while (!AtEnd() && IsDigit(input_[position_])) {
      magnitude = std::min(kLimit, magnitude * 10 + (input_[position_] - '0'));
      ++position_;
    }
    token.hasParameter = true;
    token.parameter = static_cast<int>(negative ? -magnitude : magnitude);
  }

  Token ReadBinary(const Token& word) {
    Token token;
    token.kind = Token::Kind::Binary;
    const size_t length = std::min<size_t>(std::max(word.parameter, 0), input_.size() - position_);
    token.text = input_.substr(position_, length);
    position_ += length;
    return token;
  }

  std::string_view input_;
  size_t position_ = 0;
};

// The RTF part of contents: from "{\rtf" (after an optional byte order mark and white space)
// to the end; empty when contents do not start that way.
std::string_view RtfStart(const QByteArray& contents) {
  std::string_view bytes(contents.constData(), contents.size());
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  bytes.remove_prefix(first);
  return bytes.starts_with("{\\rtf") ? bytes : std::string_view{};
}

// Read when the outermost group closes within kMaxDocumentTokens tokens and no group is
// nested too deep; TooLong when it has not closed by then. Then so many tokens would also be
// too long to show as plain text, and reading them need take no longer.
ReadResult CheckGroups(std::string_view rtf) {
  Tokenizer tokenizer(rtf);
  int depth = 0;
  for (int tokens = 0; !tokenizer.AtEnd(); ++tokens) {
    if (tokens == kMaxDocumentTokens) return ReadResult::TooLong;
    const Token token = tokenizer.Next();
    if (token.kind == Token::Kind::GroupStart && ++depth > kMaxRtfGroupDepth) {
      return ReadResult::NotRtf;
    }
    if (token.kind == Token::Kind::GroupEnd && --depth == 0) return ReadResult::Read;
  }
  return ReadResult::NotRtf;
}

// ---------------------------------------------------------------------------------------
// Interpretation.

// Character formatting of a group.
struct CharacterState {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int fontSize = 0;  // half-points; 0: the document's default
  int font = -1;     // font table index; -1: the default font (\deff)
  int colour = 0;    // colour table index; 0: automatic
  QTextCharFormat::VerticalAlignment script = QTextCharFormat::AlignNormal;  // \sub, \super
  int raise = 0;  // half-points above the baseline (\upN); below it if negative (\dnN)
};

// Paragraph formatting of a group, lengths in twips.
struct ParagraphState {
  Qt::Alignment alignment = Qt::AlignLeft;
  int leftIndent = 0;
  int rightIndent = 0;
  int firstLineIndent = 0;
  int spaceBefore = 0;
  int spaceAfter = 0;
};

// Where a group's text goes.
enum class Destination { Body, FontTable, ColourTable, Skipped };

struct GroupState {
  CharacterState character;
  ParagraphState paragraph;
  Destination destination = Destination::Body;
  int unicodeFallbackLength = 1;  // \ucN
};

struct FontEntry {
  QString family;
  int codePage = 0;  // 0: the document's code page
};

// Limits that keep absurd parameters from producing absurd layouts.
constexpr int kMaxLengthTwips = 31680;  // 22 inches
// Half-points, used for \fs0 and negative sizes, and as the size of text without \fs that
// \up or \dn shift.
constexpr int kDefaultFontSize = 24;
constexpr int kDefaultRaise = 6;         // half-points, of \up and \dn without a parameter
constexpr double kFontHeight = 1.2;      // a font's ascent and descent, in its size
constexpr double kTwipsPerPixel = 15.0;  // 1440 twips per inch, 96 pixels per inch

int ClampLength(int twips) { return std::clamp(twips, -kMaxLengthTwips, kMaxLengthTwips); }

// The characters that the document takes as the end of a paragraph.
bool EndsBlock(char16_t c) {
  return c == '\n' || c == '\r' || c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1;
}

// What a document holds so far, against the bounds of what the view lays out: characters,
// paragraphs, runs of text in one format, and the height it could need were each character
// on a line of its own.
class LayoutBudget {
 public:
  // One character at fontSize half-points (0: the default size).
  void AddCharacter(int fontSize) {
    height_ += LineHeight(fontSize);
    ++characters_;
  }

  // The end of a paragraph at fontSize, with spacing pixels above and below it.
  void AddParagraphEnd(int fontSize, double spacing) {
    height_ += LineHeight(fontSize) + static_cast<qint64>(std::max(spacing, 0.0));
    ++paragraphs_;
  }

  void AddRun() { ++runs_; }

  bool Exceeded() const {
    return characters_ > kMaxDocumentCharacters || paragraphs_ > kMaxDocumentParagraphs ||
           runs_ > kMaxDocumentRuns || height_ > kMaxDocumentHeight;
  }

 private:
  // A line is at most 1.5 times the font's pixel size (2/3 of its half-points), plus one.
  // Sub- and superscripts and shifted text take no more: the layout gives their line the
  // height of the font's full size.
  static qint64 LineHeight(int fontSize) {
    return (fontSize > 0 ? fontSize : kDefaultFontSize) + 1;
  }

  qint64 height_ = 0;
  int characters_ = 0;
  int paragraphs_ = 1;
  int runs_ = 0;
};

enum class Word {
  // Destinations.
  FontTable,
  ColourTable,
  SkippedDestination,
  // Header.
  Ansi,
  AnsiCodePage,
  OtherCharacterSet,
  DefaultFont,
  // Special characters.
  Paragraph,
  Line,
  Tab,
  Character,
  // Character formatting.
  Bold,
  Italic,
  Underline,
  UnderlineNone,
  Strike,
  Subscript,
  Superscript,
  NoSuperSub,
  Raise,
  Lower,
  Plain,
  FontSize,
  Font,
  Colour,
  // Paragraph formatting.
  ParagraphDefaults,
  AlignLeft,
  AlignRight,
  AlignCentre,
  AlignJustify,
  LeftIndent,
  RightIndent,
  FirstLineIndent,
  SpaceBefore,
  SpaceAfter,
  // Unicode.
  Unicode,
  UnicodeFallbackLength,
  // Inside the font and colour tables.
  FontCharset,
  FontCodePage,
  Red,
  Green,
  Blue,
};

struct WordMeaning {
  Word word;
  char16_t character = 0;  // for Word::Character
};

const std::unordered_map<std::string_view, WordMeaning>& Words() {
  static const std::unordered_map<std::string_view, WordMeaning> words = {
      {"fonttbl", {Word::FontTable}},
      {"colortbl", {Word::ColourTable}},
      {"stylesheet", {Word::SkippedDestination}},
      {"info", {Word::SkippedDestination}},
      {"pict", {Word::SkippedDestination}},
      {"object", {Word::SkippedDestination}},
      {"header", {Word::SkippedDestination}},
      {"headerl", {Word::SkippedDestination}},
      {"headerr", {Word::SkippedDestination}},
      {"headerf", {Word::SkippedDestination}},
      {"footer", {Word::SkippedDestination}},
      {"footerl", {Word::SkippedDestination}},
      {"footerr", {Word::SkippedDestination}},
      {"footerf", {Word::SkippedDestination}},
      {"footnote", {Word::SkippedDestination}},
      {"fldinst", {Word::SkippedDestination}},
      {"filetbl", {Word::SkippedDestination}},
      {"listtable", {Word::SkippedDestination}},
      {"listoverridetable", {Word::SkippedDestination}},
      {"revtbl", {Word::SkippedDestination}},
      {"rsidtbl", {Word::SkippedDestination}},
      {"nonshppict", {Word::SkippedDestination}},
      {"xe", {Word::SkippedDestination}},
      {"tc", {Word::SkippedDestination}},
      {"ansi", {Word::Ansi}},
      {"ansicpg", {Word::AnsiCodePage}},
      {"mac", {Word::OtherCharacterSet}},
      {"pc", {Word::OtherCharacterSet}},
      {"pca", {Word::OtherCharacterSet}},
      {"deff", {Word::DefaultFont}},
      {"par", {Word::Paragraph}},
      {"sect", {Word::Paragraph}},
      {"page", {Word::Paragraph}},
      {"row", {Word::Paragraph}},
      {"line", {Word::Line}},
      {"tab", {Word::Tab}},
      {"cell", {Word::Tab}},
      {"emdash", {Word::Character, 0x2014}},
      {"endash", {Word::Character, 0x2013}},
      {"bullet", {Word::Character, 0x2022}},
      {"lquote", {Word::Character, 0x2018}},
      {"rquote", {Word::Character, 0x2019}},
      {"ldblquote", {Word::Character, 0x201C}},
      {"rdblquote", {Word::Character, 0x201D}},
      {"emspace", {Word::Character, 0x2003}},
      {"enspace", {Word::Character, 0x2002}},
      {"qmspace", {Word::Character, 0x2005}},
      {"b", {Word::Bold}},
      {"i", {Word::Italic}},
      {"ul", {Word::Underline}},
      {"uld", {Word::Underline}},
      {"uldb", {Word::Underline}},
      {"ulw", {Word::Underline}},
      {"ulnone", {Word::UnderlineNone}},
      {"strike", {Word::Strike}},
      {"sub", {Word::Subscript}},
      {"super", {Word::Superscript}},
      {"nosupersub", {Word::NoSuperSub}},
      {"up", {Word::Raise}},
      {"dn", {Word::Lower}},
      {"plain", {Word::Plain}},
      {"fs", {Word::FontSize}},
      {"f", {Word::Font}},
      {"cf", {Word::Colour}},
      {"pard", {Word::ParagraphDefaults}},
      {"ql", {Word::AlignLeft}},
      {"qr", {Word::AlignRight}},
      {"qc", {Word::AlignCentre}},
      {"qj", {Word::AlignJustify}},
      {"li", {Word::LeftIndent}},
      {"ri", {Word::RightIndent}},
      {"fi", {Word::FirstLineIndent}},
      {"sb", {Word::SpaceBefore}},
      {"sa", {Word::SpaceAfter}},
      {"u", {Word::Unicode}},
      {"uc", {Word::UnicodeFallbackLength}},
      {"fcharset", {Word::FontCharset}},
      {"cpg", {Word::FontCodePage}},
      {"red", {Word::Red}},
      {"green", {Word::Green}},
      {"blue", {Word::Blue}},
  };
  return words;
}

// Turns the tokens of a document whose groups are known to be valid into text and formats
// inserted at a cursor.
class Interpreter {
 public:
  explicit Interpreter(QTextDocument& document) : cursor_(&document) {}

  // Reads the document; stops early once it is too long to show.
  void Run(std::string_view rtf) {
    // One edit block: outside one, every insertion would lay out its line again.
    cursor_.beginEditBlock();
    Tokenizer tokenizer(rtf);
    while (!tokenizer.AtEnd() && !budget_.Exceeded()) {
      const Token token = tokenizer.Next();
      if (token.kind == Token::Kind::GroupStart) {
        OpenGroup();
      } else if (token.kind == Token::Kind::GroupEnd) {
        if (CloseGroup()) break;
      } else {
        HandleInGroup(token);
      }
    }
    cursor_.endEditBlock();
  }

  bool TooLong() const { return budget_.Exceeded(); }

 private:
  GroupState& Group() { return groups_.back(); }
  const GroupState& Group() const { return groups_.back(); }

  void OpenGroup() {
    Flush();
    fallbackToSkip_ = 0;
    groups_.push_back(groups_.empty() ? GroupState{} : Group());
  }

  // Returns true when the outermost group has closed: the last paragraph then takes the
  // paragraph format in force.
  bool CloseGroup() {
    Flush();
    fallbackToSkip_ = 0;
    if (Group().destination == Destination::FontTable) CommitFontName();
    if (groups_.size() == 1) cursor_.setBlockFormat(BlockFormat());
    groups_.pop_back();
    return groups_.empty();
  }

  void HandleInGroup(const Token& token) {
    if (token.kind == Token::Kind::Text) {
      HandleText(token.text);
      return;
    }
    // After \uN, the next tokens are the fallback for readers without Unicode.
    if (fallbackToSkip_ > 0) {
      --fallbackToSkip_;
      return;
    }
    switch (token.kind) {
      case Token::Kind::ControlWord:
        HandleControlWord(token);
        break;
      case Token::Kind::ControlSymbol:
        HandleControlSymbol(token.symbol);
        break;
      case Token::Kind::HexByte:
        AppendCharacter(DecodeByte(token.byteValue, CodePage()));
        break;
      default:  // binary data belongs to skipped destinations
        break;
    }
  }

  void HandleText(std::string_view bytes) {
    // Pictures and other skipped data can be most of a file: pass over them at once. The
    // fallback still to skip ends with the group, and nothing in it needs the count.
    if (Group().destination == Destination::Skipped) return;
    const int codePage = CodePage();
    for (const char byte : bytes) {
      // One run of text can be the whole file: stop within it too.
      if (budget_.Exceeded()) return;
      // Line ends in the source are not text.
      if (byte == '\r' || byte == '\n') continue;
      if (fallbackToSkip_ > 0) {
        --fallbackToSkip_;
        continue;
      }
      const char16_t c = DecodeByte(static_cast<unsigned char>(byte), codePage);
      if (c == ';' && EndTableEntry()) continue;
      AppendCharacter(c);
    }
  }

  void HandleControlSymbol(char symbol) {
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        AppendCharacter(static_cast<char16_t>(symbol));
        break;
      case '~':
        AppendCharacter(0x00A0);
        break;  // non-breaking space
      case '-':
        AppendCharacter(0x00AD);
        break;  // optional hyphen
      case '_':
        AppendCharacter(0x2011);
        break;  // non-breaking hyphen
      case '\t':
        AppendCharacter('\t');
        break;
      case '\r':
      case '\n':
        EndParagraph();
        break;
      case '*':
        Group().destination = Destination::Skipped;
        break;
      default:
        break;
    }
  }

  void HandleControlWord(const Token& token) {
    const auto found = Words().find(token.text);
    if (found == Words().end()) return;
    const WordMeaning meaning = found->second;
    const int parameter = token.parameter;
    if (Group().destination == Destination::FontTable) {
      HandleFontTableWord(meaning.word, parameter);
    } else if (Group().destination == Destination::ColourTable) {
      HandleColourTableWord(meaning.word, parameter);
    } else if (Group().destination == Destination::Body) {
      HandleBodyWord(meaning, token.hasParameter, parameter);
    }
  }

  void HandleFontTableWord(Word word, int parameter) {
    switch (word) {
      case Word::Font:
        CommitFontName();
        currentFont_ = std::max(parameter, 0);
        fonts_[currentFont_] = FontEntry{};
        break;
      case Word::FontCharset:
        fonts_[currentFont_].codePage = CodePageOfCharset(parameter);
        break;
      case Word::FontCodePage:
        fonts_[currentFont_].codePage = std::max(parameter, 0);
        break;
      case Word::Unicode:
        AppendUnicode(parameter);
        break;
      case Word::UnicodeFallbackLength:
        SetFallbackLength(parameter);
        break;
      default:
        break;
    }
  }

  void HandleColourTableWord(Word word, int parameter) {
    const int component = std::clamp(parameter, 0, 255);
    switch (word) {
      case Word::Red:
        colourInProgress_.setRed(component);
        break;
      case Word::Green:
        colourInProgress_.setGreen(component);
        break;
      case Word::Blue:
        colourInProgress_.setBlue(component);
        break;
      default:
        return;
    }
    colourHasComponents_ = true;
  }

  void HandleBodyWord(const WordMeaning& meaning, bool hasParameter, int parameter) {
    // A toggle without parameter, or with any parameter but 0, switches on.
    const bool on = !hasParameter || parameter != 0;
    ParagraphState& paragraph = Group().paragraph;
    switch (meaning.word) {
      case Word::FontTable:
        Group().destination = Destination::FontTable;
        break;
      case Word::ColourTable:
        Group().destination = Destination::ColourTable;
        colours_.clear();
        break;
      case Word::SkippedDestination:
        Group().destination = Destination::Skipped;
        break;
      case Word::Ansi:
        documentCodePage_ = 1252;
        break;
      case Word::AnsiCodePage:
        documentCodePage_ = parameter;
        break;
      case Word::OtherCharacterSet:
        documentCodePage_ = 0;
        break;
      case Word::DefaultFont:
        defaultFont_ = parameter;
        break;
      case Word::Paragraph:
        EndParagraph();
        break;
      case Word::Line:
        AppendCharacter(QChar::LineSeparator);
        break;
      case Word::Tab:
        AppendCharacter('\t');
        break;
      case Word::Character:
        AppendCharacter(meaning.character);
        break;
      case Word::Bold:
        EditCharacter().bold = on;
        break;
      case Word::Italic:
        EditCharacter().italic = on;
        break;
      case Word::Underline:
        EditCharacter().underline = on;
        break;
      case Word::UnderlineNone:
        EditCharacter().underline = false;
        break;
      case Word::Strike:
        EditCharacter().strike = on;
        break;
      case Word::Subscript:
        EditCharacter().script =
            on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
        break;
      case Word::Superscript:
        EditCharacter().script =
            on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
        break;
      case Word::NoSuperSub:
        EditCharacter().script = QTextCharFormat::AlignNormal;
        break;
      case Word::Raise:
      case Word::Lower: {
        const int shift = std::clamp(hasParameter ? parameter : kDefaultRaise, 0, kMaxFontSize);
        EditCharacter().raise = meaning.word == Word::Raise ? shift : -shift;
        break;
      }
      case Word::Plain:
        EditCharacter() = CharacterState{};
        break;
      case Word::FontSize:
        EditCharacter().fontSize =
            parameter > 0 ? std::min(parameter, kMaxFontSize) : kDefaultFontSize;
        break;
      case Word::Font:
        EditCharacter().font = parameter;
        break;
      case Word::Colour:
        EditCharacter().colour = parameter;
        break;
      case Word::ParagraphDefaults:
        paragraph = ParagraphState{};
        break;
      case Word::AlignLeft:
        paragraph.alignment = Qt::AlignLeft;
        break;
      case Word::AlignRight:
        paragraph.alignment = Qt::AlignRight;
        break;
      case Word::AlignCentre:
        paragraph.alignment = Qt::AlignHCenter;
        break;
      case Word::AlignJustify:
        paragraph.alignment = Qt::AlignJustify;
        break;
      case Word::LeftIndent:
        paragraph.leftIndent = ClampLength(parameter);
        break;
      case Word::RightIndent:
        paragraph.rightIndent = ClampLength(parameter);
        break;
      case Word::FirstLineIndent:
        paragraph.firstLineIndent = ClampLength(parameter);
        break;
      case Word::SpaceBefore:
        paragraph.spaceBefore = ClampLength(parameter);
        break;
      case Word::SpaceAfter:
        paragraph.spaceAfter = ClampLength(parameter);
        break;
      case Word::Unicode:
        AppendUnicode(parameter);
        break;
      case Word::UnicodeFallbackLength:
        SetFallbackLength(parameter);
        break;
      default:
        break;
    }
  }

  // \uN takes a signed 16-bit value; its fallback follows.
  void AppendUnicode(int parameter) {
    const bool inRange = parameter >= -32768 && parameter <= 65535;
    const int unit = parameter < 0 ? parameter + 65536 : parameter;
    AppendCharacter(inRange ? static_cast<char16_t>(unit) : kReplacementCharacter);
    fallbackToSkip_ = Group().unicodeFallbackLength;
  }

  void SetFallbackLength(int parameter) { Group().unicodeFallbackLength = std::max(parameter, 0); }

  // A ';' in the font or colour table ends an entry; returns true when it did.
  bool EndTableEntry() {
    if (Group().destination == Destination::FontTable) {
      CommitFontName();
      return true;
    }
    if (Group().destination == Destination::ColourTable) {
      colours_.push_back(colourHasComponents_ ? colourInProgress_ : QColor());
      colourInProgress_ = QColor(0, 0, 0);
      colourHasComponents_ = false;
      return true;
    }
    return false;
  }

  void CommitFontName() {
    const QString family = fontName_.trimmed();
    fontName_.clear();
    if (!family.isEmpty()) fonts_[currentFont_].family = family;
  }

  // Adds one UTF-16 unit of text to the current destination, pairing surrogates.
  void AppendCharacter(char16_t c) {
    if (highSurrogate_ != 0) {
      const char16_t high = highSurrogate_;
      highSurrogate_ = 0;
      if (QChar::isLowSurrogate(c)) {
        AppendUnit(high);
        AppendUnit(c);
        return;
      }
      AppendUnit(kReplacementCharacter);
    }
    if (QChar::isHighSurrogate(c)) {
      highSurrogate_ = c;
      return;
    }
    AppendUnit(QChar::isLowSurrogate(c) ? kReplacementCharacter : c);
  }

  // A paragraph at its longest goes on in a new one, never between the halves of a pair.
  void AppendUnit(char16_t c) {
    if (c == 0) return;
    if (Group().destination == Destination::FontTable) {
      fontName_.append(QChar(c));
    } else if (Group().destination == Destination::Body && EndsBlock(c)) {
      EndParagraph();
    } else if (Group().destination == Destination::Body) {
      if (paragraphLength_ >= kMaxParagraphLength && !QChar::isLowSurrogate(c)) EndParagraph();
      pending_.append(QChar(c));
      ++paragraphLength_;
      budget_.AddCharacter(Group().character.fontSize);
    }
  }

  // The character state, after the text typed so far under the old state has been inserted.
  CharacterState& EditCharacter() {
    Flush();
    return Group().character;
  }

  void Flush() {
    if (highSurrogate_ != 0) {
      highSurrogate_ = 0;
      AppendUnit(kReplacementCharacter);
    }
    if (pending_.isEmpty()) return;
    cursor_.insertText(pending_, CharFormat());
    pending_.clear();
    budget_.AddRun();
  }

  // Ends the paragraph of the body; in the tables and skipped groups it means nothing.
  void EndParagraph() {
    if (Group().destination != Destination::Body) return;
    Flush();
    const QTextBlockFormat format = BlockFormat();
    cursor_.setBlockFormat(format);
    cursor_.insertBlock(format, CharFormat());
    budget_.AddParagraphEnd(Group().character.fontSize, format.topMargin() + format.bottomMargin());
    paragraphLength_ = 0;
  }

  int CurrentFontIndex() const {
    const int font = Group().character.font;
    return font >= 0 ? font : defaultFont_;
  }

  int CodePage() const {
    const int font =
        Group().destination == Destination::FontTable ? currentFont_ : CurrentFontIndex();
    const auto entry = fonts_.constFind(font);
    if (entry != fonts_.cend() && entry->codePage != 0) return entry->codePage;
    return documentCodePage_;
  }

  QTextCharFormat CharFormat() const {
    const CharacterState& state = Group().character;
    QTextCharFormat format;
    format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.italic);
    format.setFontUnderline(state.underline);
    format.setFontStrikeOut(state.strike);
    if (state.fontSize > 0) format.setFontPointSize(state.fontSize / 2.0);
    // Plain text keeps a format without these properties.
    if (state.script != QTextCharFormat::AlignNormal) format.setVerticalAlignment(state.script);
    if (state.raise != 0) {
      const int size = state.fontSize > 0 ? state.fontSize : kDefaultFontSize;
      format.setBaselineOffset(100.0 * state.raise / (kFontHeight * size));
    }
    const auto font = fonts_.constFind(CurrentFontIndex());
    if (font != fonts_.cend() && !font->family.isEmpty()) format.setFontFamilies({font->family});
    if (state.colour > 0 && state.colour < static_cast<int>(colours_.size()) &&
        colours_[state.colour].isValid()) {
      format.setForeground(colours_[state.colour]);
    }
    return format;
  }

  QTextBlockFormat BlockFormat() const {
    const ParagraphState& state = Group().paragraph;
    QTextBlockFormat format;
    format.setAlignment(state.alignment);
    format.setLeftMargin(state.leftIndent / kTwipsPerPixel);
    format.setRightMargin(state.rightIndent / kTwipsPerPixel);
    format.setTextIndent(state.firstLineIndent / kTwipsPerPixel);
    format.setTopMargin(state.spaceBefore / kTwipsPerPixel);
    format.setBottomMargin(state.spaceAfter / kTwipsPerPixel);
    return format;
  }

  QTextCursor cursor_;
  std::vector<GroupState> groups_;
  QString pending_;          // body text not yet inserted, all in the current format
  int paragraphLength_ = 0;  // characters of the body's current paragraph
  LayoutBudget budget_;
  char16_t highSurrogate_ = 0;   // the first half of a pair, waiting for the second
  int fallbackToSkip_ = 0;       // tokens of \u fallback still to skip
  int documentCodePage_ = 1252;  // \ansicpg; 0: an unsupported character set
  int defaultFont_ = -1;         // \deff
  QHash<int, FontEntry> fonts_;
  int currentFont_ = 0;  // the font table entry being read
  QString fontName_;     // its name so far
  std::vector<QColor> colours_;
  QColor colourInProgress_{0, 0, 0};
  bool colourHasComponents_ = false;
};

// Runs fill on document with undo recording off, so that loading cannot be undone.
template <typename Fill>
void ReplaceContents(QTextDocument& document, Fill fill) {
  const bool undoRedo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  fill();
  document.setUndoRedoEnabled(undoRedo);
  document.setModified(false);
}

// The lines of text, separated by '\n', at most kMaxParagraphLength characters each (longer
// ones go on in the next line); nothing when the text is too long to show.
std::optional<QString> BoundedLines(const QString& text) {
  QString lines;
  lines.reserve(text.size());
  LayoutBudget budget;
  int length = 0;
  const auto endLine = [&] {
    lines.append(u'\n');
    budget.AddParagraphEnd(0, 0);
    length = 0;
  };
  for (qsizetype i = 0; i < text.size() && !budget.Exceeded(); ++i) {
    const QChar c = text[i];
    if (EndsBlock(c.unicode())) {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      endLine();
      continue;
    }
    if (length >= kMaxParagraphLength && !c.isLowSurrogate()) endLine();
    lines.append(c);
    budget.AddCharacter(0);
    ++length;
  }
  if (budget.Exceeded()) return std::nullopt;
  return lines;
}

// Reads file into contents: into one buffer of the file's size, grown should the file grow
// meanwhile, and never more than one byte past kMaxDocumentFileSize. False when the file
// holds more than that.
bool ReadUpToLimit(QFile& file, QByteArray& contents) {
  qsizetype length = 0;
  contents.resize(file.size() + 1);
  while (true) {
    if (length == contents.size()) {
      if (length > kMaxDocumentFileSize) break;
      contents.resize(std::min<qsizetype>(2 * length, kMaxDocumentFileSize + 1));
    }
    const qint64 read = file.read(contents.data() + length, contents.size() - length);
    if (read <= 0) break;
    length += read;
  }
  contents.truncate(length);
  return length <= kMaxDocumentFileSize;
}

// Reads a whole regular file of at most kMaxDocumentFileSize bytes; on failure returns false
// and sets reason.
bool ReadWholeFile(const QString& fileName, QByteArray& contents, QString& reason) {
  const QFileInfo info(fileName);
  if (info.exists() && !info.isFile()) {
    reason = QStringLiteral("Это не обычный файл");
    return false;
  }
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    reason = FileErrorReason(file.errorString());
    return false;
  }
  const bool tooLarge = file.size() > kMaxDocumentFileSize || !ReadUpToLimit(file, contents);
  if (file.error() != QFileDevice::NoError) {
    reason = FileErrorReason(file.errorString());
    return false;
  }
  if (tooLarge) {
    reason = QStringLiteral("Файл больше %1 МБ").arg(kMaxDocumentFileSize >> 20);
    contents.clear();
    return false;
  }
  return true;
}

}  // namespace

ReadResult ReadRtf(const QByteArray& contents, QTextDocument& document) {
  const std::string_view rtf = RtfStart(contents);
  if (rtf.empty()) return ReadResult::NotRtf;
  ReadResult result = CheckGroups(rtf);
  if (result == ReadResult::NotRtf) return result;
  ReplaceContents(document, [&] {
    document.clear();
    if (result == ReadResult::TooLong) return;
    Interpreter interpreter(document);
    interpreter.Run(rtf);
    if (interpreter.TooLong()) {
      result = ReadResult::TooLong;
      document.clear();
    }
  });
  return result;
}

bool ReadPlainText(const QByteArray& contents, QTextDocument& document) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(contents);
  if (utf8.hasError()) text = DecodeWindows1251(contents);
  const std::optional<QString> lines = BoundedLines(text);
  text.clear();
  ReplaceContents(document, [&] { document.setPlainText(lines.value_or(QString())); });
  return lines.has_value();
}

bool LoadDocumentFile(const QString& fileName, QTextDocument& document, QString* error) {
  QByteArray contents;
  QString reason;
  bool loaded = ReadWholeFile(fileName, contents, reason);
  if (loaded) {
    const ReadResult result = ReadRtf(contents, document);
    loaded = result == ReadResult::NotRtf ? ReadPlainText(contents, document)
                                          : result == ReadResult::Read;
    if (!loaded) reason = QStringLiteral("Документ слишком длинный, чтобы его показать");
  }
  if (!loaded) {
    ReplaceContents(document, [&] { document.clear(); });
    if (error != nullptr) {
      const QString path = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
      // Some systems end their reasons with a full stop; the report adds its own.
      while (reason.endsWith(u'.')) reason.chop(1);
      *error = QStringLiteral("Не удалось открыть файл «%1». %2.").arg(path, reason);
    }
  }
  return loaded;
}

}  // namespace platform
