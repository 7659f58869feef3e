// SPDX-License-Identifier: GPL-3.0-or-later
// «Записать анимацию…»: the default run's clip read back with Qt's own GIF reader (apart from
// giflib; tests/forms/test_animation_frames.sh reads it with ImageMagick): its frames against
// the pictures «Сохранить изображение…» saves of the same steps, its delays; the run in the
// window going on as it was; «Отмена» and a failed write leaving no file and an old one as it
// was; the dialog's defaults, summary and messages; the item's save dialog.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/animation_export.h"
#include "message_catcher.h"
#include "platform/locale_numbers.h"
#include "platform/save_file.h"
#include "tests/save_checks.h"
#include "view/scene_view.h"

namespace {

constexpr int kDefaultSteps = 541;

// The frames of a GIF file as a decoder shows them, with their delays in milliseconds.
struct Decoded {
  std::vector<QImage> images;
  std::vector<int> delays;
};

Decoded Decode(const QString& path) {
  QImageReader reader(path, "gif");
  Decoded decoded;
  for (QImage image; reader.read(&image);) {
    decoded.images.push_back(image.convertToFormat(QImage::Format_RGB32));
    decoded.delays.push_back(reader.nextImageDelay());
  }
  return decoded;
}

// Pixels where the two pictures differ, and the largest difference of a channel there.
struct Difference {
  int pixels = 0;
  int largest = 0;
};

Difference DifferenceOf(const QImage& a, const QImage& b) {
  Difference difference;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if ((p & RGB_MASK) == (q & RGB_MASK)) continue;
      ++difference.pixels;
      difference.largest =
          std::max({difference.largest, std::abs(qRed(p) - qRed(q)),
                    std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    }
  }
  return difference;
}

// Pixels that are neither white nor black: what the scene draws.
int DrawnPixels(const QImage& image) {
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y) & RGB_MASK;
      drawn += p != 0xffffff && p != 0;
    }
  }
  return drawn;
}

// Once a top-level window of type T is shown (named name, unless name is null): act(window).
template <typename T>
void WhenShown(const char* name, std::function<void(T*)> act) {
  QTimer::singleShot(10, [name, act] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<T*>(widget);
      if (window != nullptr && window->isVisible() &&
          (name == nullptr || window->objectName() == QLatin1String(name))) {
        return act(window);
      }
    }
    WhenShown<T>(name, act);
  });
}

// A folder holding a clip.gif of a few bytes, which a write given up must leave as it is.
struct FolderWithAnOlderClip {
  FolderWithAnOlderClip() { QVERIFY(platform::SaveFileContents(path, kOlderClip).isEmpty()); }
  bool LeftAsItWas() const {
    return test_platform::FileBytes(path) == kOlderClip &&
           test_platform::FolderEntries(folder.path()) == QStringList{u"clip.gif"_qs};
  }

  static constexpr char kOlderClip[] = "an older clip";
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("clip.gif"));
};

QString WithSeparator(const char* number) {
  return QString::fromLatin1(number).replace(u'.', platform::DecimalSeparator());
}

}  // namespace

class TestAnimationExport : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void framesAreTheSavedPictures_data();
  void framesAreTheSavedPictures();
  void speedScalesTheDelays_data();
  void speedScalesTheDelays();
  void itemPlaysAtTheSpeedChosen();
  void runInTheWindowGoesOn();
  void cancelWritesNothing();
  void failureNamesItsReason();
#ifdef Q_OS_LINUX
  void failurePartWayKeepsTheOldFile();
#endif
  void dialogDefaultsAndSummary();
  void dialogRefusesARangeWithoutAClip_data();
  void dialogRefusesARangeWithoutAClip();
#ifndef Q_OS_WIN
  void itemWritesTheFileChosen();
#endif

 private:
  // The run restarted and stopped, then stepped on to step.
  void StepsOfTheRun(int steps);
  TAnimationExport::Outcome WriteWholeRun(const QString& path, int factor = 1,
                                          bool captioned = false);
};

