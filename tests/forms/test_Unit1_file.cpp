// SPDX-License-Identifier: GPL-3.0-or-later
// The "Файл" menu: a variant opened types its values into the fields as the user would, in
// any of the encodings and line ends editors write, goes to its moment and takes its title;
// a bad file changes nothing and one message names the file, the line and the reason; a
// variant saved and opened again after a restart of the window gives the same fields, moment
// and panel texts, which melovir-table prints from the same file; a failed save keeps the
// old file; the last five variants are kept between sessions; a variant dropped on the
// window opens.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "dialog_answers.h"
#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/file_control.h"
#include "forms/history_samples.h"
#include "forms/time_control.h"
#include "message_catcher.h"
#include "panel_table.h"
#include "platform/close_up_combo_box.h"
#include "platform/locale_numbers.h"
#include "platform/up_down.h"
#include "tests/save_checks.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using panel_table::PanelTexts;

const QString kCaption = QStringLiteral("Качение конуса по конусу (без проскальзывания)");

// The entry fields, in the order of the table's parameters: height, half-angle, slope,
// percent, A, B, n, duration, step.
QStringList FieldTexts(const TForm1& form) {
  QStringList texts;
  for (const QLineEdit* field : {form.Edit2, form.Edit3, form.Edit25, form.Edit1, form.Edit4,
                                 form.Edit6, form.Edit8, form.Edit10, form.Edit11}) {
    texts << field->text();
  }
  return texts;
}

// What `melovir-table --params path --format panel --at t` prints as its one row.
QStringList TablePanelTexts(const QString& path, const QString& t) {
  const std::string file = QDir::toNativeSeparators(path).toStdString(), at = t.toStdString();
  const std::vector<QStringList> rows = panel_table::TableRows({"--params", file, "--at", at});
  return rows.size() == 1 ? rows.front() : QStringList();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Utf16(const QString& text, bool bigEndian) {
  QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
  for (const QChar c : text) {
    const char high = static_cast<char>(c.unicode() >> 8), low = static_cast<char>(c.unicode());
    bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
  }
  return bytes;
}

// A drag of the file at path dropped at a point of the window, as the window system hands
// it over; whether the window took it.
bool DropFile(TForm1& form, const QString& path, QPoint at) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  data.setText(QUrl::fromLocalFile(path).toString());
  QWindow* window = form.windowHandle();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &drop);
  return drop.isAccepted();
}

}  // namespace

class TestUnit1File : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void fileMenuIsLeftmost();
  void openedValuesAreTypedAsTheShortestTexts_data();
  void openedValuesAreTypedAsTheShortestTexts();
  void problemTermsAreConvertedOnOpening();
  void encodingsAndLineEnds_data();
  void encodingsAndLineEnds();
  void momentAndTitle();
  void whatTheWindowCannotShowIsNamedOnce();
  void badFileChangesNothing_data();
  void badFileChangesNothing();
  void savedAndOpenedAfterARestart_data();
  void savedAndOpenedAfterARestart();
  void savedVariantHoldsTheModelsValues();
  void failedSaveKeepsTheOldFile();
#ifndef Q_OS_WIN
  void fileDialogsOfferVariants();
#endif
  void lastFiveVariantsKeptBetweenSessions();
  void droppedVariantOpens_data();
  void droppedVariantOpens();

 private:
  QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
  // A variant file of the given text, in a folder with a Cyrillic name.
  QString Variant(const QString& name, const QByteArray& text) {
    const QString path = Path(name);
    WriteFile(path, text);
    return path;
  }
  // A text put into a field at once, as a paste puts it.
  static void Type(QLineEdit* field, const QString& text) {
    if (field->text() != text) field->setText(text);
  }

  QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/Уроки механики-XXXXXX")};
  QTemporaryDir settings_;
  std::unique_ptr<TForm1> form_;
};

// The settings (the last variants) go to a folder of the test's own, or on Windows to the
// registry of the test's Wine prefix, emptied before each test.
void TestUnit1File::initTestCase() {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
  QVERIFY(folder_.isValid());
}

