// melovir-table: the kinematics of the rolling-cone run as a table; see --help.
#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "model/float_environment.h"
#include "tools/melovir_table.h"

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A closed pipe then fails the write, which ends the tool quietly with its status.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  std::ios::sync_with_stdio(false);
  melovir::MaskFloatingPointExceptions();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return melovir::table::Run(args, std::cout, std::cerr);
}
