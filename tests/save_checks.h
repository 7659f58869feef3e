// SPDX-License-Identifier: GPL-3.0-or-later
// What saving is checked with: the bytes of a file, the entries of a folder (a temporary
// file left behind would be one), a home folder of the test's own, and a write that fails
// part-way.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace test_platform {

inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QStringList FolderEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

#ifndef Q_OS_WIN
// While a TestHome lives, HOME is a fresh folder and the user's folders are named only by
// its .config (XDG_CONFIG_HOME). Not on Windows, whose user folders come from its shell.
class TestHome {
 public:
  TestHome() : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("HOME", QFile::encodeName(folder_.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path(QStringLiteral(".config"))));
  }
  ~TestHome() {
    qputenv("HOME", home_);
    qputenv("XDG_CONFIG_HOME", config_);
  }
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

  QString Path() const { return folder_.path(); }
  QString Path(const QString& name) const { return folder_.filePath(name); }

 private:
  QTemporaryDir folder_;
  QByteArray home_, config_;
};
#endif

}  // namespace test_platform

#ifdef Q_OS_LINUX
#include <sys/resource.h>

#include <csignal>

namespace test_platform {

// While a FileSizeLimit lives, the test process writes no file beyond the given size: a write
// past it fails with EFBIG, as one on a full disk fails with ENOSPC, without a full disk or
// root. Linux only: a Windows process has no such limit.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // A write past the limit then fails instead of ending the process.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    set_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool IsSet() const { return set_; }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_DFL;
  bool set_ = false;
};

}  // namespace test_platform
#endif
