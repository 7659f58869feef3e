// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/analysis_control.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <initializer_list>

#include "forms/animation_export.h"
#include "forms/arrow_legend.h"
#include "forms/form_fonts.h"
#include "forms/history_samples.h"
#include "forms/kinematics_window.h"
#include "forms/menu_items.h"
#include "forms/plots_window.h"
#include "forms/run_captions.h"
#include "forms/secondary_window.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"
#include "platform/save_file.h"
#include "view/scene_description.h"
#include "view/scene_view.h"

namespace {

// The sizes (and whether the time and the run's parameters are written over the picture) a
// saved view may have, as the file dialog offers them.
struct ImageSize {
  const char* filter;
  int factor;
  bool captioned;
};
const ImageSize kImageSizes[] = {
    {"PNG, размер окна (*.png)", 1, false},
    {"PNG, вдвое больше (*.png)", 2, false},
    {"PNG, вчетверо больше (*.png)", 4, false},
    {"PNG, размер окна, с временем и параметрами (*.png)", 1, true},
    {"PNG, вдвое больше, с временем и параметрами (*.png)", 2, true},
    {"PNG, вчетверо больше, с временем и параметрами (*.png)", 4, true},
};

// The parts of a are drawn with the point's vectors: without them the item is greyed out,
// and its tooltip says why.
void EnableAccelerationParts(QAction* parts, const QAction* pointVectors) {
  const bool enabled = pointVectors->isChecked();
  parts->setEnabled(enabled);
  parts->setToolTip(
      enabled ? QString()
              : QStringLiteral("Включается вместе с пунктом «%1»").arg(pointVectors->text()));
}

}  // namespace

TAnalysisControl::TAnalysisControl(melovir::RunHistory& history, TWindow window)
    : QObject(window.window), history_(history), window_(std::move(window)) {
  Menu = forms::InsertBarMenu(window_.window->menuBar(), window_.before, "AnalysisMenu", "&Анализ");
  PointVectorsItem =
      forms::AddCheckItem(Menu, "PointVectorsItem", "Векторы скорости и ускорения точки");
  AccelerationPartsItem =
      forms::AddCheckItem(Menu, "AccelerationPartsItem", "Составляющие ускорения");
  EnableAccelerationParts(AccelerationPartsItem, PointVectorsItem);
  Menu->setToolTipsVisible(true);
  InstantAxisItem = forms::AddCheckItem(Menu, "InstantAxisItem", "Мгновенная ось, ω и ε");
  Menu->addSeparator();
  // One of the two at a time; the moment's scale first.
  MomentScaleItem =
      forms::AddCheckItem(Menu, "MomentScaleItem", "Масштаб стрелок по текущему моменту");
  RunScaleItem = forms::AddCheckItem(Menu, "RunScaleItem", "Масштаб стрелок по всему прогону");
  auto* scaleChoice = new QActionGroup(Menu);
  scaleChoice->addAction(MomentScaleItem);
  scaleChoice->addAction(RunScaleItem);
  MomentScaleItem->setChecked(true);
  Menu->addSeparator();
  PlotsItem = forms::AddMenuItem(Menu, "PlotsItem", "Графики…");
  SaveImageItem = forms::AddMenuItem(Menu, "SaveImageItem", "Сохранить изображение…");
  Menu->addSeparator();
  KinematicsItem = forms::AddMenuItem(Menu, "KinematicsItem", "Кинематика тела…");
  window_.fileMenu->addSeparator();
  RecordAnimationItem =
      forms::AddMenuItem(window_.fileMenu, "RecordAnimationItem", "Записать анимацию…");
  connect(PointVectorsItem, &QAction::triggered, this, &TAnalysisControl::PointVectorsItemClick);
  connect(AccelerationPartsItem, &QAction::triggered, this,
          &TAnalysisControl::AccelerationPartsItemClick);
  connect(InstantAxisItem, &QAction::triggered, this, &TAnalysisControl::InstantAxisItemClick);
  connect(scaleChoice, &QActionGroup::triggered, this, &TAnalysisControl::ArrowsChanged);
  connect(PlotsItem, &QAction::triggered, this, &TAnalysisControl::PlotsItemClick);
  connect(SaveImageItem, &QAction::triggered, this, &TAnalysisControl::SaveImageItemClick);
  connect(RecordAnimationItem, &QAction::triggered, this,
          &TAnalysisControl::RecordAnimationItemClick);
  connect(KinematicsItem, &QAction::triggered, this, &TAnalysisControl::KinematicsItemClick);

  ArrowLegend = new TArrowLegend(window_.view);
  // The labels keep inside the view and off the legend wherever they stand.
  for (QWindow* window : std::initializer_list<QWindow*>{window_.view, ArrowLegend}) {
    connect(window, &QWindow::widthChanged, this, &TAnalysisControl::FollowView);
    connect(window, &QWindow::heightChanged, this, &TAnalysisControl::FollowView);
  }
  for (const auto moved : {&QWindow::xChanged, &QWindow::yChanged}) {
    connect(ArrowLegend, moved, this, &TAnalysisControl::FollowView);
  }
  connect(ArrowLegend, &QWindow::visibleChanged, this, &TAnalysisControl::FollowView);
  Samples = new THistorySamples(
      history_, [this] { return RunDescription(); }, this);
  connect(Samples, &TRunSamples::ShownMomentChanged, this, &TAnalysisControl::FollowShown);
}

