// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls, the run of the animation and the results panel.
#include "forms/Unit1.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <iterator>
#include <utility>

#include "forms/analysis_control.h"
#include "forms/file_control.h"
#include "forms/form_fonts.h"
#include "forms/panel_scale.h"
#include "forms/panel_scroller.h"
#include "forms/presentation_control.h"
#include "forms/run_captions.h"
#include "forms/time_control.h"
#include "platform/close_up_combo_box.h"
#include "platform/group_box_style.h"
#include "platform/locale_numbers.h"
#include "platform/up_down.h"
#include "view/scene_view.h"

TForm1* Form1 = nullptr;

namespace {

// Laid-out sizes, in pixels at 96 dpi.
constexpr int kClientWidth = 972;
constexpr int kClientHeight = 684;
constexpr int kSettingsPanelWidth = 249;
constexpr int kResultsPanelWidth = 166;
constexpr QPoint kRestoredPosition{20, 20};
constexpr int kTickInterval = 100;  // ms
// A view that has stood still this long after a drag, zoom or pan is drawn exactly again.
constexpr int kViewSettleInterval = 150;  // ms
const char kCaption[] = "Качение конуса по конусу (без проскальзывания)";

// One control of the layout: its member, parent, name, caption or text and place. A
// label's place has no size: it sizes itself to its text.
template <typename Control>
struct ControlRow {
  Control* TForm1::*member;
  QGroupBox* TForm1::*parent;
  const char* name;
  const char* text;
  QRect geometry;
};

using GroupRow = ControlRow<QGroupBox>;
using LabelRow = ControlRow<QLabel>;
using EditRow = ControlRow<QLineEdit>;
using ButtonRow = ControlRow<QPushButton>;
using CheckRow = ControlRow<QCheckBox>;
using RadioRow = ControlRow<QRadioButton>;

// Group boxes inside the two panels.
const GroupRow kGroups[] = {
    {&TForm1::GroupBox3, &TForm1::GroupBox1, "GroupBox3", "Параметры объектов", {4, 24, 239, 201}},
    {&TForm1::GroupBox7,
     &TForm1::GroupBox1,
     "GroupBox7",
     "Выберите точку на подвижном конусе",
     {4, 231, 239, 117}},
    {&TForm1::GroupBox4, &TForm1::GroupBox1, "GroupBox4", "Уравнение движения", {4, 354, 239, 143}},
    {&TForm1::GroupBox6, &TForm1::GroupBox1, "GroupBox6", "Время", {4, 503, 239, 74}},
    {&TForm1::GroupBox10, &TForm1::GroupBox2, "GroupBox10", "Текущее время", {4, 24, 160, 49}},
    {&TForm1::GroupBox9,
     &TForm1::GroupBox2,
     "GroupBox9",
     "Характеристики точки ",
     {4, 79, 160, 368}},
    {&TForm1::GroupBox8, &TForm1::GroupBox2, "GroupBox8", "Запуск и остановка", {4, 453, 160, 170}},
};

const LabelRow kLabels[] = {
    {&TForm1::Label1, &TForm1::GroupBox3, "Label1", "Высота подвижного конуса:", {13, 28, 0, 0}},
    {&TForm1::Label2, &TForm1::GroupBox3, "Label2", "Половина угла  при вершине ", {13, 67, 0, 0}},
    {&TForm1::Label3, &TForm1::GroupBox3, "Label3", "подвижного конуса:", {13, 86, 0, 0}},
    {&TForm1::Label29, &TForm1::GroupBox3, "Label29", "Угол наклона образующей  ", {13, 125, 0, 0}},
    {&TForm1::Label30, &TForm1::GroupBox3, "Label30", "неподвижного конуса к ", {13, 144, 0, 0}},
    {&TForm1::Label38,
     &TForm1::GroupBox3,
     "Label38",
     "горизонтальной плоскости: ",
     {13, 163, 0, 0}},
    {&TForm1::Label6,
     &TForm1::GroupBox7,
     "Label6",
     "Удаленность точки от вершины конуса",
     {13, 62, 0, 0}},
    {&TForm1::Label7, &TForm1::GroupBox7, "Label7", "(в % от высоты)", {15, 81, 0, 0}},
    {&TForm1::Label34,
     &TForm1::GroupBox4,
     "Label34",
     "Угол поворота подвижного конуса вокруг",
     {13, 32, 0, 0}},
    {&TForm1::Label9, &TForm1::GroupBox4, "Label9", "своей оси:", {13, 48, 0, 0}},
    {&TForm1::Label27, &TForm1::GroupBox4, "Label27", "fi = A*t + B*t^n", {138, 51, 0, 0}},
    {&TForm1::Label26, &TForm1::GroupBox4, "Label26", "Коэффициенты уравнеия:", {15, 81, 0, 0}},
    {&TForm1::Label4, &TForm1::GroupBox4, "Label4", "A:", {20, 112, 0, 0}},
    {&TForm1::Label5, &TForm1::GroupBox4, "Label5", "B:", {98, 111, 0, 0}},
    {&TForm1::Label8, &TForm1::GroupBox4, "Label8", "n:", {176, 112, 0, 0}},
    {&TForm1::Label10, &TForm1::GroupBox6, "Label10", "Длительность:", {13, 23, 0, 0}},
    {&TForm1::Label11, &TForm1::GroupBox6, "Label11", "Дельта t:", {42, 46, 0, 0}},
    {&TForm1::Label35, &TForm1::GroupBox9, "Label35", "Координаты", {16, 23, 0, 0}},
    {&TForm1::Label36, &TForm1::GroupBox9, "Label36", "Скорость:", {16, 121, 0, 0}},
    {&TForm1::Label37, &TForm1::GroupBox9, "Label37", "Ускорение", {16, 241, 0, 0}},
    {&TForm1::Label13, &TForm1::GroupBox9, "Label13", "x:", {34, 46, 0, 0}},
    {&TForm1::Label14, &TForm1::GroupBox9, "Label14", "y:", {34, 70, 0, 0}},
    {&TForm1::Label15, &TForm1::GroupBox9, "Label15", "z:", {34, 94, 0, 0}},
    {&TForm1::Label16, &TForm1::GroupBox9, "Label16", "x_t:", {32, 144, 0, 0}},
    {&TForm1::Label17, &TForm1::GroupBox9, "Label17", "y_t:", {32, 170, 0, 0}},
    {&TForm1::Label18, &TForm1::GroupBox9, "Label18", "z_t:", {32, 192, 0, 0}},
    {&TForm1::Label22, &TForm1::GroupBox9, "Label22", "Модуль:", {8, 216, 0, 0}},
    {&TForm1::Label19, &TForm1::GroupBox9, "Label19", "x_tt:", {30, 266, 0, 0}},
    {&TForm1::Label20, &TForm1::GroupBox9, "Label20", "y_tt:", {30, 290, 0, 0}},
    {&TForm1::Label21, &TForm1::GroupBox9, "Label21", "z_tt:", {30, 314, 0, 0}},
    {&TForm1::Label23, &TForm1::GroupBox9, "Label23", "Модуль:", {8, 338, 0, 0}},
};

// Entry fields, then the result fields, which start with their own names as text.
const EditRow kEdits[] = {
    {&TForm1::Edit2, &TForm1::GroupBox3, "Edit2", "30", {168, 24, 56, 21}},
    {&TForm1::Edit3, &TForm1::GroupBox3, "Edit3", "20", {168, 82, 57, 21}},
    {&TForm1::Edit25, &TForm1::GroupBox3, "Edit25", "50", {168, 159, 57, 21}},
    {&TForm1::Edit1, &TForm1::GroupBox7, "Edit1", "100", {168, 81, 44, 21}},
    {&TForm1::Edit4, &TForm1::GroupBox4, "Edit4", "1", {36, 108, 32, 21}},
    {&TForm1::Edit6, &TForm1::GroupBox4, "Edit6", "3", {114, 108, 32, 21}},
    {&TForm1::Edit8, &TForm1::GroupBox4, "Edit8", "2", {192, 108, 32, 21}},
    {&TForm1::Edit10, &TForm1::GroupBox6, "Edit10", "10,8", {125, 19, 98, 21}},
    {&TForm1::Edit11, &TForm1::GroupBox6, "Edit11", "0,02", {125, 42, 96, 21}},
    {&TForm1::Edit12, &TForm1::GroupBox10, "Edit12", "Edit12", {64, 19, 80, 21}},
    {&TForm1::Edit13, &TForm1::GroupBox9, "Edit13", "Edit13", {64, 42, 80, 21}},
    {&TForm1::Edit14, &TForm1::GroupBox9, "Edit14", "Edit14", {64, 66, 80, 21}},
    {&TForm1::Edit15, &TForm1::GroupBox9, "Edit15", "Edit15", {64, 90, 80, 21}},
    {&TForm1::Edit16, &TForm1::GroupBox9, "Edit16", "Edit16", {64, 140, 80, 21}},
    {&TForm1::Edit17, &TForm1::GroupBox9, "Edit17", "Edit17", {64, 164, 80, 21}},
    {&TForm1::Edit18, &TForm1::GroupBox9, "Edit18", "Edit18", {64, 188, 80, 21}},
    {&TForm1::Edit22, &TForm1::GroupBox9, "Edit22", "Edit22", {64, 212, 80, 21}},
    {&TForm1::Edit19, &TForm1::GroupBox9, "Edit19", "Edit19", {64, 262, 80, 21}},
    {&TForm1::Edit20, &TForm1::GroupBox9, "Edit20", "Edit20", {64, 286, 80, 21}},
    {&TForm1::Edit21, &TForm1::GroupBox9, "Edit21", "Edit21", {64, 310, 80, 21}},
    {&TForm1::Edit23, &TForm1::GroupBox9, "Edit23", "Edit23", {64, 334, 80, 21}},
};

const ButtonRow kButtons[] = {
    {&TForm1::Button1, &TForm1::GroupBox8, "Button1", "Остановить", {10, 31, 137, 25}},
    {&TForm1::Button2, &TForm1::GroupBox8, "Button2", "Запустить сначала", {10, 62, 137, 25}},
    {&TForm1::Button3, &TForm1::GroupBox8, "Button3", "Значения по умолчанию", {10, 93, 137, 25}},
    {&TForm1::Button4, &TForm1::GroupBox8, "Button4", "Выход", {10, 124, 137, 25}},
};

const CheckRow kCheckBoxes[] = {
    {&TForm1::CheckBox1,
     &TForm1::GroupBox1,
     "CheckBox1",
     "Отображать линии траектории",
     {17, 583, 182, 17}},
    {&TForm1::CheckBox2,
     &TForm1::GroupBox1,
     "CheckBox2",
     "Отображать точки траектории",
     {17, 606, 183, 17}},
};

const RadioRow kRadioButtons[] = {
    {&TForm1::RadioButton1,
     &TForm1::GroupBox2,
     "RadioButton1",
     "Вращение сцены",
     {16, 632, 113, 17}},
    {&TForm1::RadioButton2,
     &TForm1::GroupBox2,
     "RadioButton2",
     "Перемещение сцены",
     {16, 655, 129, 17}},
};

template <typename Control, std::size_t Count>
void CreateRows(TForm1& form, const ControlRow<Control> (&rows)[Count]) {
  for (const ControlRow<Control>& row : rows) {
    auto* control = new Control(QString::fromUtf8(row.text), form.*row.parent);
    control->setObjectName(QString::fromUtf8(row.name));
    if (row.geometry.isEmpty()) {
      control->move(row.geometry.topLeft());
      control->adjustSize();
    } else {
      control->setGeometry(row.geometry);
    }
    form.*row.member = control;
  }
}

// A caption as a screen reader reads it: the lines of the labels, or the title of the group
// box for a control that has no label of its own, joined into one.
QString JoinedCaption(const QList<const QWidget*>& captions) {
  QStringList lines;
  for (const QWidget* caption : captions) {
    if (const auto* label = qobject_cast<const QLabel*>(caption))
      lines << label->text().simplified();
    if (const auto* box = qobject_cast<const QGroupBox*>(caption))
      lines << box->title().simplified();
  }
  return lines.join(u' ');
}

QGroupBox* CreatePanel(QWidget* client, const char* name, const char* caption, int width) {
  auto* panel = new QGroupBox(QString::fromUtf8(caption), client);
  panel->setObjectName(QString::fromUtf8(name));
  panel->setGeometry(0, 0, width, kClientHeight);
  return panel;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kCaption));
  setFont(forms::SansSerifFont(11));
  // Only a click on the 3D view gives the keyboard focus to the window itself (see
  // ViewMousePressed); a click on a panel, a label or the menu bar leaves it where it is,
  // and Tab never gives it.
  setFocusPolicy(Qt::NoFocus);
  CreateControls();
  MakeResultFieldsOpaque();
  CreateView();
  CreateFileControl();
  CreateTimeAndAnalysis();
  CreatePresentation();
  SetTabOrder();
  NameControlsForScreenReaders();
  ConnectHandlers();
  WireParameterEntry();
  resize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());
  move(kRestoredPosition);
  LayoutClientArea();
  FormCreate();
}

