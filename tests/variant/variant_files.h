// SPDX-License-Identifier: GPL-3.0-or-later
// Files of a test's own in the system's temporary folder, removed at the end; each name is
// unique to the process, as other test runs may share the folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace melovir::variant {

class TestFile {
 public:
  explicit TestFile(std::string_view bytes, std::string_view extension = ".melovir")
      : path_((std::filesystem::temp_directory_path() /
               ("melovir-variant-test-" + RunName() + "-" + std::to_string(++count_) +
                std::string(extension)))
                  .string()) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TestFile() { std::filesystem::remove(path_); }
  TestFile(const TestFile&) = delete;
  TestFile& operator=(const TestFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  static const std::string& RunName() {
    static const std::string name = std::to_string(std::random_device{}());
    return name;
  }
  static inline int count_ = 0;
  std::string path_;
};

}  // namespace melovir::variant
