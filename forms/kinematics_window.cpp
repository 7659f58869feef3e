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
#include "model/body_kinematics.h"
#include "platform/locale_numbers.h"

namespace {

using melovir::BodyKinematics;
using melovir::MotionModel;
using melovir::Vector3;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// x, y, z and the modulus of a vector, or only the value of a scalar (in the last place).
struct Values {
  std::array<double, 4> cells;
  bool vector;
};

Values VectorValues(const Vector3& p, double modulus) { return {{p.X, p.Y, p.Z, modulus}, true}; }
Values ScalarValue(double value) { return {{kNone, kNone, kNone, value}, false}; }

// One line of the table: the quantity's name with real subscripts, the same as plain text
// (copied and read out), its unit and its values.
struct Row {
  const char* name;
  const char* plain;
  const char* unit;
  Values (*values)(const MotionModel& m, const BodyKinematics& k);
};

const Row kRows[] = {
    {"Угловая скорость ω", "Угловая скорость ω", "рад/T",
     [](const MotionModel&, const BodyKinematics& k) {
       return VectorValues(k.AngularVelocity, k.AngularSpeed);
     }},
    {"&nbsp;&nbsp;переносная ω<sub>e</sub> = ψ′·e<sub>z</sub>",
     "переносная угловая скорость ωₑ = ψ′·e_z", "рад/T",
     [](const MotionModel&, const BodyKinematics& k) {
       return VectorValues(k.TransportAngularVelocity, melovir::Norm(k.TransportAngularVelocity));
     }},
    {"&nbsp;&nbsp;относительная ω<sub>r</sub> = φ′·k", "относительная угловая скорость ωᵣ = φ′·k",
     "рад/T",
     [](const MotionModel&, const BodyKinematics& k) {
       return VectorValues(k.RelativeAngularVelocity, melovir::Norm(k.RelativeAngularVelocity));
     }},
    {"Угловое ускорение ε", "Угловое ускорение ε", "рад/T²",
     [](const MotionModel&, const BodyKinematics& k) {
       return VectorValues(k.AngularAcceleration, k.AngularAccelerationModule);
     }},
    {"&nbsp;&nbsp;вдоль ω (изменение |ω|) ε<sub>1</sub>",
     "угловое ускорение вдоль ω (изменение |ω|) ε₁", "рад/T²",
     [](const MotionModel&, const BodyKinematics& k) {
       return VectorValues(k.AxialAngularAcceleration, k.AxialAngularAccelerationModule);
     }},
    {"&nbsp;&nbsp;поворот ω: ε<sub>2</sub> = ω<sub>e</sub> × ω",
     "угловое ускорение поворота ω ε₂ = ωₑ × ω", "рад/T²",
     [](const MotionModel&, const BodyKinematics& k) {
       return VectorValues(k.TurningAngularAcceleration, k.TurningAngularAccelerationModule);
     }},
    {"Скорость точки v", "Скорость точки v", "L/T",
     [](const MotionModel& m, const BodyKinematics&) {
       return VectorValues({m.VelX, m.VelY, m.VelZ}, m.VelModule);
     }},
    {"Ускорение точки a", "Ускорение точки a", "L/T²",
     [](const MotionModel& m, const BodyKinematics&) {
       return VectorValues({m.AccX, m.AccY, m.AccZ}, m.AccModule);
     }},
    {"&nbsp;&nbsp;вращательное ε × r", "вращательное ускорение ε × r", "L/T²",
     [](const MotionModel&, const BodyKinematics& k) {
       return VectorValues(k.RotationalAcceleration, k.RotationalAccelerationModule);
     }},
    {"&nbsp;&nbsp;осестремительное ω × (ω × r)", "осестремительное ускорение ω × (ω × r)", "L/T²",
     [](const MotionModel&, const BodyKinematics& k) {
       return VectorValues(k.AxipetalAcceleration, k.AxipetalAccelerationModule);
     }},
    {"Касательное ускорение a<sub>τ</sub>", "Касательное ускорение a_τ", "L/T²",
     [](const MotionModel&, const BodyKinematics& k) {
       return ScalarValue(k.TangentialAcceleration);
     }},
    {"Нормальное ускорение a<sub>n</sub>", "Нормальное ускорение aₙ", "L/T²",
     [](const MotionModel&, const BodyKinematics& k) { return ScalarValue(k.NormalAcceleration); }},
    {"Радиус кривизны траектории ρ", "Радиус кривизны траектории ρ", "L",
     [](const MotionModel&, const BodyKinematics& k) { return ScalarValue(k.CurvatureRadius); }},
    {"Расстояние до мгновенной оси h", "Расстояние до мгновенной оси h", "L",
     [](const MotionModel&, const BodyKinematics& k) { return ScalarValue(k.AxisDistance); }},
};

constexpr int kRowCount = static_cast<int>(std::size(kRows));
// The columns: the name, x, y, z, the modulus (or a scalar's value), the unit.
constexpr int kNameColumn = 0;
constexpr int kFirstValueColumn = 1;
constexpr int kValueColumns = 4;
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

TKinematicsWindow::TKinematicsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("KinematicsWindow"));
  setWindowTitle(QStringLiteral("Кинематика тела"));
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
}

