// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace melovir::table {

namespace {

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string SystemReason(int error) { return std::strerror(error); }

#ifdef _WIN32
std::string WindowsReason(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

// A new file that no one else has, opened for writing; errno says why not.
std::FILE* CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  // A name left by an earlier run with the same process id only moves the search on to the next
  // number; any other error ends it.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temporary = target;
    temporary +=
        L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
    int descriptor = -1;
    const errno_t error =
        _wsopen_s(&descriptor, temporary.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                  _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (error == 0) return _fdopen(descriptor, "wb");
    if (error != EEXIST) {
      errno = error;
      return nullptr;
    }
  }
  errno = EEXIST;
  return nullptr;
}
#else
// A new file beside the target, with the target's permissions (or those a new file gets).
std::FILE* CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  // The name shares the target's folder because rename cannot cross file systems; "run.csv" gives
  // ".run.csv." and six characters that mkstemp fills in place.
  std::string name =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) return nullptr;
  temporary = name;
  struct stat existing;
  mode_t mode = 0;
  if (stat(target.c_str(), &existing) == 0) {
    // mkstemp makes the file private to its owner, so without this the replaced target would lose
    // its permissions.
    mode = existing.st_mode & 07777;
  } else {
    // The mask can only be read by setting it, so it is put back at once; the whole process shares
    // it. A mask of 022 gives mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(descriptor, mode) != 0) {
    // close may overwrite errno, which Open reads for its message.
    const int error = errno;
    close(descriptor);
    errno = error;
    return nullptr;
  }
  return fdopen(descriptor, "wb");
}
#endif

// Writes the file's buffers to the disk.
bool SyncToDisk(std::FILE* file) {
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  // This covers only what the kernel already has, so Commit flushes the stdio buffer first.
  return fsync(fileno(file)) == 0;
#endif
}

}  // namespace

// No put area is ever set, so characters written singly arrive here and go on to stdio's own
// buffer.
int OutputFile::FileBuffer::overflow(int c) {
  if (c == traits_type::eof()) return traits_type::not_eof(c);
  return std::fputc(c, file) == EOF ? traits_type::eof() : c;
}

std::streamsize OutputFile::FileBuffer::xsputn(const char* data, std::streamsize count) {
  return static_cast<std::streamsize>(std::fwrite(data, 1, static_cast<std::size_t>(count), file));
}

int OutputFile::FileBuffer::sync() { return std::fflush(file) == 0 ? 0 : -1; }

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {}

OutputFile::~OutputFile() { Discard(); }

// Can run more than once, as it clears what it has released; after a successful Commit it finds
// nothing to do. The file is closed before its removal because Windows does not ordinarily delete
// an open one.
void OutputFile::Discard() {
  if (buffer_.file) std::fclose(buffer_.file);
  buffer_.file = nullptr;
  std::error_code ignored;
  if (!temporary_.empty()) std::filesystem::remove(PathOf(temporary_), ignored);
  temporary_.clear();
}

bool OutputFile::Open(std::string& reason) {
  std::filesystem::path target = PathOf(path_);
  std::error_code error;
  // A link keeps its place: the file it leads to is replaced.
  if (std::filesystem::is_symlink(target, error)) {
    const std::filesystem::path resolved = std::filesystem::canonical(target, error);
    if (!error) target = resolved;
  }
  const std::filesystem::file_status status = std::filesystem::status(target, error);
  if (std::filesystem::is_directory(status)) {
    reason = "a folder; --output writes a file";
    return false;
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    reason = "not a regular file (a FIFO or a device); --output writes a file";
    return false;
  }
  // For a resolved link this is now the file behind it, so Commit replaces that file and not the
  // link.
  path_ = Utf8Of(target);
  std::filesystem::path temporary;
  errno = 0;
  buffer_.file = CreateTemporary(target, temporary);
  if (!buffer_.file) {
    reason = "cannot be written: " + SystemReason(errno ? errno : EIO);
    if (!temporary.empty()) temporary_ = Utf8Of(temporary);
    Discard();
    return false;
  }
  temporary_ = Utf8Of(temporary);
  return true;
}

// Needs a successful Open before it and can succeed only once, as the stream has no file
// afterwards. The bytes have to reach the disk before the rename, or a crash could leave the
// target's name on incomplete data.
bool OutputFile::Commit(std::string& reason) {
  errno = 0;
  const bool written = std::fflush(buffer_.file) == 0 && SyncToDisk(buffer_.file);
  // Kept because fclose may change errno; a failed flush or sync is reported ahead of a failed
  // close.
  const int writeError = errno;
  const bool closed = std::fclose(buffer_.file) == 0;
  buffer_.file = nullptr;
  if (!written || !closed) {
    reason = "cannot be written: " + SystemReason(writeError ? writeError : errno ? errno : EIO);
    Discard();
    return false;
  }
#ifdef _WIN32
  if (!MoveFileExW(PathOf(temporary_).c_str(), PathOf(path_).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    reason = "cannot be replaced: " + WindowsReason(GetLastError());
    Discard();
    return false;
  }
#else
  // rename swaps the name in one step: others open either the old file or the new one.
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    reason = "cannot be replaced: " + SystemReason(errno);
    Discard();
    return false;
  }
#endif
  // The temporary name is gone after the move; clearing it keeps the destructor from trying to
  // remove it.
  temporary_.clear();
  return true;
}

}  // namespace melovir::table