void TestUnit1File::init() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  QSettings(QSettings::NativeFormat, QSettings::UserScope, "Melovir", "melovir").clear();
  form_ = std::make_unique<TForm1>();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestUnit1File::cleanup() {
  form_.reset();
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
  }
}

// «Файл» is the leftmost menu, opened with Alt+Ф; its items and their keys.
void TestUnit1File::fileMenuIsLeftmost() {
  const QList<QAction*> bar = form_->MainMenu1->actions();
  QCOMPARE(bar.size(), 4);
  QCOMPARE(bar[0], form_->File->Menu->menuAction());
  QCOMPARE(bar[1], form_->Analysis->Menu->menuAction());
  QCOMPARE(form_->File->Menu->title(), QStringLiteral("&Файл"));
  QCOMPARE(form_->File->OpenItem->text(), QStringLiteral("Открыть вариант…"));
  QCOMPARE(form_->File->OpenItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  QCOMPARE(form_->File->SaveItem->text(), QStringLiteral("Сохранить вариант…"));
  QCOMPARE(form_->File->SaveItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  QCOMPARE(form_->File->ProblemItem->text(), QStringLiteral("Задача…"));
  // The animation is written from the «Файл» menu, as its last item.
  QCOMPARE(form_->File->Menu->actions().constLast(), form_->Analysis->RecordAnimationItem);
  QCOMPARE(form_->Analysis->RecordAnimationItem->text(), QStringLiteral("Записать анимацию…"));
  for (const QAction* recent : form_->File->RecentItems) QVERIFY(!recent->isVisible());
  form_->activateWindow();
  QTRY_COMPARE(QApplication::activeWindow(), form_.get());
  for (const QTest::KeyAction action : {QTest::Press, QTest::Release}) {
    QTest::sendKeyEvent(action, form_->windowHandle(), static_cast<Qt::Key>(u'Ф'),
                        QStringLiteral("Ф"), Qt::AltModifier);
  }
  QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
  QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("FileMenu"));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
}

void TestUnit1File::openedValuesAreTypedAsTheShortestTexts_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QStringList>("fields");  // as FieldTexts lists them
  QTest::addColumn<int>("item");            // of the point list
  QTest::addColumn<bool>("depthEnabled");
  const QStringList defaults{"30", "20", "50", "100", "1", "3", "2", "10,8", "0,02"};
  QTest::newRow("nothing given: the defaults") << QByteArray("# empty\n") << defaults << 0 << false;
  QTest::newRow("a float's shortest text, not its double's")
      << QByteArray("height = 45.1\nslope = 40.2\n")
      << QStringList{"45,1", "20", "40,2", "100", "1", "3", "2", "10,8", "0,02"} << 0 << false;
  QTest::newRow("law and time")
      << QByteArray("A = -2.5\nB = 0.125\nn = 1.5\nduration = 5\nstep = 0.01\nhalf-angle = 15\n")
      << QStringList{"30", "15", "50", "100", "-2,5", "0,125", "1,5", "5", "0,01"} << 0 << false;
  QTest::newRow("exponents") << QByteArray("A = 1e300\nB = -2.5e-10\nstep = 1e-05\n")
                             << QStringList{"30",       "20", "50",   "100",  "1e+300",
                                            "-2,5e-10", "2",  "10,8", "1e-05"}
                             << 0 << false;
  QTest::newRow("surface point at a percent")
      << QByteArray("point = surface\npercent = 37.5\nheight = 60\n")
      << QStringList{"60", "20", "50", "37,5", "1", "3", "2", "10,8", "0,02"} << 2 << true;
  QTest::newRow("base centre") << QByteArray("point = center\n") << defaults << 1 << false;
  QTest::newRow("contact point") << QByteArray("point = contact\n") << defaults << 0 << false;
}

