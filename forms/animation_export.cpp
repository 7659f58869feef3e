// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/animation_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <utility>

#include "forms/form_fonts.h"
#include "numtext/number_text.h"
#include "platform/gif_encoder.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"
#include "platform/save_file.h"

namespace {

// Turns a typed range of moments into a GIF file. Run drives the sequence: a modal dialog collects
// the options, a save dialog gives the path, and Write plans the clip and hands it to WriteFrames,
// which pulls states one by one, has the picture callback draw each, and streams the encoded bytes
// to the file. The dialog keeps a reference to the exporter and calls its RangeProblem, Plan and
// Summary, so what is promised while typing and what is written come from the same planning code.
// Problems travel as texts, where an empty one means success, and Write shows them in a message
// box.
const QString kTitle = QStringLiteral("Записать анимацию");

// Hundredths of a second as seconds, without trailing zeros: "54,1", "0,05", "4000".
QString SecondsText(long long centiseconds) {
  // Integer division splits the value, so no rounding enters: 5410 gives 54 and 10, the fraction
  // "10" loses its zero, and the result is 54 and 1 around the separator. The padding to two
  // digits matters for small remainders: 5 gives "05", not "5", which would read as half a second.
  QString text = QString::number(centiseconds / 100);
  const long long hundredths = centiseconds % 100;
  if (hundredths == 0) return text;
  QString fraction = QStringLiteral("%1").arg(hundredths, 2, 10, QChar(u'0'));
  // One chop is enough, because a remainder of 0 has already returned and "00" cannot occur here.
  if (fraction.endsWith(u'0')) fraction.chop(1);
  return text + platform::DecimalSeparator() + fraction;
}

// "1 кадр", "2 кадра", "5 кадров", "11 кадров", "21 кадр".
QString FramesText(long long frames) {
  // The last two digits are tested before the last one, since 11 to 14 take the plural form
  // whatever they end in: 111 gives "кадров" although it ends in 1, while 121 gives "кадр".
  const long long lastTwo = frames % 100, last = frames % 10;
  const char* word = (lastTwo >= 11 && lastTwo <= 14) ? "кадров"
                     : last == 1                      ? "кадр"
                     : (last >= 2 && last <= 4)       ? "кадра"
                                                      : "кадров";
  return QStringLiteral("%1 %2").arg(frames).arg(QString::fromUtf8(word));
}

// The time left after done of all frames in elapsed milliseconds, at the same rate.
QString TimeLeftText(qint64 done, qint64 all, qint64 elapsed) {
  // Needs done above 0, which ProgressText checks before calling. With 10 of 40 frames done in
  // 5000 ms, 5000 * 30 / 10 / 1000 gives 15 seconds. Rounding up happens before the choice of
  // form, so 59.2 becomes 60 and shows as "1 мин 00 с".
  const auto seconds =
      static_cast<qint64>(std::ceil(static_cast<double>(elapsed) * static_cast<double>(all - done) /
                                    static_cast<double>(done) / 1000));
  // A very fast start can give 0 here, and the text then says 1 second, as frames still remain.
  if (seconds < 60) return QStringLiteral("%1 с").arg(std::max<qint64>(seconds, 1));
  return QStringLiteral("%1 мин %2 с").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
}

QString ProgressText(qint64 done, qint64 all, qint64 elapsed) {
  QString text = QStringLiteral("Кадр %1 из %2.").arg(done).arg(all);
  // No estimate is made before the first frame, where there is no rate to go by and the division
  // would be by zero, nor after the last, where nothing is left.
  if (done > 0 && done < all) {
    text += QStringLiteral(" Осталось около %1.").arg(TimeLeftText(done, all, elapsed));
  }
  return text;
}

// The moment typed in a field, NaN for a text that is no number.
double TimeIn(const QLineEdit* edit) {
  // The conversion error becomes NaN, so that half-typed text is an ordinary value for the
  // callers. RangeProblem refuses it along with the wrong ranges.
  try {
    return static_cast<double>(platform::StrToFloat(edit->text()));
  } catch (const numtext::ConversionError&) {
    return std::numeric_limits<double>::quiet_NaN();
  }
}

}  // namespace

