// SPDX-License-Identifier: GPL-3.0-or-later
// The README's examples of melovir-table run as printed: each indented "$ melovir-table ..."
// line of the README (in a code block, indented) is a command, the lines after it at its
// indentation, up to the next blank line, what it prints.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/melovir_table.h"

namespace melovir::table {
namespace {

struct Example {
  std::string command;  // the words after "$ melovir-table"
  std::string output;   // the lines printed, each ending in '\n'
};

std::vector<Example> ReadmeExamples() {
  constexpr std::string_view kPrompt = "$ melovir-table";
  std::ifstream readme(MELOVIR_README);
  std::vector<Example> examples;
  std::string indent;  // of the example being read; empty between examples
  for (std::string line; std::getline(readme, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t text = line.find_first_not_of(' ');
    if (text != std::string::npos && text >= 4 &&
        line.compare(text, kPrompt.size(), kPrompt) == 0) {
      examples.push_back({line.substr(text + kPrompt.size()), ""});
      indent = line.substr(0, text);
    } else if (!indent.empty() && text != std::string::npos && line.starts_with(indent)) {
      examples.back().output += line.substr(indent.size()) + "\n";
    } else {
      indent.clear();
    }
  }
  return examples;
}

TEST(Readme, ExamplesPrintWhatTheReadmeShows) {
  const std::vector<Example> examples = ReadmeExamples();
  ASSERT_GE(examples.size(), 11u) << "the README's examples were not found";
  for (const Example& example : examples) {
    SCOPED_TRACE(example.command);
    // Plain words: no quoting or redirection to interpret.
    ASSERT_EQ(example.command.find_first_of("'\"\\<>|$"), std::string::npos);
    std::istringstream words(example.command);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    const std::vector<std::string_view> args(parts.begin(), parts.end());
    std::ostringstream out, err;
    EXPECT_EQ(table::Run(args, out, err), kExitOk);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), example.output);
  }
}

}  // namespace
}  // namespace melovir::table
