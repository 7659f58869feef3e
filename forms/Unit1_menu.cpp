// The menus of the main window. "Справка": each item shows one window modally and returns
// when it closes; the window's result is not used. "Анализ": the arrows over the scene,
// the plots window and saving the 3D view.
#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include "forms/About.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/animation_export.h"
#include "forms/arrow_legend.h"
#include "forms/form_fonts.h"
#include "forms/menu_items.h"
#include "forms/plots_window.h"
#include "forms/secondary_window.h"
#include "platform/close_up_combo_box.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"
#include "platform/save_file.h"
#include "view/scene_description.h"
#include "view/scene_view.h"

void TForm1::N2Click() { Form2->exec(); }
void TForm1::N3Click() { Form3->exec(); }
void TForm1::N4Click() { AboutBox->exec(); }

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

// A parameter's value as short as it reads exactly enough for a title: "30", "0,02".
QString Short(double value) {
  return QString::number(value, 'g', 6).replace(u'.', platform::DecimalSeparator());
}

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

void TForm1::CreateAnalysisMenu() {
  AnalysisMenu = forms::InsertBarMenu(MainMenu1, N1->menuAction(), "AnalysisMenu", "&Анализ");
  PointVectorsItem =
      forms::AddCheckItem(AnalysisMenu, "PointVectorsItem", "Векторы скорости и ускорения точки");
  AccelerationPartsItem =
      forms::AddCheckItem(AnalysisMenu, "AccelerationPartsItem", "Составляющие ускорения");
  EnableAccelerationParts(AccelerationPartsItem, PointVectorsItem);
  AnalysisMenu->setToolTipsVisible(true);
  InstantAxisItem = forms::AddCheckItem(AnalysisMenu, "InstantAxisItem", "Мгновенная ось, ω и ε");
  AnalysisMenu->addSeparator();
  // One of the two at a time; the moment's scale first.
  MomentScaleItem =
      forms::AddCheckItem(AnalysisMenu, "MomentScaleItem", "Масштаб стрелок по текущему моменту");
  RunScaleItem =
      forms::AddCheckItem(AnalysisMenu, "RunScaleItem", "Масштаб стрелок по всему прогону");
  auto* scaleChoice = new QActionGroup(AnalysisMenu);
  scaleChoice->addAction(MomentScaleItem);
  scaleChoice->addAction(RunScaleItem);
  MomentScaleItem->setChecked(true);
  AnalysisMenu->addSeparator();
  PlotsItem = forms::AddMenuItem(AnalysisMenu, "PlotsItem", "Графики…");
  SaveImageItem = forms::AddMenuItem(AnalysisMenu, "SaveImageItem", "Сохранить изображение…");
  RecordAnimationItem =
      forms::AddMenuItem(AnalysisMenu, "RecordAnimationItem", "Записать анимацию…");
  connect(PointVectorsItem, &QAction::triggered, this, &TForm1::PointVectorsItemClick);
  connect(AccelerationPartsItem, &QAction::triggered, this, &TForm1::AccelerationPartsItemClick);
  connect(InstantAxisItem, &QAction::triggered, this, &TForm1::InstantAxisItemClick);
  connect(scaleChoice, &QActionGroup::triggered, this, &TForm1::ArrowsChanged);
  connect(PlotsItem, &QAction::triggered, this, &TForm1::PlotsItemClick);
  connect(SaveImageItem, &QAction::triggered, this, &TForm1::SaveImageItemClick);
  connect(RecordAnimationItem, &QAction::triggered, this, &TForm1::RecordAnimationItemClick);

  RunRecord->SetDescriber([this] { return RunParametersText(); });
}

QString TForm1::RunParametersText() const {
  const melovir::MotionModel& m = Model;
  return QStringLiteral(
             "H = %1, α = %2°, β = %3°, φ = %4·t + %5·t^%6, точка: %7, Длительность %8, "
             "Дельта t %9")
      .arg(Short(m.ConeHeight), Short(m.HalfAngleDeg), Short(m.SlopeDeg), Short(m.CoefA),
           Short(m.CoefB), Short(m.PowerN), ComboBox1->currentText(), Short(m.Duration),
           Short(m.TimeStep));
}