// The analysis and the time strip follow History, a member that goes before the window's
// children: they go first.
TForm1::~TForm1() {
  FormDestroy();
  delete Analysis;
  delete Time;
}

void TForm1::CreateControls() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  N1 = MainMenu1->addMenu(QStringLiteral("Справка"));
  N1->setObjectName(QStringLiteral("N1"));
  N2 = N1->addAction(QStringLiteral("Описание задачи"));
  N3 = N1->addAction(QStringLiteral("Управление настройками"));
  N4 = N1->addAction(QStringLiteral("О программе..."));
  N2->setObjectName(QStringLiteral("N2"));
  N3->setObjectName(QStringLiteral("N3"));
  N4->setObjectName(QStringLiteral("N4"));

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client);
  client->resize(kClientWidth, kClientHeight);
  GroupBox1 = CreatePanel(client, "GroupBox1", "Настройка", kSettingsPanelWidth);
  GroupBox2 = CreatePanel(client, "GroupBox2", "Управление и результаты", kResultsPanelWidth);
  SettingsScroller = new TPanelScroller(GroupBox1, kClientHeight, "SettingsScrollBar");
  ResultsScroller = new TPanelScroller(GroupBox2, kClientHeight, "ResultsScrollBar");
  CreateRows(*this, kGroups);
  CreateRows(*this, kEdits);
  // The fields' own decimal texts read back under the entry rule, which takes the locale's
  // separator: "10.8" where it is a point.
  for (QLineEdit* decimal : {Edit10, Edit11}) {
    decimal->setText(decimal->text().replace(u',', platform::DecimalSeparator()));
  }
  CreateRows(*this, kLabels);
  CreateRows(*this, kCheckBoxes);
  CreateRows(*this, kButtons);
  CreateRows(*this, kRadioButtons);

  ComboBox1 = new platform::TCloseUpComboBox(GroupBox7);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setGeometry(13, 26, 212, 21);
  ComboBox1->addItems({QStringLiteral("точка контакта на основании"),
                       QStringLiteral("центр основания"),
                       QStringLiteral("любая на поверхности конуса")});
  ComboBox1->setCurrentIndex(0);
  ComboBox1->installEventFilter(this);
  UpDown1 = new platform::TUpDown(GroupBox7);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  UpDown1->setGeometry(212, 81, 16, 21);

  // The point's depth is set only for a point on the surface, the third item.
  for (QWidget* depthControl : std::initializer_list<QWidget*>{Label6, Label7, Edit1, UpDown1}) {
    depthControl->setEnabled(false);
  }
  // Enter presses a push button while it holds the focus, as Space does; none is the
  // window's default button.
  for (QPushButton* button : {Button1, Button2, Button3, Button4}) button->setAutoDefault(true);
  CheckBox1->setChecked(true);
  CheckBox2->setChecked(true);
  RadioButton1->setChecked(true);

  Image1 = new QLabel(GroupBox1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(14, 629, 157, 40);
  Image1->setPixmap(QPixmap(QStringLiteral(":/legend.png")));

  Label34->setFont(forms::SansSerifFont(8));
  Label27->setFont(forms::SansSerifFont(11, true));
  for (QLabel* heading : {Label35, Label36, Label37}) {
    heading->setFont(forms::SansSerifFont(11, true, true));
  }
  for (QLabel* label : {Label34, Label27, Label35, Label36, Label37}) label->adjustSize();

  // Captions on the frame lines, clear of the controls laid out inside.
  auto* groupBoxStyle = new platform::TGroupBoxStyle(this);
  for (QGroupBox* box : findChildren<QGroupBox*>()) box->setStyle(groupBoxStyle);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kTickInterval);
}