// Every field gets the shortest text that reads back to the value stored, with the locale's
// comma; the model then holds what those texts give, the point list shows the rule's item,
// and the run has restarted.
void TestUnit1File::openedValuesAreTypedAsTheShortestTexts() {
  QFETCH(QByteArray, text);
  QFETCH(QStringList, fields);
  QFETCH(int, item);
  QFETCH(bool, depthEnabled);
  form_->Edit2->setText(QStringLiteral("12"));  // not what the variant holds
  form_->Button1->click();                      // paused: the opening restarts it
  MessageCatcher messages;
  QVERIFY(form_->File->OpenVariant(Variant(QStringLiteral("вариант.melovir"), text)));
  QCOMPARE(FieldTexts(*form_), fields);
  QCOMPARE(form_->ComboBox1->currentIndex(), item);
  QCOMPARE(form_->Edit1->isEnabled(), depthEnabled);
  QCOMPARE(form_->UpDown1->isEnabled(), depthEnabled);
  QCOMPARE(form_->RunState(), TRunState::Running);
  QCOMPARE(form_->Model.CurTime, 0.0);
  QVERIFY(messages.texts.isEmpty());
  QCOMPARE(form_->windowTitle(), kCaption);
  // The texts read back as the model's values.
  QCOMPARE(form_->Model.ConeHeight, static_cast<float>(platform::StrToFloat(fields[0])));
  QCOMPARE(form_->Model.SlopeDeg, static_cast<float>(platform::StrToFloat(fields[2])));
  QCOMPARE(form_->Model.CoefA, static_cast<double>(platform::StrToFloat(fields[4])));
  QCOMPARE(form_->Model.TimeStep, static_cast<double>(platform::StrToFloat(fields[8])));
}

// A textbook's cone (R = 10, H = 30 on a fixed cone of half-angle 30 degrees, a uniform
// precession of 2) becomes the window's half-angle atan(1/3) = 18.434948... degrees (the
// nearest float), slope 60 and A = psi' cos(beta) / sin(alpha) = 2 * 0.5 * sqrt(10).
void TestUnit1File::problemTermsAreConvertedOnOpening() {
  MessageCatcher messages;
  QVERIFY(form_->File->OpenVariant(
      Variant(QStringLiteral("задача.melovir"),
              "radius = 10\nheight = 30\nfixed-half-angle = 30\nprecession-rate = 2\n")));
  QCOMPARE(form_->Edit2->text(), QStringLiteral("30"));
  QCOMPARE(form_->Edit3->text(), QStringLiteral("18,434948"));
  QCOMPARE(form_->Edit25->text(), QStringLiteral("60"));
  const double a = static_cast<double>(platform::StrToFloat(form_->Edit4->text()));
  QVERIFY2(std::abs(a - std::sqrt(10.0)) < 1e-6, qPrintable(form_->Edit4->text()));
  QCOMPARE(form_->Edit6->text(), QStringLiteral("0"));
  QVERIFY(messages.texts.isEmpty());
}

void TestUnit1File::encodingsAndLineEnds_data() {
  QTest::addColumn<QByteArray>("bytes");
  const QString text =
      QStringLiteral("title = Вариант 3\r\nheight = 45\r\npoint = surface\r\npercent = 50\r\n");
  QTest::newRow("UTF-8, CR LF") << text.toUtf8();
  QTest::newRow("UTF-8 with its mark, LF")
      << QByteArray("\xEF\xBB\xBF") + QString(text).remove(u'\r').toUtf8();
  QTest::newRow("CR alone") << QString(text).remove(u'\n').toUtf8();
  QTest::newRow("UTF-16 little endian, CR LF") << Utf16(text, false);
  QTest::newRow("UTF-16 big endian, CR LF") << Utf16(text, true);
}

// What Windows editors and PowerShell write opens as the same variant.
void TestUnit1File::encodingsAndLineEnds() {
  QFETCH(QByteArray, bytes);
  MessageCatcher messages;
  const bool opened = form_->File->OpenVariant(Variant(QStringLiteral("вариант 3.melovir"), bytes));
  QVERIFY2(opened, qPrintable(messages.texts.join(u'\n')));
  QCOMPARE(FieldTexts(*form_),
           QStringList({"45", "20", "50", "50", "1", "3", "2", "10,8", "0,02"}));
  QCOMPARE(form_->ComboBox1->currentIndex(), 2);
  QCOMPARE(form_->windowTitle(), kCaption + QStringLiteral(" — Вариант 3"));
  QVERIFY(messages.texts.isEmpty());
}