view::TAnalysisArrows TForm1::ShownArrows() const {
  view::TAnalysisArrows arrows;
  arrows.PointVectors = PointVectorsItem->isChecked();
  arrows.AccelerationParts = arrows.PointVectors && AccelerationPartsItem->isChecked();
  arrows.InstantAxis = InstantAxisItem->isChecked();
  arrows.Kinematics = melovir::CalcBodyKinematics(Model);
  arrows.Scales = ArrowScales();
  arrows.WholeRunScale = RunScaleItem->isChecked();
  arrows.LabelScale = FView->devicePixelRatio();
  return arrows;
}

void TForm1::PointVectorsItemClick() { ArrowsChanged(); }
void TForm1::AccelerationPartsItemClick() { ArrowsChanged(); }
void TForm1::InstantAxisItemClick() { ArrowsChanged(); }

// Shown at once, also while the run is paused or finished.
void TForm1::ArrowsChanged() {
  EnableAccelerationParts(AccelerationPartsItem, PointVectorsItem);
  TakeArrowScalesIfShown();
  Frame.Arrows = ShownArrows();
  ArrowLegend->ShowArrows(Frame.Arrows);
  FormPaint();
}

// The run's scales cost a sampling of the whole run: taken again only when the run's
// parameters or point changed (a restart, Длительность, Дельта t), and only for arrows shown.
void TForm1::TakeArrowScalesIfShown() {
  if (!PointVectorsItem->isChecked() && !InstantAxisItem->isChecked()) return;
  if (RunScaleItem->isChecked() && !RunRecord->ScalesStandFor(Model)) RunRecord->TakeScales(Model);
  Frame.Arrows.Kinematics = melovir::CalcBodyKinematics(Model);
  Frame.Arrows.Scales = ArrowScales();
  Frame.Arrows.ViewSize = FView->size();
  Frame.Arrows.Covered = ArrowLegend->AreaInView();
}

melovir::RunScales TForm1::ArrowScales() const {
  return RunScaleItem->isChecked() ? RunRecord->Scales() : melovir::MomentScales(Model);
}

void TForm1::AnalysisRestarted() {
  RunRecord->Reset(Model.Duration, Model.TimeStep);
  TakeArrowScalesIfShown();
  Frame.Arrows = ShownArrows();
}

void TForm1::AnalysisStepped() { RunRecord->Append(Model); }

// Made the first time, owned by this window (so it stays above it) and put beside the 3D view
// where the screen has the room; later it opens where it was left.
void TForm1::PlotsItemClick() {
  if (PlotsWindow == nullptr) {
    PlotsWindow = new TPlotsWindow(*RunRecord, this);
    connect(PlotsWindow, &TPlotsWindow::CursorMovedByUser, this, &TForm1::PlotsCursorMoved);
    PlotsWindow->addActions(TimeMenu->actions());
    const QRect view(FViewContainer->mapToGlobal(QPoint()), FViewContainer->size());
    const QRect place =
        TPlotsWindow::PlaceBeside(view, screen()->availableGeometry(), forms::ShownFrameMargins());
    if (!place.isNull()) PlotsWindow->setGeometry(place);
  }
  PlotsWindow->show();
  PlotsWindow->raise();
  PlotsWindow->activateWindow();
}

