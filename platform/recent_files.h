// SPDX-License-Identifier: GPL-3.0-or-later
// The files a user opened or saved last, newest first, kept between sessions in the user's
// settings where the platform keeps them (QSettings: the registry under
// HKEY_CURRENT_USER\Software\Melovir on Windows, ~/.config/Melovir/melovir.conf elsewhere).
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

class TRecentFiles {
 public:
  // The list kept under key, at most `most` files long.
  TRecentFiles(QString key, int most);

  // As the settings hold it now, so that another window or session's changes show.
  QStringList Files() const;
  // The file at path, made absolute, goes first; the same file further down is taken out,
  // and the oldest beyond the list's length.
  void Add(const QString& path);
  void Remove(const QString& path);

 private:
  void Store(const QStringList& files) const;

  QString key_;
  int most_;
};

}  // namespace platform