// The moment of `at` (the first of a list) is gone to as «Перейти к моменту» goes, the run
// stopped there and the panel as melovir-table prints it; the title follows the caption and
// the saved pictures' description, and a variant without one takes it away again.
void TestUnit1File::momentAndTitle() {
  MessageCatcher messages;
  const QString path = Variant(QStringLiteral("момент.melovir"),
                               "title = Вариант 7 (1-й ряд)\npoint = center\nat = 1.25, 3\n");
  QVERIFY(form_->File->OpenVariant(path));
  QCOMPARE(form_->RunState(), TRunState::Paused);
  QCOMPARE(form_->Model.CurTime, 1.25);
  QCOMPARE(form_->Edit12->text(), QStringLiteral("1,2500"));
  QCOMPARE(PanelTexts(*form_), TablePanelTexts(path, QStringLiteral("1.25")));
  QCOMPARE(form_->windowTitle(), kCaption + QStringLiteral(" — Вариант 7 (1-й ряд)"));
  QVERIFY(
      form_->Analysis->Samples->Description().endsWith(QStringLiteral(" — Вариант 7 (1-й ряд)")));
  QCOMPARE(form_->File->Title(), QStringLiteral("Вариант 7 (1-й ряд)"));
  // The list's later moments are named as what the window does not show.
  QCOMPARE(messages.texts.size(), 1);
  QVERIFY(messages.texts[0].contains(QStringLiteral("at (строка 3)")));

  QVERIFY(
      form_->File->OpenVariant(Variant(QStringLiteral("без названия.melovir"), "height = 31\n")));
  QCOMPARE(form_->windowTitle(), kCaption);
  QVERIFY(!form_->Analysis->Samples->Description().contains(QStringLiteral("Вариант 7")));
  QCOMPARE(form_->RunState(), TRunState::Running);
}

// The table's output options and a rim point open with one message naming each, by line; a
// moment beyond the run's duration leaves the restarted run at its start and is named too.
void TestUnit1File::whatTheWindowCannotShowIsNamedOnce() {
  MessageCatcher messages;
  const QString path =
      Variant(QStringLiteral("для таблицы.melovir"),
              "height = 40\nformat = panel\ncolumns = t,v\npoint = rim\nrim-angle = 90\nat = 20\n");
  QVERIFY(form_->File->OpenVariant(path));
  QCOMPARE(form_->Edit2->text(), QStringLiteral("40"));
  QCOMPARE(form_->Model.CurTime, 0.0);
  QCOMPARE(form_->RunState(), TRunState::Running);
  QCOMPARE(messages.texts.size(), 1);
  const QString& text = messages.texts[0];
  for (const char* named : {"format (строка 2)", "columns (строка 3)", "point = rim (строка 4)",
                            "at = 20", "0 ≤ t ≤ 10,8"}) {
    QVERIFY2(text.contains(QString::fromUtf8(named)), qPrintable(named + (": " + text)));
  }
  QVERIFY(text.contains(QDir::toNativeSeparators(path)));
}

void TestUnit1File::badFileChangesNothing_data() {
  QTest::addColumn<QString>("kind");  // how the file is made
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("line");  // named in the message, 0 for none
  QTest::addColumn<QString>("reason");
  QTest::newRow("unknown name") << "text" << QByteArray("height = 40\ncolour = red\n") << 2
                                << "неизвестное имя 'colour'";
  QTest::newRow("bad number") << "text" << QByteArray("A = 1\n\nheight = 4O\n") << 3
                              << "'4O' — не число";
  QTest::newRow("beyond the type's range")
      << "text" << QByteArray("height = 1e39\n") << 1 << "вне диапазона";
  QTest::newRow("two ways of one value")
      << "text" << QByteArray("radius = 10\nhalf-angle = 20\n") << 2 << "оставьте одно из них";
  QTest::newRow("bytes that are not UTF-8")
      << "text" << QByteArray("title = \xC0\xC1\n") << 1 << "не UTF-8";
  QTest::newRow("over 1 MiB") << "text" << QByteArray("# a comment of a line\n").repeated(50000)
                              << 0 << "больше 1 МиБ";
  QTest::newRow("a folder") << "folder" << QByteArray() << 0 << "это папка";
  QTest::newRow("no such file") << "missing" << QByteArray() << 0 << "";
#ifndef Q_OS_WIN
  QTest::newRow("a FIFO") << "fifo" << QByteArray() << 0 << "не обычный файл";
  if (geteuid() != 0) {
    QTest::newRow("not readable") << "unreadable" << QByteArray("height = 1\n") << 0 << "";
  }
#endif
}

