// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <utility>

namespace platform {
namespace {

// Keeps a list of file paths under one settings key, with no copy held in memory. Adding and
// removing each read the stored list, change it and write it back whole. Paths are made absolute
// first, so that one file reached by different relative names is one entry.
QSettings UserSettings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Melovir"),
                   QStringLiteral("melovir"));
}

// Windows' file names do not tell upper from lower case.
constexpr Qt::CaseSensitivity kFileNameCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

QString Absolute(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QStringList Without(QStringList files, const QString& file) {
  files.removeIf([&](const QString& kept) { return kept.compare(file, kFileNameCase) == 0; });
  return files;
}

}  // namespace

TRecentFiles::TRecentFiles(QString key, int most) : key_(std::move(key)), most_(most) {}

QStringList TRecentFiles::Files() const {
  QStringList files = UserSettings().value(key_).toStringList();
  // Dropped before the cut, so that empty entries take no places.
  files.removeAll(QString());
  return files.mid(0, most_);
}

void TRecentFiles::Add(const QString& path) {
  const QString file = Absolute(path);
  // With most_ at 3 and A, B, C stored, adding C gives C, A, B; adding D gives D, A, B.
  Store((QStringList{file} + Without(Files(), file)).mid(0, most_));
}

void TRecentFiles::Remove(const QString& path) { Store(Without(Files(), Absolute(path))); }

void TRecentFiles::Store(const QStringList& files) const {
  QSettings settings = UserSettings();
  settings.setValue(key_, files);
  settings.sync();
}

}  // namespace platform