void TKinematicsWindow::CreateRows() {
  QStringList headers;
  for (const char* header : kHeaders) headers << QString::fromUtf8(header);
  Table->setHorizontalHeaderLabels(headers);
  for (int row = 0; row < kRowCount; ++row) {
    const QString plain = QString::fromUtf8(kRows[row].plain);
    auto* name = new QLabel(QString::fromUtf8(kRows[row].name));
    name->setTextFormat(Qt::RichText);
    name->setAccessibleName(plain);
    name->setContentsMargins(4, 0, 4, 0);
    auto* nameItem = new QTableWidgetItem;
    nameItem->setData(Qt::AccessibleTextRole, plain);
    Table->setItem(row, kNameColumn, nameItem);
    Table->setCellWidget(row, kNameColumn, name);
    for (int column = kFirstValueColumn; column < kUnitColumn; ++column) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      Table->setItem(row, column, item);
    }
    Table->setItem(row, kUnitColumn, new QTableWidgetItem(QString::fromUtf8(kRows[row].unit)));
  }
  Table->resizeColumnsToContents();
  const QFontMetrics metrics = Table->fontMetrics();
  const int valueWidth = std::max(metrics.horizontalAdvance(QString::fromLatin1(kWidestValue)),
                                  metrics.horizontalAdvance(ValueText(kNone))) +
                         12;
  for (int column = kFirstValueColumn; column < kUnitColumn; ++column) {
    Table->setColumnWidth(column, std::max(valueWidth, Table->columnWidth(column)));
  }
  Table->resizeRowsToContents();
  int width = 2 * Table->frameWidth();
  for (int column = 0; column <= kUnitColumn; ++column) width += Table->columnWidth(column);
  int height = 2 * Table->frameWidth() + Table->horizontalHeader()->sizeHint().height();
  for (int row = 0; row < kRowCount; ++row) height += Table->rowHeight(row);
  Table->setMinimumSize(width, height);
}

void TKinematicsWindow::SetTime(const QString& time) {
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
  if (item->text() == text) return;
  item->setText(text);
  item->setData(Qt::AccessibleTextRole, QStringLiteral("%1, %2: %3 %4")
                                            .arg(QString::fromUtf8(kRows[row].plain),
                                                 Table->horizontalHeaderItem(column)->text(), text,
                                                 QString::fromUtf8(kRows[row].unit)));
}

void TKinematicsWindow::ShowState(const MotionModel& m, const QString& pointName) {
  SetTime(ValueText(m.CurTime));
  SetPoint(pointName);
  const BodyKinematics k = melovir::CalcBodyKinematics(m);
  for (int row = 0; row < kRowCount; ++row) {
    const Values values = kRows[row].values(m, k);
    for (int c = values.vector ? 0 : kValueColumns - 1; c < kValueColumns; ++c) {
      SetValue(row, kFirstValueColumn + c, values.cells[static_cast<std::size_t>(c)]);
    }
  }
}

QString TKinematicsWindow::TableText() const {
  QStringList lines{QStringLiteral("Время t\t%1\tT").arg(time_),
                    QStringLiteral("Точка\t%1").arg(point_)};
  QStringList cells;
  for (int column = 0; column <= kUnitColumn; ++column) {
    cells << Table->horizontalHeaderItem(column)->text();
  }
  lines << cells.join(u'\t');
  for (int row = 0; row < kRowCount; ++row) {
    cells = {QString::fromUtf8(kRows[row].plain)};
    for (int column = kFirstValueColumn; column <= kUnitColumn; ++column) {
      cells << Table->item(row, column)->text();
    }
    lines << cells.join(u'\t');
  }
  return lines.join(u'\n') + u'\n';
}

void TKinematicsWindow::CopyTable() { QApplication::clipboard()->setText(TableText()); }
