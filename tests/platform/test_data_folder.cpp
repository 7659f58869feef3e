// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own data folders, and which document file is read: the current folder's
// while it has one, else that of the first data folder that has it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/data_folder.h"

class TestDataFolder : public QObject {
  Q_OBJECT

 private slots:
  void programFoldersAreItsOwnAndItsInstallations();
  void documentFound_data();
  void documentFound();
};

// The executable's folder, then (where the documents are installed apart from the programs,
// as <prefix>/share/melovir beside <prefix>/bin) that of the installation.
void TestDataFolder::programFoldersAreItsOwnAndItsInstallations() {
  const QDir program(QCoreApplication::applicationDirPath());
  QStringList expected{program.absolutePath()};
#ifndef Q_OS_WIN
  expected << QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../share/melovir")));
#endif
  QCOMPARE(platform::ProgramDataFolders(), expected);
}

void TestDataFolder::documentFound_data() {
  QTest::addColumn<QStringList>("holding");  // "current", "first", "second": who has help.rtf
  QTest::addColumn<QString>("found");        // where it is read from; empty: nowhere
  QTest::newRow("current-folder-first") << QStringList{"current", "first"} << "current";
  QTest::newRow("current-folders-even-where-it-is-no-file")
      << QStringList{"current-folder-of-that-name", "first"} << "current";
  QTest::newRow("program-folder-when-the-current-has-none") << QStringList{"first"} << "first";
  QTest::newRow("second-program-folder") << QStringList{"second"} << "second";
  QTest::newRow("nowhere") << QStringList{} << "";
}

void TestDataFolder::documentFound() {
  QFETCH(QStringList, holding);
  QFETCH(QString, found);
  QTemporaryDir current, first, second;
  const auto folderOf = [&](const QString& name) -> const QTemporaryDir& {
    return name.startsWith(u"current") ? current : name == u"first" ? first : second;
  };
  for (const QString& holder : holding) {
    const QString path = folderOf(holder).filePath(QStringLiteral("help.rtf"));
    if (holder == u"current-folder-of-that-name") {
      QVERIFY(QDir().mkdir(path));
    } else {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
  }
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(current.path()));
  const QString path =
      platform::FindDocumentFile(QStringLiteral("help.rtf"), {first.path(), second.path()});
  QDir::setCurrent(previous);
  const QString expected = found.isEmpty() ? QString()
                           : found == u"current"
                               ? QStringLiteral("help.rtf")
                               : folderOf(found).filePath(QStringLiteral("help.rtf"));
  QCOMPARE(path, expected);
}

QTEST_MAIN(TestDataFolder)
#include "test_data_folder.moc"
