// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/kinematics_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <limits>

#include "forms/form_fonts.h"
#include "forms/secondary_window.h"
#include "model/quantities.h"
#include "platform/locale_numbers.h"

namespace {

// Shows one moment of the motion as a table of kinematic quantities and copies it as tab-separated
// text. A fixed list of keys sets the rows, and the catalogue entry found by each key supplies its
// names, unit and value. The constructor creates the cells once; ShowMoment then only rewrites
// their texts, so rows and columns must keep matching these constants. Copying reads the texts
// back from the cells, so the copy has the same digits as the screen. NaN stands for a value that
// has no meaning.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// One line of the table: a quantity of the catalogue, a part of the one above it indented.
struct Row {
  const char* key;
  // Indents the displayed name only; the plain name used for copying and accessibility stays
  // unindented.
  bool part;
};

// The order here is the order on screen and in the copied text. Each key must be one the catalogue
// knows, since QuantityOf dereferences the lookup's result directly.
const Row kRows[] = {
    {"w", false},  {"we", true},  {"wr", true},   {"e", false}, {"e1", true},
    {"e2", true},  {"v", false},  {"a", false},   {"ar", true}, {"ao", true},
    {"at", false}, {"an", false}, {"rho", false}, {"h", false},
};

const melovir::Quantity& QuantityOf(int row) { return *melovir::FindQuantity(kRows[row].key); }

QString NameOf(int row) {
  const QString name = QString::fromUtf8(QuantityOf(row).Name);
  // Entities are used because rich text would drop ordinary leading spaces.
  return kRows[row].part ? QStringLiteral("&nbsp;&nbsp;") + name : name;
}
QString PlainNameOf(int row) { return QString::fromUtf8(QuantityOf(row).PlainName); }
QString UnitOf(int row) { return QString::fromUtf8(QuantityOf(row).Unit); }

// x, y, z and the modulus of a vector, or only the value of a scalar (in the last place).
std::array<double, 4> CellsOf(int row, const melovir::QuantitySource& source) {
  const melovir::Quantity& quantity = QuantityOf(row);
  const double value = quantity.Value(source);
  // A scalar has no Vector function, so its x, y and z are NaN. ShowMoment skips those three
  // columns, which leaves them blank instead of marked as undefined.
  if (quantity.Vector == nullptr) return {kNone, kNone, kNone, value};
  const melovir::Vector3 v = quantity.Vector(source);
  return {v.X, v.Y, v.Z, value};
}

constexpr int kRowCount = static_cast<int>(std::size(kRows));
// The columns: the name, x, y, z, the modulus (or a scalar's value), the unit.
constexpr int kNameColumn = 0;
constexpr int kFirstValueColumn = 1;
constexpr int kValueColumns = 4;
// Four value columns starting at 1 put the unit in column 5, so the table has six columns, one for
// each entry of kHeaders.
constexpr int kUnitColumn = kFirstValueColumn + kValueColumns;
const char* const kHeaders[] = {"Величина", "x", "y", "z", "Модуль, значение", "Единица"};
// The widest text a value can have.
constexpr char kWidestValue[] = "-8,8888888E-308";

// A value with the digits it has; one that has no meaning at this state (NaN) says so.
QString ValueText(double value) {
  if (std::isnan(value)) return QStringLiteral("не определено");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");
  return platform::SignificantText(value);
}

}  // namespace

TKinematicsWindow::TKinematicsWindow(QWidget* parent)
    : QWidget(parent, forms::kViewCompanionFlags) {
  setObjectName(QStringLiteral("KinematicsWindow"));
  setWindowTitle(QStringLiteral("Кинематика тела"));
  // Set before the table is filled, because CreateRows measures column widths with the font the
  // table inherits.
  setFont(forms::SansSerifFont(11));

  TimeLabel = new QLabel(this);
  TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
  PointLabel = new QLabel(this);
  PointLabel->setObjectName(QStringLiteral("PointLabel"));
  UnitsLabel = new QLabel(
      QStringLiteral(
          "Единицы: L — длины, T — времени, рад — угла. ω = ω<sub>e</sub> + ω<sub>r</sub>, "
          "ε = ε<sub>1</sub> + ε<sub>2</sub>, a = ε × r + ω × (ω × r); "
          "r — радиус-вектор точки от вершины, k — ось подвижного конуса, "
          "e<sub>z</sub> — вертикаль."),
      this);
  UnitsLabel->setObjectName(QStringLiteral("UnitsLabel"));
  UnitsLabel->setWordWrap(true);
  // The subscript tags are taken out of a copy of the text, so assistive tools get plain words
  // while the label keeps its markup.
  UnitsLabel->setAccessibleName(
      UnitsLabel->text().remove(QStringLiteral("<sub>")).remove(QStringLiteral("</sub>")));

  Table = new QTableWidget(kRowCount, kUnitColumn + 1, this);
  Table->setObjectName(QStringLiteral("Table"));
  Table->setAccessibleName(windowTitle());
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->setSelectionMode(QAbstractItemView::NoSelection);
  Table->verticalHeader()->hide();
  CreateRows();

  CopyButton = new QPushButton(QStringLiteral("Копировать таблицу"), this);
  CopyButton->setObjectName(QStringLiteral("CopyButton"));
  connect(CopyButton, &QPushButton::clicked, this, &TKinematicsWindow::CopyTable);
  auto* copy = new QAction(this);
  copy->setShortcut(QKeySequence::Copy);
  // Makes the copy key work whichever child of this window has the focus.
  copy->setShortcutContext(Qt::WindowShortcut);
  connect(copy, &QAction::triggered, this, &TKinematicsWindow::CopyTable);
  addAction(copy);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CopyButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TimeLabel);
  layout->addWidget(PointLabel);
  layout->addWidget(Table, 1);
  layout->addWidget(UnitsLabel);
  layout->addLayout(buttons);
  SetTime(QString());
  SetPoint(QString());
  forms::CloseWithEscape(this);
}

