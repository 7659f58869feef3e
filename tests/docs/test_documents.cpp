// SPDX-License-Identifier: GPL-3.0-or-later
// The two documents the program shows: real RTF in 7-bit text, and texts that use the
// program's own captions, keys and formulas as the program shows them, with real subscripts
// and superscripts only in the help's sections on the added menus.
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/rtf_reader.h"

namespace {

// The folder comes from MELOVIR_DOCS_DIR, which has to be a string literal because it is joined to
// "/" at compile time. A file that cannot be opened gives an empty array, the same as an empty
// file, so a caller has to check the contents to notice it.
QByteArray ReadDocument(const QString& name) {
  QFile file(QStringLiteral(MELOVIR_DOCS_DIR "/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of document with subscripts as "_{...}" and superscripts as "^{...}"; paragraph
// breaks and non-breaking spaces read as plain spaces.
QString MarkedText(const QTextDocument& document) {
  QString text;
  // A fragment is a run of characters with one format, so a subscript becomes a piece of its own:
  // "a", then a lowered "τ", then " = v" reads as "a_{τ} = v". A change of font or colour inside
  // one subscript would split it into two marks, "_{x}_{y}", and a text expecting "_{xy}" would
  // not be found.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QString piece = fragment.fragment().text();
      switch (fragment.fragment().charFormat().verticalAlignment()) {
        case QTextCharFormat::AlignSubScript:
          text += "_{" + piece + '}';
          break;
        case QTextCharFormat::AlignSuperScript:
          text += "^{" + piece + '}';
          break;
        default:
          text += piece;
          break;
      }
    }
    // Without this space the last word of one paragraph would run into the first of the next. With
    // it, an expected text may also span two paragraphs.
    text += ' ';
  }
  // Only the document's side is converted, so the texts sought must be typed with plain spaces.
  // Runs of spaces are not collapsed: two in the document stay two.
  return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

// The blocks of document before the first whose text is last (all of them when none is): a
// block's format, then each fragment's format and text.
using Layout = QList<std::pair<QTextFormat, QString>>;
Layout LayoutBefore(const QTextDocument& document, const QString& last) {
  Layout layout;
  // The heading must be a block's whole text, compared exactly. block.text() does not pass through
  // MarkedText, so a non-breaking space in the heading would keep it from matching, and the layout
  // would then run to the document's end.
  for (QTextBlock block = document.begin(); block.isValid() && block.text() != last;
       block = block.next()) {
    // This entry with empty text marks the start of a block, so a paragraph with three fragments
    // gives four entries. Merged, split or added empty paragraphs therefore change the layout even
    // where the visible characters stay the same.
    layout.append({block.blockFormat(), QString()});
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      layout.append({fragment.fragment().charFormat(), fragment.fragment().text()});
    }
  }
  return layout;
}

// contents with the script and shift controls turned into unknown words, which the reader
// ignores: as a reader without them reads the document.
QByteArray WithoutScripts(QByteArray contents) {
  static const QRegularExpression controls(
      QStringLiteral(R"(\\(sub|super|nosupersub|up|dn)(?![a-z]))"));
  return QString::fromLatin1(contents)
      .replace(controls, QStringLiteral(R"(\unknown\1)"))
      .toLatin1();
}

// Where the help's sections on the added menus begin.
const QString kAddedSections = QStringLiteral("Меню «Анализ»");

}  // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row.
// Every run reads and parses its document afresh, so rows share no state and a failure names its
// row.
class TestDocuments : public QObject {
  Q_OBJECT

