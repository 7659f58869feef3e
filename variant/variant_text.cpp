// SPDX-License-Identifier: GPL-3.0-or-later
#include "variant/variant_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace melovir::variant {

namespace {

// Turns the bytes of a variant file into numbered name = value lines, and words the errors met on
// the way. A file passes through ReadVariantFileText, whose last step is DecodeVariantBytes; the
// caller then gives the UTF-8 text to ParseVariantText. Faults found in the file leave through
// Fail as a VariantError holding the place and the reason in both languages. DecodeUtf8 and
// Invisible serve both the escapes in messages and PrintableLength, so a character that a message
// would escape is one that PrintableLength refuses.
constexpr std::string_view kBlanks = " \t\r\f\v";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// The result is a view into text, so it lives only as long as text's buffer does. Blanks alone
// give an empty view.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The length of the valid UTF-8 sequence at the start of text, with its code point; 0 for
// an invalid one (a stray byte, an overlong or cut-off sequence, a surrogate).
std::size_t DecodeUtf8(std::string_view text, char32_t& code) {
  // The cast matters where char is signed: a byte such as 0xE2 would otherwise compare as
  // negative. text must not be empty, as byte(0) is read at once.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
  if (length == 0 || text.size() < length) return 0;
  // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four. E2
  // 82 AC gives 2, then 0x82, then 0x20AC.
  code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  // Indexed by length: the least code that needs so many bytes. It catches overlong forms the lead
  // byte alone does not show, such as E0 80 80.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void AppendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
    return;
  }
  // tail counts the continuation bytes, six bits each. 0x416 has one: 0xC0 | 0x10 gives D0, then
  // 0x80 | 0x16 gives 96.
  const int tail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  text += static_cast<char>(kLead[tail] | (code >> (6 * tail)));
  for (int i = tail - 1; i >= 0; --i) text += static_cast<char>(0x80 | ((code >> (6 * i)) & 0x3F));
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
  if (length == 0) {
    shown += Hex("\\x", static_cast<unsigned char>(text[0]), 2);
    // Only one byte is consumed, so decoding resumes at the next: C3 followed by 'A' shows as \xC3
    // and then A.
    return 1;
  }
  if (!Invisible(code)) {
    shown += text.substr(0, length);
  } else if (code == '\t' || code == '\n' || code == '\r') {
    shown += code == '\t' ? "\\t" : code == '\n' ? "\\n" : "\\r";
  } else {
    shown += code < 0x80 ? Hex("\\x", code, 2) : Hex("\\u", code, 4);
  }
  return length;
}

std::string Shown(std::string_view text, std::size_t maxCharacters) {
  std::string shown;
  for (std::size_t count = 0; !text.empty(); ++count) {
    // Tested only while text remains, so a text of exactly maxCharacters is shown whole, without
    // the dots.
    if (count == maxCharacters) return shown + "...";
    text.remove_prefix(AppendShown(shown, text));
  }
  return shown;
}

[[noreturn]] void Fail(const std::string& file, int line, Wording reason) {
  throw VariantError({file, line}, std::move(reason));
}

// UTF-16 text of the given byte order as UTF-8. A lone surrogate is refused with its line.
std::string Utf16ToUtf8(const std::string& file, std::string_view bytes, bool bigEndian) {
  // unit(i) reads two bytes, so an even size keeps its second read inside the text.
  if (bytes.size() % 2 != 0) {
    Fail(file, 0,
         {"the file ends in the middle of a UTF-16 character",
          "файл обрывается посреди символа UTF-16"});
  }
  const auto unit = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? first << 8 | second : second << 8 | first;
  };
  std::string text;
  text.reserve(bytes.size());
  int line = 1;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t code = unit(i);
    if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
        unit(i + 2) <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
      // step of i skips the second half.
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      Fail(file, line,
           {"not UTF-16 text: a lone surrogate", "не текст UTF-16: одиночный суррогат"});
    }
    // CR LF counts once, at its LF, so line numbers here agree with those of ParseVariantText.
    if (code == '\n' || (code == '\r' && (i + 3 >= bytes.size() || unit(i + 2) != '\n'))) ++line;
    AppendUtf8(text, code);
  }
  return text;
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

// Why a file could not be opened or read, from the system's error number.
Wording SystemReason(int error) {
  // Copied at once, as a later strerror call may overwrite the buffer.
  const std::string english = std::strerror(error);
  switch (error) {
    case ENOENT:
      return {english, "нет такого файла или папки"};
    case EACCES:
    case EPERM:
      return {english, "нет доступа к файлу"};
    case ENOTDIR:
      return {english, "часть пути — не папка"};
    case ENAMETOOLONG:
      return {english, "слишком длинное имя файла"};
    case EIO:
      return {english, "ошибка ввода-вывода"};
    case EMFILE:
    case ENFILE:
      return {english, "открыто слишком много файлов"};
    case ENOMEM:
      return {english, "не хватает памяти"};
    default:
      return {english, "файл не удалось прочитать (" + english + ")"};
  }
}

// "file:line: reason", "file: reason", or the reason alone for the command line.
std::string Located(const Source& where, const std::string& reason) {
  if (where.FromCommandLine()) return reason;
  std::string text = Escaped(where.File);
  if (where.Line > 0) text.append(":").append(std::to_string(where.Line));
  return text.append(": ").append(reason);
}

}  // namespace

