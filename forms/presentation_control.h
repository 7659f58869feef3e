// SPDX-License-Identifier: GPL-3.0-or-later
// The "Вид" menu of the main window: the window in front of a class. «Во весь экран» (F11)
// puts the main window in full screen, where the text a class reads (the legend, the arrow
// labels, the result fields, the plots' axes and readout, "Кинематика тела", the time strip)
// grows by the factor chosen in «Крупный текст»; F11 or Esc leaves full screen, and the text
// is as laid out again. Until it is used the window is as it was.
#pragma once

#include <QObject>
#include <QSize>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

class TPresentationControl : public QObject {
  Q_OBJECT

 public:
  // window: the main window, whose menu bar takes the menu before the menu whose action is
  // before.
  TPresentationControl(QMainWindow* window, QAction* before);

  QMenu* Menu = nullptr;
  QAction* FullScreenItem = nullptr;  // checked while the window is in full screen
  QMenu* LargeTextMenu = nullptr;  // "Крупный текст": one of LargeTextItems, ×1,5 at first
  std::vector<QAction*> LargeTextItems;
  // Esc, which leaves full screen; enabled only there.
  QAction* LeaveFullScreenAction = nullptr;

  // The factor chosen in «Крупный текст».
  double LargeTextFactor() const;
  // The text's scale in force: 1 out of full screen, TextScaleFor the screen in it.
  double TextScale() const;
  // The text's scale in full screen on a screen of this size (logical pixels): the factor
  // times the screen's height over the 768 pixels the window is laid out for (no less than
  // the factor), rounded up so that the windows' 11-pixel face gets a whole number of pixels.
  static double TextScaleFor(double factor, QSize screen);

 signals:
  // The text's scale in force may have changed: the window went into or out of full screen,
  // or another factor was chosen.
  void TextScaleChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FullScreenItemToggled(bool checked);

  QMainWindow* window_;
};
