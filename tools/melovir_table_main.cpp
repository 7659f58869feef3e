// SPDX-License-Identifier: GPL-3.0-or-later
// melovir-table: the kinematics of the rolling-cone run as a table; see --help.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "model/float_environment.h"
#include "tools/melovir_table.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace {

#ifdef _WIN32
// UTF-8 text as a Windows console shows it: converted to UTF-16 and written with
// WriteConsoleW, whatever the console's code page (a ru-RU console's 866 would show UTF-8
// bytes as other letters). A sequence cut by the end of the buffer waits for its rest.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {
    setp(buffer_, buffer_ + sizeof buffer_);
  }
  ~ConsoleBuffer() override { sync(); }

 protected:
  int overflow(int c) override {
    if (!Flush()) return traits_type::eof();
    if (c != traits_type::eof()) {
      *pptr() = static_cast<char>(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Flush() ? 0 : -1; }

 private:
  // Writes the whole UTF-8 sequences buffered and keeps a cut one.
  bool Flush() {
    const int size = static_cast<int>(pptr() - pbase());
    int whole = size;
    // Back over the continuation bytes of the last sequence; it is whole when its lead
    // byte announces as many bytes as follow it.
    int lead = size;
    while (lead > 0 && lead > size - 4 &&
           (static_cast<unsigned char>(buffer_[lead - 1]) & 0xC0) == 0x80)
      --lead;
    if (lead > 0) {
      const auto byte = static_cast<unsigned char>(buffer_[lead - 1]);
      const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      if (size - (lead - 1) < length) whole = lead - 1;
    }
    if (whole > 0) {
      const int count = MultiByteToWideChar(CP_UTF8, 0, buffer_, whole, nullptr, 0);
      std::wstring wide(static_cast<std::size_t>(count), L'\0');
      MultiByteToWideChar(CP_UTF8, 0, buffer_, whole, wide.data(), count);
      for (const wchar_t* next = wide.data(); next < wide.data() + wide.size();) {
        DWORD written = 0;
        if (!WriteConsoleW(console_, next, static_cast<DWORD>(wide.data() + wide.size() - next),
                           &written, nullptr) ||
            written == 0) {
          errno = EIO;
          return false;
        }
        next += written;
      }
    }
    std::memmove(buffer_, buffer_ + whole, static_cast<std::size_t>(size - whole));
    setp(buffer_, buffer_ + sizeof buffer_);
    pbump(size - whole);
    return true;
  }

  HANDLE console_;
  char buffer_[4096];
};

// A console's own stream for a standard handle that is a console; nothing for a file or a
// pipe, which keep the UTF-8 bytes.
std::unique_ptr<ConsoleBuffer> ConsoleOf(DWORD standardHandle) {
  const HANDLE handle = GetStdHandle(standardHandle);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return nullptr;
  return std::make_unique<ConsoleBuffer>(handle);
}
#endif

// The arguments after the program's name, in UTF-8. On Windows they are taken from the
// UTF-16 command line: main's narrow ones come in the ANSI code page, which cannot hold
// every file name.
std::vector<std::string> Arguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef _WIN32
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide != nullptr && i < count; ++i) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), bytes, nullptr, nullptr);
    arg.pop_back();  // the terminating NUL
    args.push_back(std::move(arg));
  }
  LocalFree(wide);
  return args;
#else
  return {argv + 1, argv + argc};
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A closed pipe then fails the write, which ends the tool quietly with its status.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  std::ios::sync_with_stdio(false);
  melovir::MaskFloatingPointExceptions();
  const std::vector<std::string> arguments = Arguments(argc, argv);
  const std::vector<std::string_view> args(arguments.begin(), arguments.end());
#ifdef _WIN32
  // A console shows the text as UTF-16; a file or a pipe gets the UTF-8 bytes.
  const std::unique_ptr<ConsoleBuffer> consoleOut = ConsoleOf(STD_OUTPUT_HANDLE);
  const std::unique_ptr<ConsoleBuffer> consoleErr = ConsoleOf(STD_ERROR_HANDLE);
  std::ostream out(consoleOut ? consoleOut.get() : std::cout.rdbuf());
  std::ostream err(consoleErr ? consoleErr.get() : std::cerr.rdbuf());
  const int status = melovir::table::Run(args, out, err);
  out.flush();
  err.flush();
  return status;
#else
  return melovir::table::Run(args, std::cout, std::cerr);
#endif
}