// The pace is worked out from the speed once, here, so every plan this object makes uses the same
// frame delay.
TAnimationExport::TAnimationExport(QWidget* window, const melovir::MotionModel& run,
                                   std::vector<double> recordedTimes, QSize viewPixels,
                                   Picture picture, double speed)
    : window_(window),
      run_(run),
      recordedTimes_(std::move(recordedTimes)),
      viewPixels_(viewPixels),
      picture_(std::move(picture)),
      pace_(melovir::PaceAt(speed)) {}

void TAnimationExport::Run() {
  TAnimationDialog dialog(*this, run_.Duration, viewPixels_, window_);
  // The options are read after exec returns but while the dialog object still exists, because they
  // come straight from its widgets. Accepting has passed the range check in
  // TAnimationDialog::accept, so the moments are numbers by then.
  if (dialog.exec() != QDialog::Accepted) return;
  const TAnimationOptions options = dialog.Options();
  QString filter = QStringLiteral("Анимация GIF (*.gif)");
  const QString suggested = QStringLiteral("melovir-%1.gif")
                                .arg(QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"));
  const QString path = platform::ChooseSaveFileName(window_, kTitle, suggested, {filter}, &filter);
  // An empty path means that no file was chosen, and the run of the item ends without a message.
  if (!path.isEmpty()) Write(path, options);
}

melovir::ClipPlan TAnimationExport::Plan(double start, double end) const {
  return melovir::PlanClip(run_, recordedTimes_, start, end, pace_);
}

QString TAnimationExport::RangeProblem(double start, double end) const {
  // Written as a negated condition on purpose: any comparison with NaN is false, so a NaN in
  // either field lands here. The form start < 0 || start > end would let NaN through to the
  // planning.
  if (!(start >= 0 && start <= end)) {
    return QStringLiteral(
               "Начало и конец — моменты прогона, числа не меньше 0: 0 ≤ начало ≤ конец. В "
               "качестве разделителя целой и дробной части используйте \"%1\".")
        .arg(platform::DecimalSeparator());
  }
  const melovir::ClipPlan plan = Plan(start, end);
  switch (plan.Problem) {
    case melovir::ClipProblem::None:
      return {};
    case melovir::ClipProblem::NoFrames:
      return QStringLiteral(
                 "В промежутке нет ни одного шага прогона: прогон идёт от t = 0 шагами Дельта t "
                 "= %1, пока не дойдёт до Длительности %2.")
          .arg(platform::ShortestText(run_.TimeStep), platform::ShortestText(run_.Duration));
    case melovir::ClipProblem::TooManyFrames:
      return QStringLiteral(
                 "В анимации было бы %1, а их может быть не больше %2. Выберите более короткий "
                 "промежуток.")
          .arg(FramesText(plan.Frames),
               QLocale(QLocale::Russian).toString(melovir::kMostClipFrames));
    case melovir::ClipProblem::TooManySteps:
      return QStringLiteral(
          "До конца промежутка прогон сделал бы за один раз больше миллиона шагов по Дельта t. "
          "Выберите более ранний момент или больший шаг Дельта t.");
  }
  // Reached when the plan's problem has no case above; such a plan counts as usable.
  return {};
}

QString TAnimationExport::Summary(const melovir::ClipPlan& plan, int factor) const {
  const QSize size = viewPixels_ * factor;
  // The first arg call fills %1 to %3 together, and the next two take the lowest places left, %4
  // and %5, so their order matters. A view of 800 × 600 at factor 2 reads 1600 × 1200, and 30
  // frames of 10 hundredths make 300, shown as 3 seconds.
  return QStringLiteral("%1 по %2 с, всего %3 с; %4 × %5 пикселей")
      .arg(FramesText(plan.Frames), SecondsText(plan.Pace.DelayCentiseconds),
           SecondsText(plan.Frames * plan.Pace.DelayCentiseconds))
      .arg(size.width())
      .arg(size.height());
}

TAnimationExport::Outcome TAnimationExport::Write(const QString& path,
                                                  const TAnimationOptions& options) {
  // The range is checked again because Write is public and can be called with options that never
  // went through the dialog. It also guarantees a usable plan for the lines below.
  QString problem = RangeProblem(options.Start, options.End);
  if (!problem.isEmpty()) return Fail(path, problem);
  const melovir::ClipPlan plan = Plan(options.Start, options.End);
  QProgressDialog progress(ProgressText(0, plan.Frames, 0), QStringLiteral("Отмена"), 0,
                           static_cast<int>(plan.Frames), window_);
  progress.setObjectName(QStringLiteral("AnimationProgress"));
  progress.setWindowTitle(kTitle);
  progress.setFont(forms::SansSerifFont(11));
  progress.setMinimumWidth(360);
  progress.setWindowModality(Qt::WindowModal);
  // By default the progress dialog waits a few seconds before it appears; zero removes that wait.
  progress.setMinimumDuration(0);
  // Without these two settings the dialog would reset and hide itself on reaching the last frame,
  // while the end of the file is still to be written.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.show();
  bool cancelled = false;
  problem = WriteFrames(plan, options, progress, path, cancelled);
  // Tested before the problem text, because a cancelled writing also returns an empty text and
  // would otherwise pass for a written file.
  if (cancelled) return Outcome::Cancelled;
  if (problem.isEmpty()) return Outcome::Written;
  // Closed first, so that the window-modal progress dialog does not stay up beside the message
  // box.
  progress.close();
  return Fail(path, problem);
}

TAnimationExport::Outcome TAnimationExport::Fail(const QString& path, const QString& problem) {
  // Both texts go in through one arg call. With chained calls, a path containing "%2" would itself
  // be taken for a place to fill.
  platform::ShowMessage(
      platform::ErrorReportText(
          QStringLiteral("Не удалось записать анимацию в файл «%1»: %2").arg(path, problem)),
      window_);
  return Outcome::Failed;
}

QString TAnimationExport::WriteFrames(const melovir::ClipPlan& plan,
                                      const TAnimationOptions& options, QProgressDialog& progress,
                                      const QString& path, bool& cancelled) {
  platform::TSaveStream file(path);
  if (QString problem = file.Open(); !problem.isEmpty()) return problem;
  platform::TGifEncoder encoder;
  melovir::ClipFrames frames(run_, plan);
  // Reset for each writing, since the same exporter can write more than once and the count covers
  // the latest.
  inexactPixels_ = 0;
  QSize size;
  QElapsedTimer clock;
  clock.start();
  while (frames.Next()) {
    const QImage picture = picture_(frames.State(), options.Factor, options.Captioned);
    if (picture.isNull()) return QStringLiteral("кадр не удалось построить");
    // Done already counts the frame just fetched, so 1 means the first. Its picture, not the
    // planned view size, fixes the size of the GIF.
    if (frames.Done() == 1) {
      size = picture.size();
      if (!encoder.Begin(size)) return encoder.Error();
    }
    // The view can be resized between frames, as events run inside setValue below. A GIF has one
    // size for the whole animation, so the writing stops with a reason.
    if (picture.size() != size) {
      return QStringLiteral("во время записи изменился размер трёхмерного вида");
    }
    if (!encoder.AddFrame(picture, plan.Pace.DelayCentiseconds)) return encoder.Error();
    inexactPixels_ += encoder.InexactPixels();
    // The encoder's bytes are taken after every frame, so the file grows step by step rather than
    // being collected for one write at the end.
    if (QString problem = file.Write(encoder.TakeBytes()); !problem.isEmpty()) return problem;
    // Events are handled here: the window's run goes on, and «Отмена» is pressed.
    progress.setValue(static_cast<int>(frames.Done()));
    progress.setLabelText(ProgressText(frames.Done(), plan.Frames, clock.elapsed()));
    // Asked after setValue, which is where a press of the button gets delivered. Even a press
    // during the last frame counts, as the return comes before End and Commit.
    if (progress.wasCanceled()) {
      cancelled = true;
      return {};
    }
  }
  if (!encoder.End()) return encoder.Error();
  if (QString problem = file.Write(encoder.TakeBytes()); !problem.isEmpty()) return problem;
  // Reached once every frame and the encoder's ending have been written; all earlier returns leave
  // the file uncommitted.
  return file.Commit();
}

TAnimationDialog::TAnimationDialog(const TAnimationExport& clip, double duration, QSize viewPixels,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      clip_(clip) {
  setObjectName(QStringLiteral("AnimationDialog"));
  setWindowTitle(kTitle);
  setFont(forms::SansSerifFont(11));

  StartEdit = new QLineEdit(platform::ShortestText(0.0), this);
  StartEdit->setObjectName(QStringLiteral("StartEdit"));
  EndEdit = new QLineEdit(platform::ShortestText(duration), this);
  EndEdit->setObjectName(QStringLiteral("EndEdit"));
  SizeBox = new QComboBox(this);
  SizeBox->setObjectName(QStringLiteral("SizeBox"));
  // The item's data, 1 or 2, is the factor that Options and ShowSummary read back, so the wording
  // can change freely but the data must stay a valid factor.
  SizeBox->addItem(
      QStringLiteral("размер окна, %1 × %2").arg(viewPixels.width()).arg(viewPixels.height()), 1);
  SizeBox->addItem(QStringLiteral("вдвое больше, %1 × %2")
                       .arg(2 * viewPixels.width())
                       .arg(2 * viewPixels.height()),
                   2);
  CaptionBox = new QCheckBox(QStringLiteral("С временем и параметрами"), this);
  CaptionBox->setObjectName(QStringLiteral("CaptionBox"));
  SummaryLabel = new QLabel(this);
  SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
  // Room for the longest message, so that the dialog keeps its size while the text changes.
  SummaryLabel->setWordWrap(true);
  SummaryLabel->setFixedWidth(420);
  SummaryLabel->setMinimumHeight(3 * SummaryLabel->fontMetrics().lineSpacing());
  SummaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* buttons = new QDialogButtonBox(this);
  RecordButton = buttons->addButton(QStringLiteral("Записать…"), QDialogButtonBox::AcceptRole);
  CancelButton = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  RecordButton->setObjectName(QStringLiteral("RecordButton"));
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  RecordButton->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &TAnimationDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TAnimationDialog::reject);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("&Начало, t ="), StartEdit);
  fields->addRow(QStringLiteral("&Конец, t ="), EndEdit);
  fields->addRow(QStringLiteral("&Размер:"), SizeBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(CaptionBox);
  layout->addWidget(SummaryLabel);
  layout->addWidget(buttons);
  // The dialog follows its layout's size hint and cannot be resized by the user, which is why the
  // summary label above has a fixed width and a minimum height.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(StartEdit, &QLineEdit::textChanged, this, &TAnimationDialog::ShowSummary);
  connect(EndEdit, &QLineEdit::textChanged, this, &TAnimationDialog::ShowSummary);
  connect(SizeBox, &QComboBox::currentIndexChanged, this, &TAnimationDialog::ShowSummary);
  // Called once by hand after all the widgets exist, because the initial texts were set before the
  // signals were connected.
  ShowSummary();
}

TAnimationOptions TAnimationDialog::Options() const {
  return {StartTime(), EndTime(), SizeBox->currentData().toInt(), CaptionBox->isChecked()};
}

double TAnimationDialog::StartTime() const { return TimeIn(StartEdit); }
double TAnimationDialog::EndTime() const { return TimeIn(EndEdit); }

// A range that makes no clip shows why in place of the summary.
void TAnimationDialog::ShowSummary() {
  // Plan is called for the summary after RangeProblem has passed the same moments, so Summary
  // never describes an unusable clip.
  const QString problem = clip_.RangeProblem(StartTime(), EndTime());
  SummaryLabel->setText(problem.isEmpty() ? clip_.Summary(clip_.Plan(StartTime(), EndTime()),
                                                          SizeBox->currentData().toInt())
                                          : problem);
}

void TAnimationDialog::accept() {
  // Overrides the slot that the record button reaches, also through Enter as the default button.
  // Returning without the base call keeps the dialog open, and exec in Run goes on waiting.
  const QString problem = clip_.RangeProblem(StartTime(), EndTime());
  if (!problem.isEmpty()) {
    platform::ShowMessage(problem, this);
    StartEdit->setFocus(Qt::OtherFocusReason);
    return;
  }
  QDialog::accept();
}