void TForm1::CreateView() {
  FView = new view::TSceneView;
  FView->setObjectName(QStringLiteral("FView"));
  FViewContainer = QWidget::createWindowContainer(FView, centralWidget());
  FViewContainer->setObjectName(QStringLiteral("FViewContainer"));
  FViewContainer->setFocusPolicy(Qt::NoFocus);
  connect(FView, &view::TSceneView::paintRequested, this, &TForm1::FormPaint);
  connect(FView, &view::TSceneView::redrawPending, this,
          [this] { FView->ContinueRedraw(Model, Frame); });
  connect(FView, &view::TSceneView::contextRecreated, this, &TForm1::FormResize);
  connect(FView, &view::TSceneView::contextFailed, this, &TForm1::ViewContextFailed);
  connect(FView, &view::TSceneView::mousePressed, this, &TForm1::ViewMousePressed);
  connect(FView, &view::TSceneView::mouseMoved, this, [this](QPoint position) {
    FormMouseMove(position.x() + FViewContainer->x(), position.y() + FViewContainer->y());
  });
  connect(FView, &view::TSceneView::mouseReleased, this, &TForm1::FormMouseUp);
  connect(FView, &view::TSceneView::wheelTurned, this, &TForm1::RouteWheel);
  ViewSettleTimer = new QTimer(this);
  ViewSettleTimer->setObjectName(QStringLiteral("ViewSettleTimer"));
  ViewSettleTimer->setSingleShot(true);
  ViewSettleTimer->setTimerType(Qt::PreciseTimer);
  ViewSettleTimer->setInterval(kViewSettleInterval);
  connect(ViewSettleTimer, &QTimer::timeout, FView, &view::TSceneView::RequestRepaint);
}

