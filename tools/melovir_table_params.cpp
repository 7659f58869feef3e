#include "tools/melovir_table_params.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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
  throw ParamsError(std::string(path) + ": " + reason);
}

}  // namespace

ParamsError LineError(std::string_view path, int number, std::string_view problem) {
  return ParamsError(std::string(path) + ":" + std::to_string(number) + ": " +
                     std::string(problem));
}

std::vector<ParamsLine> ParseParams(std::string_view path, std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<ParamsLine> lines;
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    line = Trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto bad = [&](const std::string& problem) { return LineError(path, number, problem); };
    if (line.find('\0') != std::string_view::npos) throw bad("a NUL byte in the line");
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      throw bad("no '=' in '" + std::string(line) + "'; lines are name = value");
    }
    const std::string_view name = Trimmed(line.substr(0, equals));
    if (name.empty()) throw bad("no name before '='");
    lines.push_back({std::string(name), std::string(Trimmed(line.substr(equals + 1))), number});
  }
  return lines;
}

std::vector<ParamsLine> ReadParamsFile(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) Fail(path, std::strerror(errno));
  std::string text(kMaxParamsFileBytes + 1, '\0');
  errno = 0;
  text.resize(std::fread(text.data(), 1, text.size(), file.get()));
  if (std::ferror(file.get())) Fail(path, errno ? std::strerror(errno) : "cannot be read");
  if (text.size() > kMaxParamsFileBytes) Fail(path, "larger than 1 MiB; not a parameter file");
  return ParseParams(path, text);
}

}  // namespace melovir::table