void TKinematicsWindow::CreateRows() {
  QStringList headers;
  for (const char* header : kHeaders) headers << QString::fromUtf8(header);
  Table->setHorizontalHeaderLabels(headers);
  for (int row = 0; row < kRowCount; ++row) {
    const QString plain = PlainNameOf(row);
    auto* name = new QLabel(NameOf(row));
    name->setTextFormat(Qt::RichText);
    name->setAccessibleName(plain);
    name->setContentsMargins(4, 0, 4, 0);
    // The name cell holds both a label, which can draw the rich text, and an item, which carries
    // the plain name for accessibility. The item's own text stays empty, so TableText takes the
    // name from PlainNameOf.
    auto* nameItem = new QTableWidgetItem;
    nameItem->setData(Qt::AccessibleTextRole, plain);
    Table->setItem(row, kNameColumn, nameItem);
    Table->setCellWidget(row, kNameColumn, name);
    // Scalars get items in the x, y and z columns too, because TableText reads every value cell
    // without testing for a missing item.
    for (int column = kFirstValueColumn; column < kUnitColumn; ++column) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      Table->setItem(row, column, item);
    }
    Table->setItem(row, kUnitColumn, new QTableWidgetItem(UnitOf(row)));
  }
  Table->resizeColumnsToContents();
  const QFontMetrics metrics = Table->fontMetrics();
  // The value cells are still empty when the columns are fitted to their contents. Each is
  // therefore widened for the longest number or the "not defined" text, whichever is wider, so
  // that later values need no resizing.
  const int valueWidth = std::max(metrics.horizontalAdvance(QString::fromLatin1(kWidestValue)),
                                  metrics.horizontalAdvance(ValueText(kNone))) +
                         12;
  for (int column = kFirstValueColumn; column < kUnitColumn; ++column) {
    Table->setColumnWidth(column, std::max(valueWidth, Table->columnWidth(column)));
  }
  Table->resizeRowsToContents();
  // The window opens with the whole table in sight; made smaller, the table scrolls.
  Table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
}

void TKinematicsWindow::SetTime(const QString& time) {
  // Kept apart from the label so that TableText can give the bare value in a field of its own.
  time_ = time;
  TimeLabel->setText(QStringLiteral("Время t = %1 T").arg(time));
}

void TKinematicsWindow::SetPoint(const QString& pointName) {
  point_ = pointName;
  PointLabel->setText(QStringLiteral("Точка: %1").arg(pointName));
}

void TKinematicsWindow::SetValue(int row, int column, double value) {
  QTableWidgetItem* item = Table->item(row, column);
  const QString text = ValueText(value);
  // A value that changes by less than the shown digits gives the same text, and the cell and its
  // accessible description are left alone.
  if (item->text() == text) return;
  item->setText(text);
  item->setData(
      Qt::AccessibleTextRole,
      QStringLiteral("%1, %2: %3 %4")
          .arg(PlainNameOf(row), Table->horizontalHeaderItem(column)->text(), text, UnitOf(row)));
}

void TKinematicsWindow::ShowMoment(const melovir::MotionParameters& parameters,
                                   const melovir::Moment& moment, const QString& pointName) {
  // The time goes through the same formatting as the cells, and the copied text reuses that
  // string.
  SetTime(ValueText(moment.Motion.Values.CurTime));
  SetPoint(pointName);
  const melovir::QuantitySource source{parameters, moment.Motion, moment.Kinematics};
  for (int row = 0; row < kRowCount; ++row) {
    const std::array<double, 4> cells = CellsOf(row, source);
    // A vector runs c from 0 to 3 and fills columns 1 to 4. A scalar starts at 3 and fills only
    // column 4, where a vector has its modulus.
    for (int c = QuantityOf(row).Vector != nullptr ? 0 : kValueColumns - 1; c < kValueColumns;
         ++c) {
      SetValue(row, kFirstValueColumn + c, cells[static_cast<std::size_t>(c)]);
    }
  }
}

QString TKinematicsWindow::TableText() const {
  // The time and point lines come before the header line and have fewer fields than the table
  // rows.
  QStringList lines{QStringLiteral("Время t\t%1\tT").arg(time_),
                    QStringLiteral("Точка\t%1").arg(point_)};
  QStringList cells;
  for (int column = 0; column <= kUnitColumn; ++column) {
    cells << Table->horizontalHeaderItem(column)->text();
  }
  lines << cells.join(u'\t');
  for (int row = 0; row < kRowCount; ++row) {
    // Each row gives six fields. A scalar's blank cells still count, so its line is the name,
    // three empty fields, the value and the unit, and the columns stay aligned when pasted.
    cells = {PlainNameOf(row)};
    for (int column = kFirstValueColumn; column <= kUnitColumn; ++column) {
      cells << Table->item(row, column)->text();
    }
    lines << cells.join(u'\t');
  }
  // join() puts breaks only between lines, so the last row's line end is added here.
  return lines.join(u'\n') + u'\n';
}

void TKinematicsWindow::CopyTable() { QApplication::clipboard()->setText(TableText()); }