// The fields, the model, the run's moment and state and the caption stay as they were; one
// message names the file, its line and why.
void TestUnit1File::badFileChangesNothing() {
  QFETCH(QString, kind);
  QFETCH(QByteArray, text);
  QFETCH(int, line);
  QFETCH(QString, reason);
  QVERIFY(form_->File->OpenVariant(
      Variant(QStringLiteral("хороший.melovir"), "title = Урок\nheight = 45\nat = 0.5\n")));
  const QString path =
      Path(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".melovir"));
  if (kind == u"text" || kind == u"unreadable") WriteFile(path, text);
  if (kind == u"folder") QVERIFY(QDir().mkdir(path));
#ifndef Q_OS_WIN
  if (kind == u"fifo") QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  if (kind == u"unreadable") QVERIFY(QFile::setPermissions(path, {}));
#endif
  const QStringList fields = FieldTexts(*form_), panel = PanelTexts(*form_);
  const melovir::MotionParameters parameters = form_->Model;
  const double time = form_->Model.CurTime;
  MessageCatcher messages;
  QVERIFY(!form_->File->OpenVariant(path));
  QCOMPARE(FieldTexts(*form_), fields);
  QCOMPARE(PanelTexts(*form_), panel);
  QVERIFY(static_cast<const melovir::MotionParameters&>(form_->Model) == parameters);
  QCOMPARE(form_->Model.CurTime, time);
  QCOMPARE(form_->RunState(), TRunState::Paused);
  QCOMPARE(form_->windowTitle(), kCaption + QStringLiteral(" — Урок"));
  QCOMPARE(messages.texts.size(), 1);
  const QString& message = messages.texts[0];
  const QString named = QDir::toNativeSeparators(path) +
                        (line > 0 ? QStringLiteral(":%1: ").arg(line) : QStringLiteral(": "));
  QVERIFY2(message.contains(named), qPrintable(message));
  QVERIFY2(message.contains(reason), qPrintable(message));
}

void TestUnit1File::savedAndOpenedAfterARestart_data() {
  QTest::addColumn<QStringList>("fields");  // typed, as FieldTexts lists them
  QTest::addColumn<int>("item");
  QTest::addColumn<double>("moment");  // gone to; 0: two steps of the run, as F8 makes them
  QTest::newRow("defaults, two steps")
      << QStringList{"30", "20", "50", "100", "1", "3", "2", "10,8", "0,02"} << 0 << 0.0;
  QTest::newRow("surface point between two steps")
      << QStringList{"45,1", "17,5", "40", "33,3", "0,5", "-2", "1,5", "6", "0,001"} << 2 << 1.2345;
  QTest::newRow("base centre, exponents")
      << QStringList{"3e-05", "-15", "89,5", "100", "1e+20", "0", "3", "1", "0,25"} << 1 << 0.75;
}

// The window's variant saved, a new main window (the program started again) opening it:
// the same fields, point, moment and panel, and melovir-table prints that panel from the
// same file.
void TestUnit1File::savedAndOpenedAfterARestart() {
  QFETCH(QStringList, fields);
  QFETCH(int, item);
  QFETCH(double, moment);
  QLineEdit* const edits[] = {form_->Edit2, form_->Edit3, form_->Edit25, form_->Edit1, form_->Edit4,
                              form_->Edit6, form_->Edit8, form_->Edit10, form_->Edit11};
  MessageCatcher messages;
  for (int k = 0; k < fields.size(); ++k) Type(edits[k], fields[k]);
  // Chosen last: a new height puts the point on the surface whatever the list shows.
  form_->ComboBox1->setCurrentIndex(item);
  form_->ComboBox1Change();
  if (moment > 0) {
    QVERIFY(form_->Time->MoveToTime(moment));
  } else {
    form_->Time->StepForwardItem->trigger();
    form_->Time->StepForwardItem->trigger();
  }
  const QStringList panel = PanelTexts(*form_);
  const melovir::MotionParameters parameters = form_->Model;
  const QString path = Path(QStringLiteral("сохранённый"));
  QVERIFY(form_->File->SaveVariant(path));
  QVERIFY(messages.texts.isEmpty());

  form_ = std::make_unique<TForm1>();
  form_->show();
  QVERIFY(form_->File->OpenVariant(path));
  QVERIFY(messages.texts.isEmpty());
  QCOMPARE(FieldTexts(*form_), fields);
  QCOMPARE(form_->ComboBox1->currentIndex(), item);
  QVERIFY(static_cast<const melovir::MotionParameters&>(form_->Model) == parameters);
  QCOMPARE(PanelTexts(*form_), panel);
  QCOMPARE(form_->RunState(), TRunState::Paused);
  const QString at = QString::number(form_->Model.CurTime, 'g', 17);
  QCOMPARE(TablePanelTexts(path, at), panel);
}