void TForm1::SaveImageItemClick() {
  QStringList filters;
  for (const ImageSize& size : kImageSizes) filters << QString::fromUtf8(size.filter);
  QString filter = filters.front();
  const QString suggested = QStringLiteral("melovir-%1.png")
                                .arg(QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"));
  const QString path = platform::GetSaveFileName(this, QStringLiteral("Сохранить изображение"),
                                                 suggested, filters, &filter);
  if (path.isEmpty()) return;
  const ImageSize& size = kImageSizes[std::max<qsizetype>(0, filters.indexOf(filter))];
  SaveViewImage(path, size.factor, size.captioned);
}

// The time and the run's parameters in the picture's upper left corner, on the legend's
// background, factor times as large as the screen would show them.
void TForm1::PaintCaptionOnto(QImage& image, int factor, double time) const {
  const qreal scale = factor * FView->devicePixelRatio();
  QPainter painter(&image);
  painter.scale(scale, scale);
  painter.setFont(forms::SansSerifFont(11));
  const QString text =
      QStringLiteral("t = %1\n%2").arg(platform::FloatToStrF(time), RunParametersText());
  const int margin = 8;
  const QRect bounds =
      painter.fontMetrics()
          .boundingRect(QRect(0, 0, FView->width() - 4 * margin, 1000), Qt::TextWordWrap, text)
          .translated(2 * margin, 2 * margin);
  painter.fillRect(bounds.adjusted(-margin / 2, -margin / 2, margin / 2, margin / 2),
                   view::kLegendBackground);
  painter.setPen(Qt::black);
  painter.drawText(bounds, Qt::TextWordWrap, text);
}

// The arrow legend where the view shows it, factor times as large.
void TForm1::PaintLegendOnto(QImage& image, int factor) const {
  if (!ArrowLegend->isVisible()) return;
  // Drawn first as the legend's own window draws itself, in the screen's pixel format.
  const qreal scale = factor * FView->devicePixelRatio();
  QImage legend(ArrowLegend->size() * scale, QImage::Format_RGB32);
  legend.setDevicePixelRatio(scale);
  QPainter legendPainter(&legend);
  ArrowLegend->Paint(legendPainter);
  legendPainter.end();
  legend.setDevicePixelRatio(1);
  QPainter(&image).drawImage(ArrowLegend->position() * scale, legend);
}

QImage TForm1::ViewPicture(const melovir::MotionModel& state, view::TSceneFrame frame, int factor,
                           bool captioned) const {
  // The arrows of the state's own kinematics, to its moment's scale where that is chosen.
  if (frame.Arrows.Any()) {
    frame.Arrows.Kinematics = melovir::CalcBodyKinematics(state);
    if (!frame.Arrows.WholeRunScale) {
      frame.Arrows.Scales = melovir::MomentScales(state, frame.Arrows.Kinematics);
    }
  }
  QImage image = FView->FrameImage(state, frame, factor);
  if (!image.isNull()) PaintLegendOnto(image, factor);
  if (!image.isNull() && captioned) PaintCaptionOnto(image, factor, state.CurTime);
  return image;
}

bool TForm1::SaveViewImage(const QString& path, int factor, bool captioned) {
  // The frame as the view draws it (shifted or not), factor times as many pixels.
  TakeArrowScalesIfShown();
  const QImage image = ViewPicture(Model, Frame, factor, captioned);
  const QString problem = image.isNull() ? QStringLiteral("изображение не удалось построить")
                                         : platform::SavePngFile(path, image);
  if (problem.isEmpty()) return true;
  platform::ShowMessage(
      platform::ErrorReportText(
          QStringLiteral("Не удалось сохранить изображение в файл «%1»: %2").arg(path, problem)),
      this);
  return false;
}

void TForm1::RecordAnimationItemClick() { AnimationExport().Run(); }

TAnimationExport TForm1::AnimationExport() {
  TakeArrowScalesIfShown();
  std::vector<double> recordedTimes;
  for (const melovir::KinematicsSample& sample : RunRecord->Samples()) {
    recordedTimes.push_back(sample.Time);
  }
  const auto picture = [this, frame = Frame](const melovir::MotionModel& state, int factor,
                                             bool captioned) {
    return ViewPicture(state, frame, factor, captioned);
  };
  return TAnimationExport(this, Model, std::move(recordedTimes),
                          FView->size() * FView->devicePixelRatio(), picture);
}
