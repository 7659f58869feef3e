// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's own data files (its two documents) are found when the current folder
// does not hold them.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The folders, besides the current one, that the program's documents are read from: the
// executable's own folder (the Windows installation, and the build folder) and the documents'
// folder of its installation (<prefix>/share/melovir beside <prefix>/bin), each once.
QStringList ProgramDataFolders();

// The document file of this bare name that is read: the current folder's where it is there
// (readable or not), else that of the first of folders that holds it; empty where none does.
QString FindDocumentFile(const QString& name, const QStringList& folders);

}  // namespace platform