void TestAnimationExport::initTestCase() {
  Form1 = new TForm1;
  Form1->show();
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void TestAnimationExport::cleanupTestCase() { delete Form1; }

void TestAnimationExport::StepsOfTheRun(int steps) {
  Form1->Button2Click();
  Form1->Button1Click();
  for (int k = 0; k < steps; ++k) Form1->Timer1Timer();
}

TAnimationExport::Outcome TestAnimationExport::WriteWholeRun(const QString& path, int factor,
                                                             bool captioned) {
  return Form1->Analysis->AnimationExport().Write(path,
                                                  {0, Form1->Model.Duration, factor, captioned});
}

void TestAnimationExport::framesAreTheSavedPictures_data() {
  QTest::addColumn<int>("factor");
  QTest::addColumn<bool>("captioned");
  QTest::addColumn<bool>("arrows");
  // The step from which the frames are exact at the latest: a frame whose changes have more
  // colours than a GIF frame holds shows some pixels in near colours, which the next frames
  // mend (how many colours smoothed text has depends on the system's fonts).
  QTest::addColumn<int>("exactFrom");
  QTest::newRow("view-size") << 1 << false << false << 1;
  // The caption's smoothed text gives the first frame more than 256 colours.
  QTest::newRow("twice-captioned") << 2 << true << false << 271;
  // The arrows' shaded heads and labels give every frame more.
  QTest::newRow("arrows") << 1 << false << true << kDefaultSteps + 1;
}

// Frames 1, 271 and 541 of the whole run against the pictures saved at those steps: equal to
// the pixel, or where a frame has too many colours, a few pixels in shades a little apart.
void TestAnimationExport::framesAreTheSavedPictures() {
  QFETCH(int, factor);
  QFETCH(bool, captioned);
  QFETCH(bool, arrows);
  QFETCH(int, exactFrom);
  const QList<QAction*> arrowItems{Form1->Analysis->PointVectorsItem,
                                   Form1->Analysis->InstantAxisItem};
  if (arrows) {
    for (QAction* item : arrowItems) item->trigger();
  }
  QTemporaryDir folder;
  const std::vector<int> steps{1, 271, kDefaultSteps};
  const auto saved = [&](int step) { return folder.filePath(QStringLiteral("%1.png").arg(step)); };
  StepsOfTheRun(0);
  for (int step = 1; step <= kDefaultSteps; ++step) {
    Form1->Timer1Timer();
    if (std::find(steps.begin(), steps.end(), step) != steps.end()) {
      QVERIFY(Form1->Analysis->SaveViewImage(saved(step), factor, captioned));
    }
  }
  const QString clip = folder.filePath(QStringLiteral("clip.gif"));
  TAnimationExport animation = Form1->Analysis->AnimationExport();
  const auto outcome = animation.Write(clip, {0, Form1->Model.Duration, factor, captioned});
  if (arrows) {
    for (QAction* item : arrowItems) item->trigger();
  }
  QCOMPARE(outcome, TAnimationExport::Outcome::Written);

  const Decoded decoded = Decode(clip);
  QCOMPARE(decoded.images.size(), std::size_t{kDefaultSteps});
  QCOMPARE(decoded.delays, std::vector<int>(kDefaultSteps, 100));
  if (exactFrom == 1) QCOMPARE(animation.InexactPixels(), 0);
  for (int step : steps) {
    const QImage& frame = decoded.images[static_cast<std::size_t>(step - 1)];
    QCOMPARE(frame.size(), Form1->FView->size() * Form1->FView->devicePixelRatio() * factor);
    QVERIFY(DrawnPixels(frame) > 1000);
    const Difference difference =
        DifferenceOf(frame, QImage(saved(step)).convertToFormat(QImage::Format_RGB32));
    const QByteArray where = "step " + QByteArray::number(step);
    if (step >= exactFrom) {
      QVERIFY2(difference.pixels == 0, where);
    } else {
      QVERIFY2(difference.pixels < frame.width() * frame.height() / 200, where);
      QVERIFY2(difference.largest <= 8, where);
    }
  }
}

// The speed scales each frame's time; a time a GIF cannot hold (25 ms) takes two steps.
void TestAnimationExport::speedScalesTheDelays_data() {
  QTest::addColumn<double>("speed");
  QTest::addColumn<int>("frames");
  QTest::addColumn<int>("delay");  // milliseconds
  QTest::newRow("half") << 0.5 << kDefaultSteps << 200;
  QTest::newRow("four-times-in-pairs") << 4.0 << 271 << 50;
}

void TestAnimationExport::speedScalesTheDelays() {
  QFETCH(double, speed);
  QFETCH(int, frames);
  QFETCH(int, delay);
  StepsOfTheRun(0);
  QTemporaryDir folder;
  const QString clip = folder.filePath(QStringLiteral("clip.gif"));
  const auto picture = [](const melovir::MotionModel& state, int factor, bool captioned) {
    return Form1->Analysis->ViewPicture(state, Form1->Frame, factor, captioned);
  };
  TAnimationExport animation(Form1, Form1->Model, {}, QSize(), picture, speed);
  QCOMPARE(animation.Write(clip, {0, Form1->Model.Duration, 1, false}),
           TAnimationExport::Outcome::Written);
  const Decoded decoded = Decode(clip);
  QCOMPARE(decoded.images.size(), std::size_t(frames));
  QCOMPARE(decoded.delays, std::vector<int>(std::size_t(frames), delay));
}

// «Скорость» ×4 plays the clip four times as fast: every second step for 50 ms, the whole run
// in 13.55 s instead of 54.1 s; ×1 again, every step for 100 ms.
void TestAnimationExport::itemPlaysAtTheSpeedChosen() {
  StepsOfTheRun(0);
  QAction* fourfold = Form1->findChild<QAction*>(u"SpeedFourfoldItem"_qs);
  QAction* own = Form1->findChild<QAction*>(u"SpeedNormalItem"_qs);
  QVERIFY(fourfold != nullptr && own != nullptr);
  fourfold->trigger();
  const melovir::ClipPlan fast = Form1->Analysis->AnimationExport().Plan(0, Form1->Model.Duration);
  own->trigger();
  const melovir::ClipPlan plain = Form1->Analysis->AnimationExport().Plan(0, Form1->Model.Duration);
  QCOMPARE(fast.Frames, 271);
  QCOMPARE(fast.Pace, (melovir::ClipPace{2, 5}));
  QCOMPARE(plain.Frames, kDefaultSteps);
  QCOMPARE(plain.Pace, (melovir::ClipPace{1, 10}));
}

// The clip is the run as it stood when the export began, while the run in the window goes on
// (ticks come between its frames); a stopped run stays exactly where it was.
void TestAnimationExport::runInTheWindowGoesOn() {
  StepsOfTheRun(100);
  const melovir::MotionModel before = Form1->Model;
  QTemporaryDir folder;
  QCOMPARE(WriteWholeRun(folder.filePath(QStringLiteral("stopped.gif"))),
           TAnimationExport::Outcome::Written);
  QCOMPARE(Form1->Model.Trajectory.Entries, before.Trajectory.Entries);
  QCOMPARE(Form1->Model.CurTime, before.CurTime);
  QCOMPARE(Form1->Model.VelModule, before.VelModule);
  QCOMPARE(Form1->Model.AccModule, before.AccModule);
  QVERIFY(!Form1->Timer1->isActive());

  Form1->Button1Click();  // going on from step 100
  const double started = Form1->Model.CurTime;
  bool ticked = false;
  const auto picture = [&](const melovir::MotionModel& state, int factor, bool captioned) {
    // The first frame waits for a tick of the window's run.
    if (!ticked) ticked = QTest::qWaitFor([&] { return Form1->Model.CurTime > started; });
    return Form1->Analysis->ViewPicture(state, Form1->Frame, factor, captioned);
  };
  const QString clip = folder.filePath(QStringLiteral("running.gif"));
  TAnimationExport animation(Form1, Form1->Model, {}, QSize(), picture);
  QCOMPARE(animation.Write(clip, {0, 0.99, 1, false}), TAnimationExport::Outcome::Written);
  QVERIFY(ticked);
  QVERIFY(Form1->Timer1->isActive());
  QCOMPARE(Decode(clip).images.size(), 50u);  // steps 1 to 50, t = 0.02 to 1.00
  Form1->Button1Click();
}

// «Отмена» while the frames are written: no file, and the one of that name as it was.
void TestAnimationExport::cancelWritesNothing() {
  StepsOfTheRun(0);
  const FolderWithAnOlderClip folder;
  MessageCatcher catcher;
  int framesAtCancel = 0;
  WhenShown<QProgressDialog>("AnimationProgress", [&](QProgressDialog* progress) {
    auto* poll = new QTimer(progress);
    connect(poll, &QTimer::timeout, progress, [progress, &framesAtCancel] {
      if (progress->value() < 3) return;
      framesAtCancel = progress->value();
      progress->cancel();
    });
    poll->start(0);
  });
  QCOMPARE(WriteWholeRun(folder.path, 2, true), TAnimationExport::Outcome::Cancelled);
  QVERIFY(framesAtCancel >= 3 && framesAtCancel < kDefaultSteps);
  QVERIFY(folder.LeftAsItWas());
  QVERIFY(catcher.texts.isEmpty());
}

void TestAnimationExport::failureNamesItsReason() {
  StepsOfTheRun(0);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("missing/clip.gif"));
  MessageCatcher catcher;
  QCOMPARE(WriteWholeRun(path), TAnimationExport::Outcome::Failed);
  QCOMPARE(catcher.texts,
           QStringList{QStringLiteral("Не удалось записать анимацию в файл «%1»: Нет такого "
                                      "файла или каталога.")
                           .arg(path)});
  QVERIFY(!QFile::exists(path));
}