TAnalysisControl::~TAnalysisControl() {
  delete PlotsWindow;
  delete KinematicsWindow;
}

view::TAnalysisArrows TAnalysisControl::ShownArrows() {
  view::TAnalysisArrows arrows;
  arrows.PointVectors = PointVectorsItem->isChecked();
  arrows.AccelerationParts = arrows.PointVectors && AccelerationPartsItem->isChecked();
  arrows.InstantAxis = InstantAxisItem->isChecked();
  arrows.WholeRunScale = RunScaleItem->isChecked();
  arrows.Kinematics = history_.Shown().Kinematics;
  // The run's scales cost a sampling of the whole run: taken only for arrows shown, and
  // again only when the run's parameters changed.
  if (arrows.Any()) {
    arrows.Scales = arrows.WholeRunScale ? history_.WholeRunScales() : history_.ShownScales();
  }
  arrows.LabelScale = window_.view->devicePixelRatio();
  arrows.TextScale = textScale_;
  arrows.ViewSize = window_.view->size();
  arrows.Covered = ArrowLegend->AreaInView();
  return arrows;
}

void TAnalysisControl::FollowShown() { window_.frame->Arrows = ShownArrows(); }

void TAnalysisControl::FollowView() {
  window_.frame->Arrows.ViewSize = window_.view->size();
  window_.frame->Arrows.Covered = ArrowLegend->AreaInView();
}

void TAnalysisControl::FollowParameters() { FollowShown(); }

void TAnalysisControl::PointVectorsItemClick() { ArrowsChanged(); }
void TAnalysisControl::AccelerationPartsItemClick() { ArrowsChanged(); }
void TAnalysisControl::InstantAxisItemClick() { ArrowsChanged(); }

// Shown at once, also while the run is paused or finished.
void TAnalysisControl::ArrowsChanged() {
  EnableAccelerationParts(AccelerationPartsItem, PointVectorsItem);
  FollowShown();
  ArrowLegend->ShowArrows(window_.frame->Arrows, speedCaption_);
  window_.paint();
}

void TAnalysisControl::ShowSpeed(double speed, const QString& caption) {
  speed_ = speed;
  speedCaption_ = caption;
  ArrowsChanged();
}

// The windows made so far take the scale and their places anew.
void TAnalysisControl::SetTextScale(double scale) {
  if (scale == textScale_) return;
  textScale_ = scale;
  ArrowLegend->SetTextScale(scale);
  if (PlotsWindow != nullptr) PlotsWindow->SetTextScale(scale);
  if (KinematicsWindow != nullptr) KinematicsWindow->SetTextScale(scale);
  PlaceWindows();
  ArrowsChanged();
}

void TAnalysisControl::PlaceWindows() {
  if (PlotsWindow != nullptr) PlacePlotsWindow();
  if (KinematicsWindow != nullptr) PlaceKinematicsWindow();
}