// The time menu stands before "Справка", the view menu before the time menu and the analysis
// menu between them. Each lends what it needs of the window through a few functions, and calls
// nothing else of it.
void TForm1::CreateTimeAndAnalysis() {
  Time = new TTimeControl(History, {.window = this,
                                    .before = N1->menuAction(),
                                    .stripArea = centralWidget(),
                                    .runState = [this] { return RunState(); },
                                    .setRunState = [this](TRunState state) { SetRunState(state); },
                                    .tick = [this] { Tick(1); },
                                    .show =
                                        [this] {
                                          FormPaint();
                                          ShowResults();
                                        },
                                    .previewPath = [this] { ViewChanged(); }});
  Presentation = new TPresentationControl(this, Time->Menu->menuAction());
  Analysis = new TAnalysisControl(
      History, {.window = this,
                .before = Time->Menu->menuAction(),
                .fileMenu = File->Menu,
                .view = FView,
                .viewContainer = FViewContainer,
                .frame = &Frame,
                .windowItems = Time->Menu->actions() + QList{Presentation->FullScreenItem},
                .paint = [this] { FormPaint(); }});
  connect(Time, &TTimeControl::MovedInTime, Analysis, &TAnalysisControl::MovedInTime);
  connect(Time, &TTimeControl::SpeedChanged, this, &TForm1::SpeedChanged);
  connect(Time, &TTimeControl::StripToggled, this, [this] {
    LayoutClientArea();
    FormResize();
  });
  connect(Analysis, &TAnalysisControl::PlotsCursorMoved, Time, &TTimeControl::CursorMovedTo);
}

