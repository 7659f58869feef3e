// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/variant/variant_files.h"
#include "variant/variant_text.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace melovir::variant {
namespace {

// The bytes of UTF-16 text with its byte order mark.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    // U+0412 splits into 04 and 12: big-endian text stores 04 12, little-endian 12 04.
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    // The braces build a string of exactly two bytes, so the zero high byte of a Latin letter is
    // kept.
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string text;  // UTF-8
};

class DecodeVariantBytesReads : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeVariantBytesReads, AsUtf8) {
  EXPECT_EQ(DecodeVariantBytes("v.melovir", GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, DecodeVariantBytesReads,
    testing::Values(
        DecodeCase{"utf8_plain", "height = 45\n", "height = 45\n"},
        DecodeCase{"utf8_byte_order_mark", "\xEF\xBB\xBFheight = 45\n", "height = 45\n"},
        DecodeCase{"utf16_little_endian_crlf", Utf16(u"title = Вариант 3\r\nA = 2\r\n", false),
                   "title = Вариант 3\r\nA = 2\r\n"},
        DecodeCase{"utf16_big_endian", Utf16(u"title = Құжат\n", true), "title = Құжат\n"},
        DecodeCase{"utf16_surrogate_pair", Utf16(u"title = \U0001F3B2\n", false),
                   "title = \xF0\x9F\x8E\xB2\n"},
        DecodeCase{"utf16_second_mark_kept", Utf16(u"\uFEFFA = 1", false),
                   "\xEF\xBB\xBF"
                   "A = 1"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

struct FaultCase {
  const char* name;
  std::string bytes;
  // 0 when the fault belongs to the file as a whole; the message then has no line number.
  int line;
  const char* reason;
};

class VariantTextRefuses : public testing::TestWithParam<FaultCase> {};

TEST_P(VariantTextRefuses, NamingTheLine) {
  const FaultCase& c = GetParam();
  try {
    // Decoding and parsing both run inside the try, since either may refuse the bytes, and both
    // must report in the same form.
    ParseVariantText("v.melovir", DecodeVariantBytes("v.melovir", c.bytes));
    FAIL() << "accepted";
  } catch (const VariantError& error) {
    EXPECT_EQ(error.Where().File, "v.melovir");
    EXPECT_EQ(error.Where().Line, c.line);
    EXPECT_EQ(error.Reason().English, c.reason);
    EXPECT_FALSE(error.Reason().Russian.empty());
    const std::string at =
        c.line > 0 ? std::string("v.melovir:") + std::to_string(c.line) + ": " : "v.melovir: ";
    EXPECT_EQ(error.what(), at + c.reason);
    EXPECT_EQ(error.Message(Language::Russian), at + error.Reason().Russian);
  }
}

// Decoding faults count lines like the parser: blank lines count, and CRLF is one ending. The NUL
// case passes its length, 9, because a string built from the bare literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Faults, VariantTextRefuses,
    testing::Values(
        FaultCase{"utf16_odd_length", "\xFF\xFE\x41", 0,
                  "the file ends in the middle of a UTF-16 character"},
        FaultCase{"utf16_lone_high_surrogate", Utf16(u"A = 1\n\nB = \xD800\n", false), 3,
                  "not UTF-16 text: a lone surrogate"},
        FaultCase{"utf16_lone_low_surrogate_after_crlf", Utf16(u"A = 1\r\n\xDC00", true), 2,
                  "not UTF-16 text: a lone surrogate"},
        FaultCase{"no_equals_sign", "height = 45\nslope 40\n", 2,
                  "no '=' in 'slope 40'; lines are name = value"},
        FaultCase{"equals_only_in_a_comment", "slope # = 40\n", 1,
                  "no '=' in 'slope'; lines are name = value"},
        FaultCase{"no_name", "# comment\n = 40\n", 2, "no name before '='"},
        FaultCase{"nul_byte", std::string("A = 1\0 2\n", 9), 1, "a NUL byte in the line"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

std::vector<std::pair<std::string, std::string>> NamesAndValues(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> lines;
  for (const VariantLine& line : ParseVariantText("v.melovir", text)) {
    lines.emplace_back(line.Name, line.Value);
  }
  return lines;
}

// A comment starts at '#', except in a title, which keeps the rest of its line.
TEST(ParseVariantText, TitleKeepsItsHashSigns) {
  // The title loses only the spaces at its end, and a line that starts with '#' is a comment even
  // if a title follows.
  EXPECT_EQ(NamesAndValues("title = Вариант #3 # вечер  \n# title = x\nheight = 45 # H\n"),
            (std::vector<std::pair<std::string, std::string>>{{"title", "Вариант #3 # вечер"},
                                                              {"height", "45"}}));
  const std::vector<VariantLine> lines = ParseVariantText("v", "A = 1\rB = 2\r\n\rC = 3");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].Number, 2);
  EXPECT_EQ(lines[2].Number, 4);
}

TEST(ReadVariantFileText, ReadsUtf16AndRefusesWhatIsNoVariant) {
  const TestFile utf16(Utf16(u"title = Вариант 3\r\nheight = 45\r\n", false));
  EXPECT_EQ(ReadVariantFileText(utf16.path()), "title = Вариант 3\r\nheight = 45\r\n");

  // One byte over the limit, the smallest size that must be refused.
  const TestFile huge(std::string(kMaxVariantFileBytes + 1, '#'));
  const std::string missing = utf16.path() + ".missing";
  const std::string folder = std::filesystem::temp_directory_path().string();
  struct Case {
    std::string path;
    std::string english, russian;
  };
  // The English text for the missing file is the C library's own, so it is asked for here instead
  // of being spelled out.
  std::vector<Case> cases{
      {huge.path(), "larger than 1 MiB; not a variant file",
       "файл больше 1 МиБ — это не файл варианта"},
      {missing, std::strerror(ENOENT), "нет такого файла или папки"},
      {folder, "a folder, not a variant file", "это папка, а не файл варианта"},
  };
#ifndef _WIN32
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so a reader that
  // did not look at the file's type would hang the test.
  const std::string fifo = utf16.path() + ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  cases.push_back({fifo, "not a regular file (a FIFO or a device); not a variant file",
                   "не обычный файл (канал или устройство), а не файл варианта"});
  // The braces copy both strings into a new Case before push_back can move the vector's storage.
  cases.push_back({"/dev/null", cases.back().english, cases.back().russian});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ReadVariantFileText(c.path);
      ADD_FAILURE() << "read";
    } catch (const VariantError& error) {
      EXPECT_EQ(error.Message(Language::English), Escaped(c.path) + ": " + c.english);
      EXPECT_EQ(error.Message(Language::Russian), Escaped(c.path) + ": " + c.russian);
    }
  }
#ifndef _WIN32
  // No TestFile owns the FIFO, so it has to be removed by hand.
  std::filesystem::remove(fifo);
#endif
}

TEST(Quoted, EscapesWhatDoesNotPrintAndCutsLongTexts) {
  EXPECT_EQ(Quoted("\xEF\xBB\xBF\tapex\xFF"), "'\\uFEFF\\tapex\\xFF'");
  // Of 100 characters the first 60 are kept, and the dots stand inside the closing quote.
  EXPECT_EQ(Quoted(std::string(100, '7')), std::string("'") + std::string(60, '7') + "...'");
  // Counts characters, not bytes: these 9 take 16 bytes in UTF-8.
  EXPECT_EQ(PrintableLength("Вариант 3"), 9);
  EXPECT_EQ(PrintableLength("a\tb"), -1);
  // C0 80 is an overlong form of NUL, which UTF-8 does not allow, so it gives -1 like the tab
  // above.
  EXPECT_EQ(PrintableLength("a\xC0\x80"), -1);
}

}  // namespace
}  // namespace melovir::variant