void TAnalysisControl::PlacePlotsWindow() {
  PlaceByView(PlotsWindow, TPlotsWindow::kDefaultSize * textScale_, TPlotsWindow::kLeastSize,
              Qt::BottomRightCorner);
}

void TAnalysisControl::PlaceKinematicsWindow() {
  PlaceByView(KinematicsWindow, KinematicsWindow->sizeHint(), TKinematicsWindow::kLeastSize,
              Qt::TopLeftCorner);
}

// With larger text a window opens over the view's corner, as large as its text asks for but no
// larger than the view, so that the panels stay in sight. Where its text needs more room than
// the view has, it reaches out over the entry panel on the left, never over the results, and
// down or up from its corner.
void TAnalysisControl::PlaceByView(QWidget* window, QSize wanted, QSize least, Qt::Corner corner) {
  const QWidget* container = window_.viewContainer;
  if (textScale_ == 1) {
    forms::PlaceByView(window, container, wanted, least, corner);
    return;
  }
  const QRect view(container->mapToGlobal(QPoint()), container->size());
  const QMargins frame = forms::ShownFrameMargins();
  QRect place = forms::PlaceBesideOrOverView(view, view, frame, wanted, least, corner);
  const QRect screen = container->screen()->availableGeometry() - frame;
  // The least size its layout asks for with the text's new size.
  if (QLayout* layout = window->layout()) layout->activate();
  const QSize needed = place.size().expandedTo(window->minimumSizeHint()).boundedTo(screen.size());
  place.setLeft(place.right() + 1 - needed.width());
  if (corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner) {
    place.setTop(place.bottom() + 1 - needed.height());
  } else {
    place.setHeight(needed.height());
  }
  place.moveTo(std::max(place.x(), screen.x()), std::max(place.y(), screen.y()));
  window->setGeometry(place);
}

// Made the first time, owned by the main window (so it stays above it) and put beside the 3D
// view where the screen has the room, else over the view's lower right; later it opens where
// it was left. Its cursor stands on the moment the main window shows.
void TAnalysisControl::PlotsItemClick() {
  if (PlotsWindow == nullptr) {
    PlotsWindow = new TPlotsWindow(*Samples, window_.window);
    if (textScale_ != 1) PlotsWindow->SetTextScale(textScale_);
    connect(PlotsWindow, &TPlotsWindow::CursorMovedByUser, this,
            &TAnalysisControl::PlotsCursorMoved);
    PlotsWindow->addActions(window_.windowItems);
    PlacePlotsWindow();
  }
  PlotsWindow->show();
  PlotsWindow->raise();
  PlotsWindow->activateWindow();
}

void TAnalysisControl::MovedInTime() {
  if (PlotsWindow != nullptr && PlotsWindow->isVisible()) PlotsWindow->MoveCursorToShown();
}

// Beside the 3D view where the screen has the room, else over the view's upper left.
void TAnalysisControl::KinematicsItemClick() {
  if (KinematicsWindow == nullptr) {
    KinematicsWindow = new TKinematicsWindow(window_.window);
    if (textScale_ != 1) KinematicsWindow->SetTextScale(textScale_);
    KinematicsWindow->addActions(window_.windowItems);
    PlaceKinematicsWindow();
  }
  KinematicsWindow->show();
  KinematicsWindow->raise();
  KinematicsWindow->activateWindow();
  ResultsShown();
}

// A hidden window is brought up to date when it is opened again.
void TAnalysisControl::ResultsShown() {
  if (KinematicsWindow == nullptr || !KinematicsWindow->isVisible()) return;
  KinematicsWindow->ShowMoment(history_.Model(), history_.Shown(),
                               forms::PointCaption(history_.Model()));
}

