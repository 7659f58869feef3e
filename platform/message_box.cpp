// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes captioned with the application title.
#include "platform/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace platform {
namespace {

QString& StoredTitle() {
  static QString title;
  return title;
}

// Shows one modal box with a single OK button and waits for it to close.
void RunBox(QMessageBox::Icon icon, const char* objectName, const QString& text, QWidget* parent) {
  QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok, parent);
  box.setObjectName(QString::fromLatin1(objectName));
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void SetApplicationTitle(const QString& title) { StoredTitle() = title; }

QString ApplicationTitle() {
  const QString& title = StoredTitle();
  return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

void ShowMessage(const QString& text, QWidget* parent) {
  RunBox(QMessageBox::NoIcon, kMessageBoxName, text, parent);
}

QString ErrorReportText(const QString& errorText) {
  static const QString sentenceEnds = QStringLiteral(".!?");
  if (errorText.isEmpty() || sentenceEnds.contains(errorText.back())) return errorText;
  return errorText + QLatin1Char('.');
}

void ShowErrorReport(const QString& text, QWidget* parent) {
  RunBox(QMessageBox::Critical, kErrorReportName, ErrorReportText(text), parent);
}

}  // namespace platform
