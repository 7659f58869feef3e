// SPDX-License-Identifier: GPL-3.0-or-later
// The "Анализ" menu of the main window: the arrows over the scene with their legend, the
// windows "Графики" and "Кинематика тела" and saving the 3D view; and the "Файл" menu's item
// that writes the run as an animation. All of it shows the moment the run's history shows,
// and changes nothing while its items are off.
#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>

#include "history/run_history.h"
#include "view/scene_frame.h"

class QAction;
class TAnimationExport;
class QImage;
class QMainWindow;
class QMenu;
class TArrowLegend;
class THistorySamples;
class TKinematicsWindow;
class TPlotsWindow;
namespace view {
class TSceneView;
}  // namespace view

class TAnalysisControl : public QObject {
  Q_OBJECT

 public:
  // What the main window lends the analysis.
  struct TWindow {
    QMainWindow* window;       // owner of the analysis windows, whose menu bar takes the menu
    QAction* before;           // the menu stands before this menu of the bar
    QMenu* fileMenu;           // the "Файл" menu, whose last item writes the animation
    view::TSceneView* view;    // the 3D view, which the legend stands in and which is saved
    QWidget* viewContainer;    // where the view lies in the main window
    view::TSceneFrame* frame;  // the frame the view draws; its arrows are the analysis'
    // The items whose keys work in the analysis windows too ("Время" and «Во весь экран»).
    QList<QAction*> windowItems;
    std::function<void()> paint;  // draws the frame now
  };

  TAnalysisControl(melovir::RunHistory& history, TWindow window);
  // The analysis windows, which the main window holds, go with it.
  ~TAnalysisControl() override;

  QMenu* Menu = nullptr;
  QAction* PointVectorsItem = nullptr;       // v and a at the tracked point
  QAction* AccelerationPartsItem = nullptr;  // the parts of a; enabled with the item above
  QAction* InstantAxisItem = nullptr;        // the instantaneous axis, omega and epsilon
  QAction* MomentScaleItem = nullptr;        // each kind's largest arrow now is the generatrix
  QAction* RunScaleItem = nullptr;           // ... the largest of the whole run is
  QAction* PlotsItem = nullptr;              // opens the plots window
  QAction* SaveImageItem = nullptr;          // saves the 3D view as PNG
  QAction* RecordAnimationItem = nullptr;    // in "Файл": writes the run as an animated GIF
  QAction* KinematicsItem = nullptr;         // opens the window of the body's kinematics
  TArrowLegend* ArrowLegend = nullptr;       // colours of the arrows shown, in the view's corner
  // The run's samples as the plots show them, and the two windows, made when first opened.
  THistorySamples* Samples = nullptr;
  TPlotsWindow* PlotsWindow = nullptr;
  TKinematicsWindow* KinematicsWindow = nullptr;

  void PointVectorsItemClick();
  void AccelerationPartsItemClick();
  void InstantAxisItemClick();
  void PlotsItemClick();
  void SaveImageItemClick();
  void RecordAnimationItemClick();
  void KinematicsItemClick();

  // The arrows the items choose, with the kinematics and the scales of the moment shown.
  view::TAnalysisArrows ShownArrows();
  // The run's parameters may have changed (an entry field was typed into): the arrows are
  // taken again for the next frame.
  void FollowParameters();
  // The result fields were written: the kinematics window shows their moment.
  void ResultsShown();
  // The moment shown was reached by a move in time: the plots' cursor goes to it.
  void MovedInTime();
  // The speed in force (1 at the program's own pace), which an animation plays at, and its
  // caption in the legend's first line (empty at the program's own pace).
  void ShowSpeed(double speed, const QString& caption);
  // The title of the variant opened (empty: none), after the parameters in saved pictures.
  void SetVariantTitle(const QString& title) { variantTitle_ = title; }
  // The legend, the arrows' labels and the two windows' text this many times the window's
  // size.
  void SetTextScale(double scale);
  // The two windows, where made, put anew by the view as it now lies (at the text's scale).
  void PlaceWindows();

  // The 3D view as drawn now (view values and arrows), rendered offscreen at factor times
  // its size and written to path as PNG. A failure is shown in a message box; false then.
  // With captioned, the time and the run's parameters are written in its upper left corner.
  bool SaveViewImage(const QString& path, int factor, bool captioned = false);
  // «Записать анимацию…» of the run as it stands, its frames drawn as the view is drawn now.
  TAnimationExport AnimationExport() const;
  // The picture of the view for a state of the run (the moment shown or a clip's), drawn
  // with frame offscreen at factor times the view's pixels, with the legend and, captioned,
  // the state's time and the run's parameters: what SaveViewImage saves.
  QImage ViewPicture(const melovir::MotionModel& state, const view::TSceneFrame& frame, int factor,
                     bool captioned) const;

 signals:
  // The user put the plots' cursor on the step at time t.
  void PlotsCursorMoved(double t);

 private:
  // An arrow item toggled: the dependent item, the arrows, the legend, the frame.
  void ArrowsChanged();
  // The frame's arrows for the moment shown, with the scales chosen.
  void FollowShown();
  // The frame's arrows told where the view and the legend over it stand.
  void FollowView();
  // Each analysis window where it opens, by the view and at the text's scale.
  void PlacePlotsWindow();
  void PlaceKinematicsWindow();
  void PlaceByView(QWidget* window, QSize wanted, QSize least, Qt::Corner corner);
  // The arrow legend, as the view shows it, painted onto the view's picture at factor.
  void PaintLegendOnto(QImage& image, int factor) const;
  // The time and the run's parameters, painted onto the view's picture at factor.
  void PaintCaptionOnto(QImage& image, int factor, double time) const;
  // The run's parameters with the variant's title, as saved pictures are captioned.
  QString RunDescription() const;

  melovir::RunHistory& history_;
  TWindow window_;
  double speed_ = 1;      // the speed in force
  QString speedCaption_;  // its caption in the legend
  double textScale_ = 1;
  QString variantTitle_;
};
