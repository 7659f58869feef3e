// SPDX-License-Identifier: GPL-3.0-or-later
// melovir-table's --output: the table written all or nothing, as the window's saves are. It
// goes into a temporary file beside the target, which takes the target's place only once
// every byte is written and on the disk; a failure removes it and leaves the old file as it
// was.
#pragma once

#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace melovir::table {

class OutputFile {
 public:
  explicit OutputFile(std::string path);  // UTF-8
  ~OutputFile();                          // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary file; false, with the reason, where it cannot be made (or the
  // target is a folder or a device).
  bool Open(std::string& reason);
  // Where the table goes, once opened.
  std::ostream& Stream() { return stream_; }
  // Puts the written file in the target's place; false, with the reason, where that fails.
  bool Commit(std::string& reason);

 private:
  // Writes straight into the temporary file, so errno tells why a write failed.
  class FileBuffer : public std::streambuf {
   public:
    std::FILE* file = nullptr;

   protected:
    int overflow(int c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;
  };

  void Discard();

  std::string path_;
  std::string temporary_;  // UTF-8; empty while none exists
  FileBuffer buffer_;
  std::ostream stream_{&buffer_};
};

}  // namespace melovir::table
