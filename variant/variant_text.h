// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a variant file (extension .melovir): one "name = value" a line, the names those
// of melovir-table's options without their dashes, '#' starting a comment, blank lines
// allowed; UTF-8, or UTF-16 with a byte order mark (which Windows editors and PowerShell
// write); lines ending in LF, CR LF or CR.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace melovir::variant {

// Where a value or a fault is: a file's line, the file as a whole (Line 0), or the command
// line of melovir-table (File empty).
struct Source {
  std::string File;  // the path as given, UTF-8
  int Line = 0;      // from 1
  bool FromCommandLine() const { return File.empty(); }
};

// A message in the languages of the two programs: English for melovir-table, Russian for
// the window.
struct Wording {
  std::string English;
  std::string Russian;
};

enum class Language { English, Russian };

// A file that cannot be read or a value that cannot be taken, with where and why.
// what() is the English message.
class VariantError : public std::runtime_error {
 public:
  VariantError(Source where, Wording reason);
  const Source& Where() const { return where_; }
  const Wording& Reason() const { return reason_; }
  // "file:line: reason", "file: reason", or the reason alone for the command line; the
  // file's name with escapes as Escaped writes them.
  std::string Message(Language language) const;

 private:
  Source where_;
  Wording reason_;
};

// A text as a message shows it: between single quotes, bytes that are not printable UTF-8
// (control characters, invisible marks such as a byte order mark, invalid bytes) written as
// escapes (\t, \xHH, \uFEFF), and cut after kShownLength characters.
std::string Quoted(std::string_view text);
inline constexpr std::size_t kShownLength = 60;
// The same escapes without the quotes and the cut, for a file's path.
std::string Escaped(std::string_view text);
// The number of characters of valid UTF-8 text, or nothing for text that is not valid UTF-8
// or holds control characters or invisible marks.
std::ptrdiff_t PrintableLength(std::string_view text);

struct VariantLine {
  std::string Name;   // as written, without surrounding spaces
  std::string Value;  // as written, without surrounding spaces
  int Number = 0;     // line number, from 1
};

// Larger files are refused unread: a variant is a few lines.
inline constexpr std::size_t kMaxVariantFileBytes = 1 << 20;

// The UTF-8 text of a file's bytes: a UTF-8 byte order mark is dropped, UTF-16 (little or big
// endian, by its byte order mark) converted. file names the file in errors.
std::string DecodeVariantBytes(const std::string& file, std::string_view bytes);
// The name = value lines of a UTF-8 text, in order. A title line keeps a '#' as part of the
// title: its value is the rest of the line.
std::vector<VariantLine> ParseVariantText(const std::string& file, std::string_view text);
// The UTF-8 text of the regular file at the UTF-8 path (anything else, a folder, a FIFO or a
// device, is refused unopened). Throws VariantError.
std::string ReadVariantFileText(const std::string& path);

}  // namespace melovir::variant