void TAnalysisControl::SaveImageItemClick() {
  QStringList filters;
  for (const ImageSize& size : kImageSizes) filters << QString::fromUtf8(size.filter);
  QString filter = filters.front();
  const QString suggested = QStringLiteral("melovir-%1.png")
                                .arg(QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"));
  const QString path = platform::ChooseSaveFileName(
      window_.window, QStringLiteral("Сохранить изображение"), suggested, filters, &filter);
  if (path.isEmpty()) return;
  const ImageSize& size = kImageSizes[std::max<qsizetype>(0, filters.indexOf(filter))];
  SaveViewImage(path, size.factor, size.captioned);
}

QString TAnalysisControl::RunDescription() const {
  return forms::WithVariantTitle(forms::RunParametersText(history_.Model()), variantTitle_);
}

// The time and the run's parameters in the picture's upper left corner, on the legend's
// background, factor times as large as the screen would show them.
void TAnalysisControl::PaintCaptionOnto(QImage& image, int factor, double time) const {
  const view::TSceneView* sceneView = window_.view;
  const qreal scale = factor * sceneView->devicePixelRatio();
  QPainter painter(&image);
  painter.scale(scale, scale);
  painter.setFont(forms::SansSerifFont(11));
  const QString text =
      QStringLiteral("t = %1\n%2").arg(platform::FloatToStrF(time), RunDescription());
  const int margin = 8;
  const QRect bounds =
      painter.fontMetrics()
          .boundingRect(QRect(0, 0, sceneView->width() - 4 * margin, 1000), Qt::TextWordWrap, text)
          .translated(2 * margin, 2 * margin);
  painter.fillRect(bounds.adjusted(-margin / 2, -margin / 2, margin / 2, margin / 2),
                   view::kLegendBackground);
  painter.setPen(Qt::black);
  painter.drawText(bounds, Qt::TextWordWrap, text);
}

// The arrow legend where the view shows it, factor times as large.
void TAnalysisControl::PaintLegendOnto(QImage& image, int factor) const {
  if (!ArrowLegend->isVisible()) return;
  // Drawn first as the legend's own window draws itself, in the screen's pixel format.
  const qreal scale = factor * window_.view->devicePixelRatio();
  QImage legend(ArrowLegend->size() * scale, QImage::Format_RGB32);
  legend.setDevicePixelRatio(scale);
  QPainter legendPainter(&legend);
  ArrowLegend->Paint(legendPainter);
  legendPainter.end();
  legend.setDevicePixelRatio(1);
  QPainter(&image).drawImage(ArrowLegend->position() * scale, legend);
}

QImage TAnalysisControl::ViewPicture(const melovir::MotionModel& state,
                                     const view::TSceneFrame& frame, int factor,
                                     bool captioned) const {
  QImage image = window_.view->FrameImage(state, frame, factor);
  if (!image.isNull()) PaintLegendOnto(image, factor);
  if (!image.isNull() && captioned) PaintCaptionOnto(image, factor, state.CurTime);
  return image;
}

bool TAnalysisControl::SaveViewImage(const QString& path, int factor, bool captioned) {
  // The frame as the view draws it (shifted or not), factor times as many pixels.
  const QImage image = ViewPicture(history_.Model(), *window_.frame, factor, captioned);
  const QString problem = image.isNull() ? QStringLiteral("изображение не удалось построить")
                                         : platform::SavePngFile(path, image);
  if (problem.isEmpty()) return true;
  platform::ShowMessage(
      platform::ErrorReportText(
          QStringLiteral("Не удалось сохранить изображение в файл «%1»: %2").arg(path, problem)),
      window_.window);
  return false;
}

void TAnalysisControl::RecordAnimationItemClick() { AnimationExport().Run(); }

TAnimationExport TAnalysisControl::AnimationExport() const {
  std::vector<double> recordedTimes;
  for (std::int64_t step = 0; step < history_.Steps(); ++step) {
    recordedTimes.push_back(history_.TimeOf(step));
  }
  // Each state's arrows of its own kinematics, to its moment's scale where that is chosen.
  const auto picture = [this, shown = *window_.frame](const melovir::MotionModel& state, int factor,
                                                      bool captioned) {
    view::TSceneFrame frame = shown;
    if (frame.Arrows.Any()) {
      frame.Arrows.Kinematics = melovir::CalcBodyKinematics(state);
      if (!frame.Arrows.WholeRunScale) {
        frame.Arrows.Scales = melovir::MomentScales(state, frame.Arrows.Kinematics);
      }
    }
    return ViewPicture(state, frame, factor, captioned);
  };
  const view::TSceneView* sceneView = window_.view;
  return TAnimationExport(window_.window, history_.Model(), std::move(recordedTimes),
                          sceneView->size() * sceneView->devicePixelRatio(), picture, speed_);
}