// What is saved is what the model holds, whatever the fields show (after «Значения по
// умолчанию» they keep what was typed), and a finished run saves no moment.
void TestUnit1File::savedVariantHoldsTheModelsValues() {
  Type(form_->Edit2, QStringLiteral("45"));
  Type(form_->Edit10, QStringLiteral("0,04"));
  form_->Button3->click();
  QVERIFY(form_->Time->MoveToTime(form_->Model.Duration));
  QVERIFY(form_->History.Finished());
  const QString path = Path(QStringLiteral("по умолчанию.melovir"));
  QVERIFY(form_->File->SaveVariant(path));
  const QString saved = QString::fromUtf8(test_platform::FileBytes(path));
  QVERIFY2(saved.contains(QStringLiteral("height = 30\n")), qPrintable(saved));
  QVERIFY2(saved.contains(QStringLiteral("duration = 10.8\n")), qPrintable(saved));
  QVERIFY2(!saved.contains(QStringLiteral("at =")), qPrintable(saved));
}

// A save that cannot be made says why and leaves the file there as it was, and no other.
void TestUnit1File::failedSaveKeepsTheOldFile() {
  MessageCatcher messages;
  const QString missing = Path(QStringLiteral("нет такой папки/вариант.melovir"));
  QVERIFY(!form_->File->SaveVariant(missing));
  QCOMPARE(messages.texts.size(), 1);
  QVERIFY2(messages.texts[0].startsWith(QStringLiteral("Не удалось сохранить вариант в файл «") +
                                        QDir::toNativeSeparators(missing) + u'»'),
           qPrintable(messages.texts[0]));
  QVERIFY(!QFileInfo::exists(missing));
#ifdef Q_OS_LINUX
  const QString path = Path(QStringLiteral("старый.melovir"));
  const QByteArray old = QByteArray("# the old variant\n").repeated(8);
  WriteFile(path, old);
  const QStringList before = test_platform::FolderEntries(folder_.path());
  {
    test_platform::FileSizeLimit limit(64);
    QVERIFY(limit.IsSet());
    QVERIFY(!form_->File->SaveVariant(path));
  }
  QCOMPARE(test_platform::FileBytes(path), old);
  QCOMPARE(test_platform::FolderEntries(folder_.path()), before);
  QCOMPARE(messages.texts.size(), 2);
  QVERIFY2(messages.texts[1].contains(QStringLiteral("Файл слишком велик")),
           qPrintable(messages.texts[1]));
#endif
}

#ifndef Q_OS_WIN
// The save dialog offers the variants' type and adds its extension to a name without one; the
// open dialog then starts in that file's folder and opens the file chosen there. Not on
// Windows, whose file dialogs are the system's own windows, which no test can read.
void TestUnit1File::fileDialogsOfferVariants() {
  const QString typed = Path(QStringLiteral("урок 5"));
  test_window::SeenDialog saving, opening;
  test_window::AnswerFileDialog(saving, [&](QFileDialog* dialog) {
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Варианты (*.melovir)")});
    dialog->selectFile(typed);
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog makes it protected
  });
  Type(form_->Edit2, QStringLiteral("44"));
  form_->File->SaveItem->trigger();
  QVERIFY(QFileInfo::exists(typed + QStringLiteral(".melovir")));
  Type(form_->Edit2, QStringLiteral("30"));
  test_window::AnswerFileDialog(opening, [&](QFileDialog* dialog) {
    dialog->selectFile(typed + QStringLiteral(".melovir"));
    static_cast<QDialog*>(dialog)->accept();
  });
  form_->File->OpenItem->trigger();
  QCOMPARE(opening.folder, QFileInfo(typed).absolutePath());
  QCOMPARE(form_->Edit2->text(), QStringLiteral("44"));
}
#endif