#ifdef Q_OS_LINUX
// A write that fails part-way (no file may grow past 64 KiB; the clip is about 1 MB) leaves the
// file it was to replace byte for byte, and no other. Linux only: a Windows process has no file
// size limit to make a write fail part-way.
void TestAnimationExport::failurePartWayKeepsTheOldFile() {
  StepsOfTheRun(0);
  const FolderWithAnOlderClip folder;
  MessageCatcher catcher;
  {
    test_platform::FileSizeLimit limit(64 * 1024);
    QVERIFY(limit.IsSet());
    QCOMPARE(WriteWholeRun(folder.path), TAnimationExport::Outcome::Failed);
  }
  QVERIFY(folder.LeftAsItWas());
  QCOMPARE(
      catcher.texts,
      QStringList{QStringLiteral("Не удалось записать анимацию в файл «%1»: Файл слишком велик.")
                      .arg(folder.path)});
}
#endif

// The whole run at the view's size, as the summary says while the moments and size change.
void TestAnimationExport::dialogDefaultsAndSummary() {
  StepsOfTheRun(0);
  const TAnimationExport animation = Form1->Analysis->AnimationExport();
  const QSize view = Form1->FView->size() * Form1->FView->devicePixelRatio();
  TAnimationDialog dialog(animation, Form1->Model.Duration, view, Form1);
  QCOMPARE(dialog.StartEdit->text(), u"0"_qs);
  QCOMPARE(dialog.EndEdit->text(), WithSeparator("10.8"));
  QCOMPARE(dialog.SizeBox->count(), 2);
  QCOMPARE(dialog.SizeBox->currentText(),
           QStringLiteral("размер окна, %1 × %2").arg(view.width()).arg(view.height()));
  QVERIFY(!dialog.CaptionBox->isChecked());
  QCOMPARE(dialog.SummaryLabel->text(),
           QStringLiteral("541 кадр по %1 с, всего %2 с; %3 × %4 пикселей")
               .arg(WithSeparator("0.1"), WithSeparator("54.1"))
               .arg(view.width())
               .arg(view.height()));

  // Steps 250 (t = 5.00) to 275 (5.50), twice as large, with the caption.
  dialog.StartEdit->setText(WithSeparator("4.99"));
  dialog.EndEdit->setText(WithSeparator("5.49"));
  dialog.SizeBox->setCurrentIndex(1);
  dialog.CaptionBox->setChecked(true);
  QCOMPARE(dialog.SummaryLabel->text(),
           QStringLiteral("26 кадров по %1 с, всего %2 с; %3 × %4 пикселей")
               .arg(WithSeparator("0.1"), WithSeparator("2.6"))
               .arg(2 * view.width())
               .arg(2 * view.height()));
  const TAnimationOptions options = dialog.Options();
  QCOMPARE(options.Start, 4.99);
  QCOMPARE(options.End, 5.49);
  QCOMPARE(options.Factor, 2);
  QVERIFY(options.Captioned);
}

