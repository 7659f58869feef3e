// SPDX-License-Identifier: GPL-3.0-or-later
// Saving: the save dialog starts in the user's pictures folder; a saved file is the new
// contents whole; a failed save, at opening or part-way through the writing, leaves an
// existing file byte for byte and no temporary file, and gives the system's reason in Russian.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <optional>

#include "platform/save_file.h"
#include "tests/save_checks.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QByteArray kOldContents = "the file as it was\n";

// A picture whose PNG is far larger than its first kilobytes: no two rows alike.
QImage NoisyImage() {
  QImage image(256, 256, QImage::Format_RGB32);
  quint32 state = 1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      state = state * 1664525u + 1013904223u;
      image.setPixel(x, y, state >> 8);
    }
  }
  return image;
}

}  // namespace

class TestSaveFile : public QObject {
  Q_OBJECT

 private slots:
#ifndef Q_OS_WIN
  void dialogStartsInThePicturesFolder_data();
  void dialogStartsInThePicturesFolder();
#endif
  void savedWholeOverAnOldFile();
  void failedSaveKeepsTheOldFile_data();
  void failedSaveKeepsTheOldFile();
  void reasonsInRussian();
  void typeExtensionAdded_data();
  void typeExtensionAdded();
};

#ifndef Q_OS_WIN
void TestSaveFile::dialogStartsInThePicturesFolder_data() {
  QTest::addColumn<QStringList>("folders");  // made in the home folder
  QTest::addColumn<QByteArray>("userDirs");  // the user's folders as .config names them
  QTest::addColumn<QString>("start");        // in the home folder; "" the home itself
  const QStringList both{u"Pictures"_qs, u"Documents"_qs};
  QTest::newRow("pictures") << both << QByteArray() << u"Pictures"_qs;
  QTest::newRow("documents") << QStringList{u"Documents"_qs} << QByteArray() << u"Documents"_qs;
  QTest::newRow("home") << QStringList() << QByteArray() << QString();
  QTest::newRow("named-by-the-system")
      << QStringList{u"Pictures"_qs, u"Изображения"_qs}
      << QByteArray("XDG_PICTURES_DIR=\"$HOME/Изображения\"\n") << u"Изображения"_qs;
  QTest::newRow("named-but-missing")
      << both << QByteArray("XDG_PICTURES_DIR=\"$HOME/Изображения\"\n") << u"Documents"_qs;
}