void TForm1::CreatePresentation() {
  ResultsPanelScale = std::make_unique<TPanelScale>(GroupBox2);
  connect(Presentation, &TPresentationControl::TextScaleChanged, this, &TForm1::TextScaleChanged);
}

// Its menu goes leftmost. A variant's title follows the caption and the saved pictures'.
void TForm1::CreateFileControl() {
  File = new TFileControl(
      History, {.window = this,
                .type = [this](const TFileControl::TFieldTexts& texts) { TypeFields(texts); },
                .shownPoint = [this]() -> TFileControl::TShownPoint {
                  return {ComboBox1->currentIndex(), Edit1->text()};
                },
                .timeProblem = [this](double t) { return Time->TimeProblem(t); },
                .moveToTime = [this](double t) { return Time->MoveToTime(t); }});
  connect(File, &TFileControl::TitleChanged, this, [this](const QString& title) {
    setWindowTitle(forms::WithVariantTitle(QString::fromUtf8(kCaption), title));
    Analysis->SetVariantTitle(title);
  });
}

// Full keyboard focus order of the window; disabled controls are skipped on the way.
void TForm1::SetTabOrder() {
  QWidget* const order[] = {
      Edit2,     Edit3,  Edit25,    Edit6,     Edit4,        Edit8,        Edit10,  Edit11,
      ComboBox1, Edit1,  CheckBox1, CheckBox2, Button1,      Button2,      Button3, Button4,
      Edit13,    Edit14, Edit15,    Edit16,    Edit17,       Edit18,       Edit19,  Edit20,
      Edit21,    Edit22, Edit23,    Edit12,    RadioButton1, RadioButton2,
  };
  for (std::size_t k = 1; k < std::size(order); ++k) {
    QWidget::setTabOrder(order[k - 1], order[k]);
  }
}