VariantError::VariantError(Source where, Wording reason)
    : std::runtime_error(Located(where, reason.English)),
      where_(std::move(where)),
      reason_(std::move(reason)) {}

std::string VariantError::Message(Language language) const {
  return Located(where_, language == Language::English ? reason_.English : reason_.Russian);
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += Shown(text, kShownLength);
  return quoted += '\'';
}

std::string Escaped(std::string_view text) { return Shown(text, std::string_view::npos); }

// Returns -1 for text it refuses and 0 for empty text. Characters are counted, not bytes; a tab is
// refused, a space is not.
std::ptrdiff_t PrintableLength(std::string_view text) {
  std::ptrdiff_t count = 0;
  for (char32_t code = 0; !text.empty(); ++count) {
    const std::size_t length = DecodeUtf8(text, code);
    if (length == 0 || Invisible(code)) return -1;
    text.remove_prefix(length);
  }
  return count;
}

std::string DecodeVariantBytes(const std::string& file, std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return std::string(bytes.substr(kUtf8Mark.size()));
  if (bytes.starts_with(kUtf16LittleMark) || bytes.starts_with(kUtf16BigMark)) {
    return Utf16ToUtf8(file, bytes.substr(2), bytes.starts_with(kUtf16BigMark));
  }
  // Bytes without a mark pass unchanged; whether they are valid UTF-8 is not checked here.
  return std::string(bytes);
}

std::vector<VariantLine> ParseVariantText(const std::string& file, std::string_view text) {
  std::vector<VariantLine> lines;
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    std::string_view line = text.substr(0, end);
    // CR LF is removed as one ending; taken separately it would add an empty line and shift all
    // later numbers.
    text.remove_prefix(text.substr(end).starts_with("\r\n") ? end + 2
                       : end < text.size()                  ? end + 1
                                                            : end);
    const auto bad = [&](Wording problem) { Fail(file, number, std::move(problem)); };
    // Checked before the comment is cut, so a NUL inside a comment is refused too.
    if (line.find('\0') != std::string_view::npos) {
      bad({"a NUL byte in the line", "в строке есть байт NUL"});
    }
    // A comment starts at '#', except in a title, whose text is the rest of its line.
    const std::size_t equals = line.find('=');
    const std::size_t comment = line.find('#');
    // "title = Lab #3" keeps its "#3", while "title # = x" is no title, as its '=' comes after the
    // '#'.
    const bool title = equals < comment && Trimmed(line.substr(0, equals)) == "title";
    if (!title) line = line.substr(0, comment);
    line = Trimmed(line);
    if (line.empty()) continue;
    // An '=' inside the comment does not count: "radius # = 5" is refused, quoted as 'radius'.
    if (equals >= comment || equals == std::string_view::npos) {
      bad({std::string("no '=' in ") + Quoted(line) + "; lines are name = value",
           std::string("нет '=' в ") + Quoted(line) + "; строка должна иметь вид имя = значение"});
    }
    // Searched again because trimming may have shifted the position held in equals.
    const std::size_t at = line.find('=');
    const std::string_view name = Trimmed(line.substr(0, at));
    if (name.empty()) bad({"no name before '='", "нет имени перед '='"});
    // Only the first '=' splits, so a value may contain more. An empty value is passed on for the
    // caller to judge.
    lines.push_back({std::string(name), std::string(Trimmed(line.substr(at + 1))), number});
  }
  return lines;
}

std::string ReadVariantFileText(const std::string& path) {
  if (path.empty()) Fail(path, 0, {"the file name is empty", "пустое имя файла"});
  // The u8string marks the bytes as UTF-8; a plain string would be read in the ANSI code page on
  // Windows.
  const std::filesystem::path name(std::u8string(path.begin(), path.end()));
  std::error_code error;
  // This overload reports failure without throwing. A missing file passes both checks below, and
  // the failed open then supplies the reason.
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  if (std::filesystem::is_directory(status)) {
    Fail(path, 0, {"a folder, not a variant file", "это папка, а не файл варианта"});
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    // A FIFO would wait for a writer, a device might never end.
    Fail(path, 0,
         {"not a regular file (a FIFO or a device); not a variant file",
          "не обычный файл (канал или устройство), а не файл варианта"});
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenForReading(name), &std::fclose);
  if (!file) Fail(path, 0, SystemReason(errno));
  // One byte over the limit: filling it proves the file too large without reading the rest.
  std::string bytes(kMaxVariantFileBytes + 1, '\0');
  // fread need not set errno on failure, so a stale value must not be taken for the reason.
  errno = 0;
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  if (std::ferror(file.get())) {
    Fail(path, 0,
         errno ? SystemReason(errno) : Wording{"cannot be read", "файл не удалось прочитать"});
  }
  if (bytes.size() > kMaxVariantFileBytes) {
    Fail(path, 0,
         {"larger than 1 MiB; not a variant file", "файл больше 1 МиБ — это не файл варианта"});
  }
  return DecodeVariantBytes(path, bytes);
}

}  // namespace melovir::variant