void TestSaveFile::dialogStartsInThePicturesFolder() {
  QFETCH(QStringList, folders);
  QFETCH(QByteArray, userDirs);
  QFETCH(QString, start);
  const test_platform::TestHome home;
  for (const QString& folder : folders) QVERIFY(QDir(home.Path()).mkpath(folder));
  if (!userDirs.isEmpty()) {
    QVERIFY(QDir(home.Path()).mkpath(u".config"_qs));
    QFile file(home.Path(u".config/user-dirs.dirs"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(userDirs) == userDirs.size());
  }
  QCOMPARE(platform::SaveDialogFolder(), start.isEmpty() ? home.Path() : home.Path(start));
}
#endif

void TestSaveFile::savedWholeOverAnOldFile() {
  QTemporaryDir folder;
  const QString path = folder.filePath(u"saved.bin"_qs);
  const QByteArray bytes(100000, 'x');
  QVERIFY(QFile(path).open(QIODevice::WriteOnly));
  QCOMPARE(platform::SaveFileContents(path, bytes), QString());
  QCOMPARE(test_platform::FileBytes(path), bytes);
  QCOMPARE(platform::SavePngFile(path, NoisyImage()), QString());
  QCOMPARE(QImage(path, "png"), NoisyImage());
  QCOMPARE(test_platform::FolderEntries(folder.path()), QStringList{u"saved.bin"_qs});
  QCOMPARE(platform::SaveDialogFolder(), folder.path());  // the next dialog starts there
}

void TestSaveFile::failedSaveKeepsTheOldFile_data() {
  QTest::addColumn<QString>("name");   // in a folder holding old.bin, and file (not a folder)
  QTest::addColumn<bool>("png");       // the noisy image as PNG, else 10,000 bytes
  QTest::addColumn<int>("sizeLimit");  // bytes a file may have, 0 for none
  QTest::addColumn<QString>("reason");
  const QString notFound = QStringLiteral("Нет такого файла или каталога");
  QTest::newRow("missing-folder") << u"missing/old.bin"_qs << false << 0 << notFound;
  QTest::newRow("missing-folder-png") << u"missing/old.bin"_qs << true << 0 << notFound;
#ifdef Q_OS_LINUX
  QTest::newRow("folder-is-a-file")
      << u"file/old.bin"_qs << false << 0 << QStringLiteral("Это не каталог");
  const QString tooLarge = QStringLiteral("Файл слишком велик");
  QTest::newRow("part-way") << u"old.bin"_qs << false << 4096 << tooLarge;
  QTest::newRow("part-way-png") << u"old.bin"_qs << true << 4096 << tooLarge;
  QTest::newRow("at-once") << u"old.bin"_qs << false << 1 << tooLarge;
#endif
}

void TestSaveFile::failedSaveKeepsTheOldFile() {
  QFETCH(QString, name);
  QFETCH(bool, png);
  QFETCH(int, sizeLimit);
  QFETCH(QString, reason);
  QTest::failOnWarning(QRegularExpression(u"libpng"_qs));
  QTemporaryDir folder;
  for (const QString& made : {u"old.bin"_qs, u"file"_qs}) {
    QFile file(folder.filePath(made));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kOldContents) == kOldContents.size());
  }
  const QStringList entries = test_platform::FolderEntries(folder.path());
  const QString path = folder.filePath(name);
  const QString dialogFolder = platform::SaveDialogFolder();
  QString problem;
  {
#ifdef Q_OS_LINUX
    std::optional<test_platform::FileSizeLimit> limit;
    if (sizeLimit > 0) {
      limit.emplace(static_cast<rlim_t>(sizeLimit));
      QVERIFY(limit->IsSet());
    }
#else
    Q_UNUSED(sizeLimit);  // size-limited rows exist on Linux only
#endif
    problem = png ? platform::SavePngFile(path, NoisyImage())
                  : platform::SaveFileContents(path, QByteArray(10000, 'x'));
  }
  QCOMPARE(problem, reason);
  QCOMPARE(test_platform::FileBytes(folder.filePath(u"old.bin"_qs)), kOldContents);
  QCOMPARE(test_platform::FolderEntries(folder.path()), entries);
  QCOMPARE(platform::SaveDialogFolder(), dialogFolder);
}

// A full disk and a text the table does not know: the one in Russian, the other as it is.
void TestSaveFile::reasonsInRussian() {
#ifdef Q_OS_WIN
  const int diskFull = ERROR_DISK_FULL;
#else
  const int diskFull = ENOSPC;
#endif
  QCOMPARE(platform::FileErrorReason(qt_error_string(diskFull)),
           QStringLiteral("На устройстве не осталось свободного места"));
  QCOMPARE(platform::FileErrorReason(u"Something else"_qs), u"Something else"_qs);
}

void TestSaveFile::typeExtensionAdded_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("saved");
  const QString csv = QStringLiteral("CSV для русских таблиц: «;» и десятичная запятая (*.csv)");
  const QString png = QStringLiteral("PNG, вдвое больше (*.png)");
  QTest::newRow("other-extension-kept-and-added") << "/d/run.txt" << csv << "/d/run.txt.csv";
  QTest::newRow("no-extension") << "/d/run" << csv << "/d/run.csv";
  QTest::newRow("trailing-dot") << "/d/run." << csv << "/d/run.csv";
  QTest::newRow("type-extension-kept") << "/d/run.csv" << csv << "/d/run.csv";
  QTest::newRow("type-extension-in-capitals") << "/d/VIEW.PNG" << png << "/d/VIEW.PNG";
  QTest::newRow("extension-of-another-type") << "/d/view.svg" << png << "/d/view.svg.png";
  QTest::newRow("dotted-folder") << "/d/v1.2/view" << png << "/d/v1.2/view.png";
  QTest::newRow("either-of-two") << "/d/a.jpeg"
                                 << "JPEG (*.jpg *.jpeg)"
                                 << "/d/a.jpeg";
  QTest::newRow("first-of-two-added") << "/d/a"
                                      << "JPEG (*.jpg *.jpeg)"
                                      << "/d/a.jpg";
  QTest::newRow("filter-without-extension") << "/d/a"
                                            << "Все файлы (*)"
                                            << "/d/a";
}

// A name is saved with an extension of the type chosen in the dialog.
void TestSaveFile::typeExtensionAdded() {
  QFETCH(QString, path);
  QFETCH(QString, filter);
  QFETCH(QString, saved);
  QCOMPARE(platform::WithTypeExtension(path, filter), saved);
}

QTEST_MAIN(TestSaveFile)
#include "test_save_file.moc"
