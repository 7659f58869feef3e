// SPDX-License-Identifier: GPL-3.0-or-later
// melovir-table: the kinematics of the rolling-cone run as a table; see --help.
#include <csignal>
#include <iostream>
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
  return melovir::table::Run(args, std::cout, std::cerr);
}
