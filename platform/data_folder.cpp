// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

// Lists the fallback folders in search order and looks a file up in them, the first match winning.
QStringList ProgramDataFolders() {
  const QDir program(QCoreApplication::applicationDirPath());
  QStringList folders{program.absolutePath()};
  const QString installed =
      QDir::cleanPath(program.absoluteFilePath(QStringLiteral(MELOVIR_DOCUMENTS_FROM_PROGRAM)));
  // cleanPath has folded any ".." in the joined path, so plain text comparison can spot the
  // program's own folder.
  if (!folders.contains(installed)) folders << installed;
  return folders;
}

QString FindDocumentFile(const QString& name, const QStringList& folders) {
  if (QFileInfo::exists(name)) return name;
  for (const QString& folder : folders) {
    const QString path = QDir(folder).filePath(name);
    if (QFileInfo::exists(path)) return path;
  }
  return QString();
}

}  // namespace platform
