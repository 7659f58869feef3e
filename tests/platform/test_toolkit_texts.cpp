// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's file dialog names a folder's entries in Russian: the kind of a folder is «Папка» («Папка с
// файлами» on Windows, as its file manager says), and texts of other contexts are left to Qt's
// own translation.
#include <QFileIconProvider>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/toolkit_texts.h"

class TestToolkitTexts : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void fileDialogKindsInRussian_data();
  void fileDialogKindsInRussian();
  void folderKindInTheFileDialogsModel();

 private:
  platform::TToolkitTexts texts_;
};

void TestToolkitTexts::initTestCase() { QVERIFY(QCoreApplication::installTranslator(&texts_)); }

void TestToolkitTexts::fileDialogKindsInRussian_data() {
  QTest::addColumn<QString>("context");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("disambiguation");
  QTest::addColumn<QString>("wanted");
  QTest::newRow("folder") << "QAbstractFileIconProvider"
                          << "Folder"
                          << "All other platforms" << QStringLiteral("Папка");
  QTest::newRow("windows-folder") << "QAbstractFileIconProvider"
                                  << "File Folder"
                                  << "Match Windows Explorer" << QStringLiteral("Папка с файлами");
  QTest::newRow("drive") << "QAbstractFileIconProvider"
                         << "Drive"
                         << "" << QStringLiteral("Диск");
  QTest::newRow("file-of-a-suffix")
      << "QAbstractFileIconProvider"
      << "%1 File"
      << "%1 is a file name suffix, for example txt" << QStringLiteral("Файл %1");
  // Another context's "Folder" is not this translator's: the text comes back untranslated.
  QTest::newRow("other-context") << "QFileDialog"
                                 << "Folder"
                                 << "" << QStringLiteral("Folder");
}

void TestToolkitTexts::fileDialogKindsInRussian() {
  QFETCH(QString, context);
  QFETCH(QString, source);
  QFETCH(QString, disambiguation);
  QFETCH(QString, wanted);
  const QByteArray c = context.toUtf8(), s = source.toUtf8(), d = disambiguation.toUtf8();
  QCOMPARE(QCoreApplication::translate(c.constData(), s.constData(),
                                       d.isEmpty() ? nullptr : d.constData()),
           wanted);
}

// The kind column of the file dialog's list, as Qt's icon provider gives it: on Windows Qt asks
// for the name the system's file manager uses.
void TestToolkitTexts::folderKindInTheFileDialogsModel() {
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
#ifdef Q_OS_WIN
  const QString wanted = QStringLiteral("Папка с файлами");
#else
  const QString wanted = QStringLiteral("Папка");
#endif
  QCOMPARE(QFileIconProvider().type(QFileInfo(folder.path())), wanted);
}

QTEST_MAIN(TestToolkitTexts)
#include "test_toolkit_texts.moc"
