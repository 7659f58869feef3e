// SPDX-License-Identifier: GPL-3.0-or-later
// Saving through QSaveFile, whose temporary file replaces the target only at commit.
#include "platform/save_file.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {
namespace {

// The system's reasons a save or a read meets, by their codes (Qt's file errors are the texts
// of these codes: errno on Unix, GetLastError() on Windows), as the Russian system words them.
struct KnownReason {
  int code;
  const char* text;
};
const KnownReason kKnownReasons[] = {
#ifdef Q_OS_WIN
    {ERROR_DISK_FULL, "На устройстве не осталось свободного места"},
    {ERROR_HANDLE_DISK_FULL, "На устройстве не осталось свободного места"},
    {ERROR_ACCESS_DENIED, "Отказано в доступе"},
    {ERROR_WRITE_PROTECT, "Носитель защищён от записи"},
    {ERROR_PATH_NOT_FOUND, "Нет такого файла или каталога"},
    {ERROR_FILE_NOT_FOUND, "Не удаётся найти указанный файл"},
    {ERROR_SHARING_VIOLATION, "Файл занят другим процессом"},
#else
    {ENOSPC, "На устройстве не осталось свободного места"},
    {EDQUOT, "Превышена дисковая квота"},
    {EFBIG, "Файл слишком велик"},
    {EACCES, "Отказано в доступе"},
    {EPERM, "Операция не позволена"},
    {EROFS, "Файловая система доступна только для чтения"},
    {ENOENT, "Нет такого файла или каталога"},
    {ENOTDIR, "Это не каталог"},
    {EISDIR, "Это каталог"},
    {ENAMETOOLONG, "Слишком длинное имя файла"},
    {EIO, "Ошибка ввода/вывода"},
#endif
};

// The file's error as a reason that is never empty.
QString ReasonOf(const QFileDevice& file) {
  const QString reason = FileErrorReason(file.errorString());
  return reason.isEmpty() ? QStringLiteral("неизвестная ошибка записи") : reason;
}

// Every byte, however many calls it takes: a write may stop short (a size limit reached)
// without an error, and only the next one reports why. The file is unbuffered, so that each
// call is the system's write and its error the system's reason.
bool WriteAll(QSaveFile& file, const QByteArray& bytes) {
  for (qint64 done = 0; done < bytes.size();) {
    const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += written;
  }
  return true;
}

QString& LastSaveFolder() {
  static QString folder;
  return folder;
}

}  // namespace

QString SaveDialogFolder() {
  if (QFileInfo(LastSaveFolder()).isDir()) return LastSaveFolder();
  for (const auto location :
       {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation}) {
    const QString folder = QStandardPaths::writableLocation(location);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  }
  return QDir::homePath();
}

QString ChooseSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                           const QStringList& filters, QString* selectedFilter) {
  const QString path = QFileDialog::getSaveFileName(
      parent, caption, QDir(SaveDialogFolder()).filePath(suggestedName), filters.join(u";;"),
      selectedFilter);
  return path.isEmpty() ? path : WithTypeExtension(path, *selectedFilter);
}

QString WithTypeExtension(const QString& path, const QString& filter) {
  // The patterns "*.ext" between the filter's parentheses.
  static const QRegularExpression pattern(QStringLiteral(R"(\*(\.[^\s;()*]+))"));
  const qsizetype open = filter.lastIndexOf(u'(');
  QStringList extensions;
  for (auto it = pattern.globalMatch(filter, open < 0 ? 0 : open); it.hasNext();) {
    extensions << it.next().captured(1);
  }
  if (extensions.isEmpty()) return path;
  const QString name = QFileInfo(path).fileName();
  for (const QString& extension : extensions) {
    if (name.endsWith(extension, Qt::CaseInsensitive)) return path;
  }
  const QString stem = path.endsWith(u'.') ? path.chopped(1) : path;
  return stem + extensions.front();
}

QString FileErrorReason(const QString& errorText) {
  // Windows' texts end with a line end that Qt's own error text leaves out.
  const QString text = errorText.trimmed();
  for (const KnownReason& known : kKnownReasons) {
    if (text == qt_error_string(known.code)) return QString::fromUtf8(known.text);
  }
  return text;
}

TSaveStream::TSaveStream(const QString& path) : file_(path) {}

QString TSaveStream::Open() {
  return file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ? QString() : ReasonOf(file_);
}

QString TSaveStream::Write(const QByteArray& bytes) {
  if (WriteAll(file_, bytes)) return QString();
  const QString reason = ReasonOf(file_);
  file_.cancelWriting();
  return reason;
}

QString TSaveStream::Commit() {
  if (!file_.commit()) return ReasonOf(file_);
  LastSaveFolder() = QFileInfo(file_.fileName()).absolutePath();
  return QString();
}

QString SaveFileContents(const QString& path, const QByteArray& bytes) {
  TSaveStream stream(path);
  QString problem = stream.Open();
  if (problem.isEmpty()) problem = stream.Write(bytes);
  return problem.isEmpty() ? stream.Commit() : problem;
}

QString SavePngFile(const QString& path, const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) return writer.errorString();
  return SaveFileContents(path, bytes);
}

}  // namespace platform