// Without a name of its own, a control inside a group box is read out by the box's title,
// the same for every field of the box, and a box inside another by the outer box's title.
void TForm1::NameControlsForScreenReaders() {
  const std::pair<QWidget*, QList<const QWidget*>> names[] = {
      {Edit2, {Label1}},
      {Edit3, {Label2, Label3}},
      {Edit25, {Label29, Label30, Label38}},
      {ComboBox1, {GroupBox7}},
      {Edit1, {Label6, Label7}},
      {UpDown1, {Label6, Label7}},
      {Edit4, {Label4}},
      {Edit6, {Label5}},
      {Edit8, {Label8}},
      {Edit10, {Label10}},
      {Edit11, {Label11}},
      {Edit12, {GroupBox10}},
      {Edit13, {Label13}},
      {Edit14, {Label14}},
      {Edit15, {Label15}},
      {Edit16, {Label16}},
      {Edit17, {Label17}},
      {Edit18, {Label18}},
      {Edit22, {Label36, Label22}},
      {Edit19, {Label19}},
      {Edit20, {Label20}},
      {Edit21, {Label21}},
      {Edit23, {Label37, Label23}},
  };
  for (const auto& [control, captions] : names) control->setAccessibleName(JoinedCaption(captions));
  for (QGroupBox* box : findChildren<QGroupBox*>()) box->setAccessibleName(JoinedCaption({box}));
}

void TForm1::ConnectHandlers() {
  connect(N2, &QAction::triggered, this, &TForm1::N2Click);
  connect(N3, &QAction::triggered, this, &TForm1::N3Click);
  connect(N4, &QAction::triggered, this, &TForm1::N4Click);
  const std::pair<QPushButton*, void (TForm1::*)()> buttons[] = {
      {Button1, &TForm1::Button1Click},
      {Button2, &TForm1::Button2Click},
      {Button3, &TForm1::Button3Click},
      {Button4, &TForm1::Button4Click},
  };
  for (const auto& [button, handler] : buttons) {
    connect(button, &QPushButton::clicked, this, handler);
  }
  connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
  connect(CheckBox2, &QCheckBox::toggled, this, &TForm1::CheckBox2Click);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

// The rendering context with the quadric, the viewport width (the other view values start
// as Frame's defaults), the model defaults, the first projection, the trajectory; last,
// the timer, so that the run is under way when the window first shows.
void TForm1::FormCreate() {
  FView->CreateContext();
  TakeViewWidth();
  melovir::SetDefaults(Model);
  Frame.FovY = Frame.FovY - 40.0f;
  FormResize();
  History.CreateTrajectory();
  SetRunState(TRunState::Running);
}

// No tick after this; the trajectory, then the quadric and the context; the view window goes
// with its container.
void TForm1::FormDestroy() {
  SetRunState(TRunState::Paused);
  melovir::ReleaseTrajectory(Model);
  FView->ReleaseContext();
}
