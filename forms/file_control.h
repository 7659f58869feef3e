// SPDX-License-Identifier: GPL-3.0-or-later
// The "Файл" menu of the main window: a lesson's variants (.melovir files) opened and saved,
// the last five of them, and a problem typed in a textbook's terms («Задача…»). Opening a
// variant types its values into the entry fields as the user would, with the same rules and a
// restart, and goes to its moment; a bad file changes nothing and says where and why. A
// .melovir file dropped on the window opens as well.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "history/run_history.h"
#include "platform/recent_files.h"

class QAction;
class QMainWindow;
class QMenu;
class TProblemDialog;
namespace melovir::variant {
struct WindowVariant;
}  // namespace melovir::variant

class TFileControl : public QObject {
  Q_OBJECT

 public:
  // What the entry fields are to hold, as typed, and the point list's item (nothing: the
  // list at its first item with no rule applied, as at the program's start).
  struct TFieldTexts {
    QString height, halfAngle, slope, percent, a, b, n, duration, step;
    std::optional<int> pointItem;
  };
  // The point as the window shows it: the point list's item and the percent field's text.
  struct TShownPoint {
    int item;
    QString percent;
  };
  // What the main window does for the menu.
  struct TWindow {
    QMainWindow* window;  // the dialogs' parent, whose menu bar takes the menu at its left
    std::function<void(const TFieldTexts&)> type;  // the texts typed, each with its rule
    std::function<TShownPoint()> shownPoint;
    std::function<QString(double)> timeProblem;  // why the run cannot go to t, or nothing
    std::function<bool(double)> moveToTime;  // as «Перейти к моменту» goes there
  };

  TFileControl(melovir::RunHistory& history, TWindow window);

  QMenu* Menu = nullptr;
  QAction* OpenItem = nullptr;     // asks for a variant file and opens it
  QAction* SaveItem = nullptr;     // asks for a file and saves the window's variant in it
  QList<QAction*> RecentItems;     // the last variants opened or saved, newest first
  QAction* ProblemItem = nullptr;  // opens the problem in a textbook's terms
  // The problem's dialog, made when first opened.
  TProblemDialog* ProblemDialog = nullptr;

  void OpenItemClick();
  void SaveItemClick();
  void ProblemItemClick();

  // Opens the variant at path: true when it was opened. A file that cannot be read or holds
  // a bad line leaves the window as it was, with one message naming the file, the line and
  // the reason; what the window cannot show of a good one is named in one message.
  bool OpenVariant(const QString& path);
  // Saves the window's variant at path, all or nothing; false, with a message, when not.
  bool SaveVariant(const QString& path);
  // The title of the variant opened last, empty without one.
  QString Title() const { return title_; }
  // The list of the last variants as the settings hold it, in the menu.
  void ShowRecentItems();

 signals:
  // The variant's title changed (empty: none).
  void TitleChanged(const QString& title);

 protected:
  // A variant dragged over the main window or one of its fields is taken, and dropped
  // opened; any other drop goes on as before.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The variant's values typed into the fields, its title taken and its moment gone to;
  // notShown gathers what the window cannot show.
  void Enter(const melovir::variant::WindowVariant& variant, QStringList& notShown);
  void SetTitle(const QString& title);
  // The folder a file dialog starts in: that of the newest variant, else the documents.
  QString DialogFolder() const;

  melovir::RunHistory& history_;
  TWindow window_;
  platform::TRecentFiles recent_;
  QString title_;
  QString lastFile_;  // the variant opened or saved last, which the save dialog offers
};
