// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/melovir_table_params.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace melovir::table {

namespace {

constexpr std::string_view kBlanks = " \t\r\f\v";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

[[noreturn]] void Fail(std::string_view path, const char* reason) {
  throw ParamsError(Escaped(path) + ": " + reason);
}

// The length of the valid UTF-8 sequence at the start of text, with its code point; 0 for
// an invalid one (a stray byte, an overlong or cut-off sequence, a surrogate).
std::size_t DecodeUtf8(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  // C0 and C1 could only start overlong forms, and F5 and above would pass 0x10FFFF, so none of
  // them counts as a lead byte.
  const std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
  if (length == 0 || text.size() < length) return 0;
  // The shift leaves the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  // C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
  code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below the 0x800 that three
  // bytes must reach, and ED A0 80 to the surrogate 0xD800.
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Control characters and marks that show nothing (byte order mark, zero-width and direction
// marks).
bool Invisible(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xFEFF ||
         (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2060 && code <= 0x2064);
}

std::string Hex(const char* prefix, unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%0*X", prefix, digits, value);
  return text;
}

// Appends the character at the start of text as a message shows it; returns its bytes.
std::size_t AppendShown(std::string& shown, std::string_view text) {
  char32_t code = 0;
  const std::size_t length = DecodeUtf8(text, code);
  // Only one byte is consumed, so decoding resumes at the next: C3 followed by "(" shows as \xC3
  // and then the bracket.
  if (length == 0) {
    shown += Hex("\\x", static_cast<unsigned char>(text[0]), 2);
    return 1;
  }
  if (!Invisible(code)) {
    shown += text.substr(0, length);
  } else if (code == '\t' || code == '\n' || code == '\r') {
    shown += code == '\t' ? "\\t" : code == '\n' ? "\\n" : "\\r";
  } else {
    // Four digits are enough, as Invisible accepts nothing above 0xFEFF.
    shown += code < 0x80 ? Hex("\\x", code, 2) : Hex("\\u", code, 4);
  }
  return length;
}

std::string Shown(std::string_view text, std::size_t maxCharacters) {
  std::string shown;
  for (std::size_t count = 0; !text.empty(); ++count) {
    // Tested only while text remains, so a text of exactly maxCharacters gets no dots. An escape
    // counts as one character, whatever its printed width.
    if (count == maxCharacters) return shown + "...";
    text.remove_prefix(AppendShown(shown, text));
  }
  return shown;
}

// The file at a UTF-8 path, opened for reading: on Windows through its UTF-16 name, as the
// narrow file calls there take the ANSI code page, which cannot hold every name.
std::FILE* OpenForReading(const std::filesystem::path& name) {
#ifdef _WIN32
  return _wfopen(name.c_str(), L"rb");
#else
  return std::fopen(name.c_str(), "rb");
#endif
}

}  // namespace

ParamsError LineError(std::string_view path, int number, std::string_view problem) {
  return ParamsError(Escaped(path) + ":" + std::to_string(number) + ": " + std::string(problem));
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += Shown(text, kShownLength);
  return quoted += '\'';
}

std::string Escaped(std::string_view text) { return Shown(text, std::string_view::npos); }

std::vector<ParamsLine> ParseParams(std::string_view path, std::string_view text) {
  // The mark is not in kBlanks, so it would otherwise become part of the first name.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<ParamsLine> lines;
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(text.substr(end).starts_with("\r\n") ? end + 2
                       : end < text.size()                  ? end + 1
                                                            : end);
    // A '#' anywhere starts the comment, so no value can contain one; a NUL after it is dropped
    // with it before the check below.
    line = Trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto bad = [&](const std::string& problem) { return LineError(path, number, problem); };
    if (line.find('\0') != std::string_view::npos) throw bad("a NUL byte in the line");
    // Only the first '=' splits: "a = b=c" gives the value "b=c". An empty value and a repeated
    // name are kept as they are.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      throw bad("no '=' in " + Quoted(line) + "; lines are name = value");
    }
    const std::string_view name = Trimmed(line.substr(0, equals));
    if (name.empty()) throw bad("no name before '='");
    lines.push_back({std::string(name), std::string(Trimmed(line.substr(equals + 1))), number});
  }
  return lines;
}

std::vector<ParamsLine> ReadParamsFile(const std::string& path) {
  if (path.empty()) throw ParamsError("--params: the file name is empty");
  // char8_t text is taken as UTF-8 on every platform, while a plain std::string would be read in
  // the narrow code page on Windows.
  const std::filesystem::path name(std::u8string(path.begin(), path.end()));
  std::error_code error;
  // With the error code it does not throw on a file error; a missing file passes both checks below
  // and gets its reason from the failed open.
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  if (std::filesystem::is_directory(status)) Fail(path, "a folder, not a parameter file");
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    // A FIFO would wait for a writer, a device might never end.
    Fail(path, "not a regular file (a FIFO or a device); not a parameter file");
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenForReading(name), &std::fclose);
  if (!file) Fail(path, std::strerror(errno));
  // One byte over the limit tells a file of exactly 1 MiB, which is accepted, from a larger one
  // without reading the rest.
  std::string text(kMaxParamsFileBytes + 1, '\0');
  // Cleared so that a read error that sets no errno is not given an older reason.
  errno = 0;
  text.resize(std::fread(text.data(), 1, text.size(), file.get()));
  if (std::ferror(file.get())) Fail(path, errno ? std::strerror(errno) : "cannot be read");
  if (text.size() > kMaxParamsFileBytes) Fail(path, "larger than 1 MiB; not a parameter file");
  return ParseParams(path, text);
}

}  // namespace melovir::table