 private slots:
  void documentsAreSevenBitRtf_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("task-description") << "View.rtf";
    QTest::newRow("help") << "help.rtf";
  }
  void documentsAreSevenBitRtf() {
    QFETCH(QString, name);
    const QByteArray contents = ReadDocument(name);
    // This also catches a file that could not be opened. It has to come before the byte check,
    // which an empty array would pass.
    QVERIFY2(contents.startsWith("{\\rtf1\\ansi\\ansicpg1251"), qPrintable(name));
    // Where char is signed, bytes from 0x80 up are negative, so the comparison rejects them
    // together with the zero byte. Cyrillic letters must therefore be written as escapes, for
    // example \'cc for «М» in code page 1251.
    QVERIFY(std::all_of(contents.begin(), contents.end(), [](char c) { return c > 0; }));
    QTextDocument document;
    QCOMPARE(platform::ReadRtf(contents, document), platform::ReadResult::Read);
    // A successful read alone does not show that the text arrived; this fails if most of it was
    // dropped on the way.
    QVERIFY(document.toPlainText().size() > 2000);
  }

  // Each row is a set of texts that must all occur, in whatever order. The help is split by topic
  // so that a failure points at the section concerned.
  void documentsUseTheProgramsTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("texts");
    // Here "t^n" is a caret typed as a character. A real superscript would read as "t^{n}" and
    // would not match.
    QTest::newRow("task-symbols-and-formulas")
        << "View.rtf"
        << QStringList{"θ = 90° − β + α",
                       "φ = A·t + B·t^n",
                       "ψ = φ·sin α / cos β",
                       "R = H·tg α",
                       "L = H / cos α",
                       "«Управление и результаты»",
                       "в панели «Настройка», под флажками траектории, есть подсказка"};
    QTest::newRow("help-start-up") << "help.rtf"
                                   << QStringList{"«View.rtf»",
                                                  "«help.rtf»",
                                                  "make run",
                                                  "melovir.exe",
                                                  "«Тарвиль»",
                                                  "«Описание задачи»",
                                                  "«Управление настройками»",
                                                  "«О программе...»",
                                                  "«Запуск и управление»"};
    QTest::newRow("help-version-and-licence")
        << "help.rtf"
        << QStringList{"melovir --version", "GNU GPL версии 3 или более поздней", "licenses"};
    // The double spaces in two of these captions are significant, because the search is exact and
    // MarkedText keeps both.
    QTest::newRow("help-object-fields")
        << "help.rtf"
        << QStringList{
               "«Параметры объектов»", "«Высота подвижного конуса:»",
               "«Половина угла  при вершине подвижного конуса:»",
               "«Угол наклона образующей  неподвижного конуса к горизонтальной плоскости:»"};
    QTest::newRow("help-point-list") << "help.rtf"
                                     << QStringList{"«Выберите точку на подвижном конусе»",
                                                    "«точка контакта на основании»",
                                                    "«центр основания»",
                                                    "«любая на поверхности конуса»",
                                                    "«Удаленность точки от вершины конуса»",
                                                    "«(в % от высоты)»"};
    // The law is sought in its typed form, with "*" and a plain caret; the row on the analysis
    // menu seeks the same law with a real superscript, "t^{n}". The numbers use a decimal comma.
    QTest::newRow("help-law-and-time") << "help.rtf"
                                       << QStringList{"«Уравнение движения»",
                                                      "fi = A*t + B*t^n",
                                                      "«Время»",
                                                      "«Длительность:»",
                                                      "«Дельта t:»",
                                                      "10,8",
                                                      "0,02"};
    QTest::newRow("help-trajectory-and-legend")
        << "help.rtf"
        << QStringList{"«Отображать линии траектории»", "«Отображать точки траектории»",
                       "ось X — жёлтая", "ось Y — красная", "ось Z — синяя"};
    // The guillemets belong to the search: they keep «Запустить» from being found inside
    // «Запустить сначала», so each caption must occur by itself.
    QTest::newRow("help-buttons") << "help.rtf" << QStringList{"«Запуск и остановка»",
                                                               "«Остановить»",
                                                               "«Запустить»",
                                                               "«Запустить сначала»",
                                                               "«Значения по умолчанию»",
                                                               "«Выход»"};
    QTest::newRow("help-results") << "help.rtf"
                                  << QStringList{"«Текущее время»", "«Характеристики точки»",
                                                 "«Координаты»",    "«Скорость:»",
                                                 "«Ускорение»",     "«Модуль:»",
                                                 "x_tt, y_tt, z_tt"};
    QTest::newRow("help-input-error-message")
        << "help.rtf"
        << QStringList{
               "«Некорректно введены данные! Введите действительное число! В качестве "
               "разделителя целой и дробной части используйте \",\"!»"};
    // Adjacent literals without a comma join into one text, so the first two lines are a single
    // sentence. A comma lost between two texts would join them into one that the help does not
    // contain.
    QTest::newRow("help-missing-document-focus-and-list-wheel")
        << "help.rtf"
        << QStringList{
               "окно этого документа («Описание задачи» или «Запуск и управление») "
               "остаётся пустым",
               "ни в поле, ни на списке, кнопке, флажке или переключателе",
               "над списком точек, когда фокус стоит в нём, колёсико не меняет масштаб"};
    QTest::newRow("help-view-keys-mouse-wheel")
        << "help.rtf"
        << QStringList{
               "Enter",  "Esc",    "Home и End",       "«влево» и «вправо»",  "«вверх» и «вниз»",
               "Insert", "Delete", "«Вращение сцены»", "«Перемещение сцены»", "Колёсико мыши"};
    // Real scripts and typed carets meet here: "10^{100}" needs a superscript in the help, while
    // the quoted label with "10^301" needs the caret itself. "e_{z}" is the letter e followed by a
    // lowered z.
    QTest::newRow("help-analysis-menu")
        << "help.rtf"
        << QStringList{
               "Меню «Анализ»",
               "«Векторы скорости и ускорения точки»",
               "«Составляющие ускорения»",
               "«Мгновенная ось, ω и ε»",
               "«Графики…»",
               "«Сохранить изображение…»",
               "«Сохранить…»",
               "ω = ψ′·e_{z} + φ′·k",
               "ε = dω/dt = ψ″·e_{z} + φ″·k + ψ′·φ′·(e_{z} × k)",
               "φ = A·t + B·t^{n}",
               "модуль |ω|^{2}·h",
               "a = ε × r + ω × (ω × r)",
               "касательное a_{τ} = v·a / |v| (со знаком) и нормальное a_{n} = |v × a| / |v|",
               "точки контакта a_{τ} и a_{n} не определены",
               "Значения от 10^{100}",
               "«|v|, L/T × 10^301»",
               "зелёная",
               "пурпурная",
               "melovir-<дата-время>.png"};
    QTest::newRow("help-animation") << "help.rtf"
                                    << QStringList{"«Записать анимацию…»",
                                                   "«Записать анимацию»",
                                                   "«Начало, t =»",
                                                   "«Конец, t =»",
                                                   "«Размер:»",
                                                   "«С временем и параметрами»",
                                                   "«Записать…»",
                                                   "«Анимация GIF»",
                                                   "«Отмена»",
                                                   "melovir-<дата-время>.gif"};
    // The letters after "Alt+" must be the very characters of the help: a Cyrillic А and a Latin A
    // look alike but do not match.
    QTest::newRow("help-time-menu") << "help.rtf"
                                    << QStringList{"Меню «Время»",
                                                   "Alt+А",
                                                   "Alt+В",
                                                   "F8 — «Шаг вперёд»",
                                                   "F7 — «Шаг назад»",
                                                   "Ctrl+G — «Перейти к моменту…»",
                                                   "«t =»",
                                                   "0 ≤ t ≤ Длительность",
                                                   "«Отмена»",
                                                   "melovir-table --at t --format panel",
                                                   "«Кинематика тела…»",
                                                   "ω = ω_{e} + ω_{r}",
                                                   "переносная ω_{e} = ψ′·e_{z}",
                                                   "относительная ω_{r} = φ′·k",
                                                   "ε = ε_{1} + ε_{2}: ε_{1} вдоль ω",
                                                   "ε_{2} = ω_{e} × ω",
                                                   "касательное a_{τ} и нормальное a_{n}",
                                                   "«Копировать таблицу»",
                                                   "Ctrl+C"};
    // The "₁" in "t₁" is a character of its own, not a lowered 1, which would read as "t_{1}" as
    // in the "ε_{1}" of the time menu's row.
    QTest::newRow("help-file-menu")
        << "help.rtf"
        << QStringList{"Меню «Файл»",
                       "Alt+Ф",
                       "«Открыть вариант…» (Ctrl+O)",
                       "«Сохранить вариант…» (Ctrl+S)",
                       "«Задача…»",
                       ".melovir",
                       "melovir-table --params файл --format panel --at t",
                       "«Качение конуса по конусу (без проскальзывания) — Вариант 3»",
                       "пять последних открытых или сохранённых вариантов",
                       "называет файл, строку и причину",
                       "Перетащить файл .melovir на окно",
                       "melovir вариант3.melovir",
                       "радиус основания R",
                       "наклон оси тела к вертикали τ",
                       "радиус Rc окружности, по которой бежит точка касания",
                       "момент t₁",
                       "называет поле и допустимые значения"};
    QTest::newRow("help-long-runs")
        << "help.rtf"
        << QStringList{"Долгие прогоны", "Траектория до 10 000 точек рисуется целиком",
                       "из N точек — каждая k-я точка и каждый k-й отрезок", "150 мс"};
  }
  void documentsUseTheProgramsTexts() {
    QFETCH(QString, name);
    QFETCH(QStringList, texts);
    QTextDocument document;
    QCOMPARE(platform::ReadRtf(ReadDocument(name), document), platform::ReadResult::Read);
    const QString text = MarkedText(document);
    // The search is case-sensitive and stops at the first text not found, which the message shows;
    // later texts of the row stay unchecked until that one is mended.
    for (const QString& expected : texts) QVERIFY2(text.contains(expected), qPrintable(expected));
  }

  // Subscripts and superscripts change no character of either document, and the task
  // description and the help up to its sections on the added menus read exactly as without
  // them: the same paragraphs, formats and text.
  void scriptsOnlyInTheAddedSections_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("scripts");  // the document has any
    QTest::newRow("task-description") << "View.rtf" << false;
    QTest::newRow("help") << "help.rtf" << true;
  }
  // The document is read twice, once as it is and once with its script controls disabled, and the
  // two results are compared: the characters throughout, the formats only up to the heading.
  void scriptsOnlyInTheAddedSections() {
    QFETCH(QString, name);
    QFETCH(bool, scripts);
    const QByteArray contents = ReadDocument(name);
    QTextDocument document;
    QTextDocument without;
    QCOMPARE(platform::ReadRtf(contents, document), platform::ReadResult::Read);
    QCOMPARE(platform::ReadRtf(WithoutScripts(contents), without), platform::ReadResult::Read);
    // A script control that swallowed or added a character, or broke a paragraph, would show here.
    QCOMPARE(document.toPlainText(), without.toPlainText());
    const QString marked = MarkedText(document);
    // Both kinds are checked separately, so a document marked true needs at least one subscript
    // and at least one superscript, and one marked false may have neither.
    QCOMPARE(marked.contains(QStringLiteral("_{")), scripts);
    QCOMPARE(marked.contains(QStringLiteral("^{")), scripts);
    const Layout kept = LayoutBefore(document, kAddedSections);
    // Two empty layouts would be equal, so this makes sure there is something to compare. The
    // count is of entries, blocks and fragments together, not of paragraphs.
    QVERIFY(kept.size() > 100);
    // A fragment's format includes its vertical alignment, so a single subscript before the
    // heading makes the layouts differ. In a document without that heading the comparison covers
    // everything.
    QVERIFY(kept == LayoutBefore(without, kAddedSections));
  }
};

// QTextDocument needs a GUI application object for its fonts, which this macro creates before
// running the tests.
QTEST_MAIN(TestDocuments)
#include "test_documents.moc"
