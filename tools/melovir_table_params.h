// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter files of melovir-table: one "name = value" a line, the option names without
// their dashes, '#' starting a comment, blank lines allowed, UTF-8 text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace melovir::table {

// A file that cannot be read or has a bad line; what() names the file, and the line number
// and the problem for a bad line: "run.txt:3: no '=' in 'height 45'".
class ParamsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The error for a bad line: "path:number: problem".
ParamsError LineError(std::string_view path, int number, std::string_view problem);

// A text as a message shows it: between single quotes, bytes that are not printable UTF-8
// (control characters, invisible marks such as a byte order mark, invalid bytes) written as
// escapes (\t, \xHH, \uFEFF), and cut after kShownLength characters.
std::string Quoted(std::string_view text);
inline constexpr std::size_t kShownLength = 60;
// The same escapes without the quotes and the cut, for a file's path.
std::string Escaped(std::string_view text);

struct ParamsLine {
  std::string name;   // as written, without surrounding spaces
  std::string value;  // as written, without surrounding spaces
  int number;         // line number, from 1
};

// Larger files are refused unread: a parameter file is a few lines.
inline constexpr std::size_t kMaxParamsFileBytes = 1 << 20;

// The name = value lines of a file's text, in order; a line ends at LF, CR LF or CR. path
// only names the file in errors.
std::vector<ParamsLine> ParseParams(std::string_view path, std::string_view text);
// The same for the regular file at the UTF-8 path (anything else, a FIFO or a device, is
// refused unopened). Throws ParamsError.
std::vector<ParamsLine> ReadParamsFile(const std::string& path);

}  // namespace melovir::table
