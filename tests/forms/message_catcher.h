// SPDX-License-Identifier: GPL-3.0-or-later
// Presses OK on every message box of the program as soon as it is shown, remembering the
// text of each.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include "platform/message_box.h"

class MessageCatcher {
 public:
  MessageCatcher() {
    poll_.setInterval(0);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible() ||
            box->objectName() != QLatin1String(platform::kMessageBoxName)) {
          continue;
        }
        texts.append(box->text());
        box->button(QMessageBox::Ok)->click();
      }
    });
    poll_.start();
  }

  QStringList texts;

 private:
  QTimer poll_;
};