void TestAnimationExport::dialogRefusesARangeWithoutAClip_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("end");
  QTest::addColumn<double>("duration");
  QTest::addColumn<QString>("message");
  const QString moments =
      QStringLiteral(
          "Начало и конец — моменты прогона, числа не меньше 0: 0 ≤ начало ≤ конец. В качестве "
          "разделителя целой и дробной части используйте \"%1\".")
          .arg(platform::DecimalSeparator());
  QTest::newRow("end-before-start") << u"5"_qs << u"4"_qs << 10.8 << moments;
  QTest::newRow("no-number") << u"x"_qs << u"4"_qs << 10.8 << moments;
  QTest::newRow("negative-start") << u"-1"_qs << u"4"_qs << 10.8 << moments;
  QTest::newRow("after-the-run")
      << u"11"_qs << u"12"_qs << 10.8
      << QStringLiteral(
             "В промежутке нет ни одного шага прогона: прогон идёт от t = 0 шагами Дельта t = "
             "%1, пока не дойдёт до Длительности %2.")
             .arg(WithSeparator("0.02"), WithSeparator("10.8"));
  // Steps 1 to 15001 (t = 300.02).
  QTest::newRow("too-many-frames")
      << u"0"_qs << u"300.01"_qs << 1000.0
      << QStringLiteral(
             "В анимации было бы 15001 кадр, а их может быть не больше 10\u00a0000. Выберите "
             "более короткий промежуток.");
}