// The last five opened or saved, newest first, in the menu of the next session too; an item
// opens its file, and one whose file has gone is taken out when it fails to open.
void TestUnit1File::lastFiveVariantsKeptBetweenSessions() {
  QStringList paths;
  for (int k = 1; k <= 6; ++k) {
    paths << Variant(QStringLiteral("вариант %1.melovir").arg(k),
                     QStringLiteral("height = %1\n").arg(30 + k).toUtf8());
    QVERIFY(form_->File->OpenVariant(paths.back()));
  }
  QVERIFY(form_->File->SaveVariant(paths[2]));  // saved again: first once more
  form_ = std::make_unique<TForm1>();
  form_->show();
  form_->File->ShowRecentItems();
  const QList<QAction*>& items = form_->File->RecentItems;
  QCOMPARE(items.size(), 5);
  const int expected[] = {2, 5, 4, 3, 1};
  for (int k = 0; k < 5; ++k) {
    QVERIFY(items[k]->isVisible());
    QCOMPARE(items[k]->data().toString(), QFileInfo(paths[expected[k]]).absoluteFilePath());
    QVERIFY2(items[k]->text().startsWith(
                 QStringLiteral("&%1 вариант %2.melovir — ").arg(k + 1).arg(expected[k] + 1)),
             qPrintable(items[k]->text()));
  }
  items[3]->trigger();
  QCOMPARE(form_->Edit2->text(), QStringLiteral("34"));
  form_->File->ShowRecentItems();
  QCOMPARE(items[0]->data().toString(), QFileInfo(paths[3]).absoluteFilePath());

  MessageCatcher messages;
  QVERIFY(QFile::remove(paths[5]));
  items[2]->trigger();  // "вариант 6", gone
  QCOMPARE(messages.texts.size(), 1);
  form_->File->ShowRecentItems();
  int shown = 0;
  for (const QAction* item : items) {
    if (!item->isVisible()) continue;
    ++shown;
    QVERIFY(item->data().toString() != QFileInfo(paths[5]).absoluteFilePath());
  }
  QCOMPARE(shown, 4);
}

void TestUnit1File::droppedVariantOpens_data() {
  QTest::addColumn<QString>("over");  // the control the drop lands on, by object name
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("opens");
  QTest::newRow("over the 3D view") << "FViewContainer"
                                    << "брошенный.melovir" << true;
  QTest::newRow("over an entry field") << "Edit2"
                                       << "брошенный.MELOVIR" << true;
  QTest::newRow("over a label") << "Label10"
                                << "брошенный.melovir" << true;
  QTest::newRow("not a variant") << "FViewContainer"
                                 << "брошенный.txt" << false;
}

// A .melovir file dropped anywhere on the window opens once the drop is over; the fields
// take no text from it.
void TestUnit1File::droppedVariantOpens() {
  QFETCH(QString, over);
  QFETCH(QString, name);
  QFETCH(bool, opens);
  const QString path = Variant(name, "title = Брошенный\nheight = 42\n");
  const auto* control = form_->findChild<QWidget*>(over);
  QVERIFY(control != nullptr);
  const QPoint at = control->mapTo(form_.get(), control->rect().center());
  QCOMPARE(DropFile(*form_, path, at), opens);
  if (!opens) {
    QCoreApplication::processEvents();
    QCOMPARE(form_->windowTitle(), kCaption);
    return;
  }
  QTRY_COMPARE(form_->windowTitle(), kCaption + QStringLiteral(" — Брошенный"));
  QCOMPARE(form_->Edit2->text(), QStringLiteral("42"));
}

QTEST_MAIN(TestUnit1File)
#include "test_Unit1_file.moc"