// «Записать…» keeps the dialog open with a message until the moments make a clip, whose
// summary stands in for the message meanwhile.
void TestAnimationExport::dialogRefusesARangeWithoutAClip() {
  QFETCH(QString, start);
  QFETCH(QString, end);
  QFETCH(double, duration);
  QFETCH(QString, message);
  StepsOfTheRun(0);
  Form1->Model.Duration = duration;
  const TAnimationExport animation = Form1->Analysis->AnimationExport();
  TAnimationDialog dialog(animation, duration, QSize(100, 100), Form1);
  dialog.show();
  dialog.StartEdit->setText(start.replace(u'.', platform::DecimalSeparator()));
  dialog.EndEdit->setText(QString(end).replace(u'.', platform::DecimalSeparator()));
  MessageCatcher catcher;
  dialog.RecordButton->click();
  QTRY_COMPARE(catcher.texts, QStringList{message});
  Form1->Model.Duration = 10.8;
  QVERIFY(dialog.isVisible());
  QCOMPARE(dialog.SummaryLabel->text(), message);
}

#ifndef Q_OS_WIN
// The item asks for the moments, then for a file in the user's pictures folder, and writes
// the clip there with .gif added to a name without one. Not on Windows, whose save dialog is
// the system's own window, not a Qt widget that a test can answer.
void TestAnimationExport::itemWritesTheFileChosen() {
  const test_platform::TestHome home;
  const QString pictures = home.Path(u"Pictures"_qs);
  QVERIFY(QDir().mkpath(pictures));
  StepsOfTheRun(0);
  WhenShown<TAnimationDialog>("AnimationDialog", [](TAnimationDialog* dialog) {
    dialog->EndEdit->setText(WithSeparator("0.99"));
    dialog->RecordButton->click();
  });
  QString folderShown;
  WhenShown<QFileDialog>(nullptr, [&](QFileDialog* dialog) {
    folderShown = dialog->directory().absolutePath();
    dialog->selectFile(QDir(pictures).filePath(u"урок"_qs));
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog makes it protected
  });
  Form1->Analysis->RecordAnimationItem->trigger();
  QCOMPARE(folderShown, pictures);
  const Decoded decoded = Decode(QDir(pictures).filePath(u"урок.gif"_qs));
  QCOMPARE(decoded.images.size(), 50u);
}
#endif

QTEST_MAIN(TestAnimationExport)
#include "test_animation_export.moc"
