// SPDX-License-Identifier: GPL-3.0-or-later
// Unit1: the main window. Settings panel on the left, the 3D view in the middle, the
// control and results panel on the right; owns the run's history (with the motion model), the
// run's state and the view state. Its methods live in files that call only downwards:
// Unit1.cpp (creation) above Unit1_entry.cpp (the entry fields), which is above Unit1_run.cpp
// (the run's state, the tick and the results), which is above Unit1_view.cpp (the 3D view
// and its navigation); Unit1_results.cpp and Unit1_menu.cpp call nothing of the window.
#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>

#include "forms/file_control.h"
#include "forms/run_state.h"
#include "history/run_history.h"
#include "view/scene_frame.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTimer;
class TAnalysisControl;
class TFileControl;
class TPanelScale;
class TPanelScroller;
class TPresentationControl;
class TTimeControl;
namespace view {
class TSceneView;
}  // namespace view

namespace platform {
class TCloseUpComboBox;
class TUpDown;
}  // namespace platform

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Menu.
  QMenuBar* MainMenu1 = nullptr;
  QMenu* N1 = nullptr;
  QAction* N2 = nullptr;
  QAction* N3 = nullptr;
  QAction* N4 = nullptr;

  // Settings panel.
  QGroupBox* GroupBox1 = nullptr;
  // The panels' scroll bars, shown while the client area is shorter than the layout.
  TPanelScroller* SettingsScroller = nullptr;
  TPanelScroller* ResultsScroller = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLabel* Label29 = nullptr;
  QLabel* Label30 = nullptr;
  QLabel* Label38 = nullptr;
  QLineEdit* Edit25 = nullptr;
  QGroupBox* GroupBox7 = nullptr;
  platform::TCloseUpComboBox* ComboBox1 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLineEdit* Edit1 = nullptr;
  platform::TUpDown* UpDown1 = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QLabel* Label34 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label27 = nullptr;
  QLabel* Label26 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* Edit6 = nullptr;
  QLabel* Label8 = nullptr;
  QLineEdit* Edit8 = nullptr;
  QGroupBox* GroupBox6 = nullptr;
  QLabel* Label10 = nullptr;
  QLineEdit* Edit10 = nullptr;
  QLabel* Label11 = nullptr;
  QLineEdit* Edit11 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QLabel* Image1 = nullptr;

  // Control and results panel.
  QGroupBox* GroupBox2 = nullptr;
  QGroupBox* GroupBox10 = nullptr;
  QLineEdit* Edit12 = nullptr;
  QGroupBox* GroupBox9 = nullptr;
  QLabel* Label35 = nullptr;
  QLabel* Label36 = nullptr;
  QLabel* Label37 = nullptr;
  QLabel* Label13 = nullptr;
  QLineEdit* Edit13 = nullptr;
  QLabel* Label14 = nullptr;
  QLineEdit* Edit14 = nullptr;
  QLabel* Label15 = nullptr;
  QLineEdit* Edit15 = nullptr;
  QLabel* Label16 = nullptr;
  QLineEdit* Edit16 = nullptr;
  QLabel* Label17 = nullptr;
  QLineEdit* Edit17 = nullptr;
  QLabel* Label18 = nullptr;
  QLineEdit* Edit18 = nullptr;
  QLabel* Label22 = nullptr;
  QLineEdit* Edit22 = nullptr;
  QLabel* Label19 = nullptr;
  QLineEdit* Edit19 = nullptr;
  QLabel* Label20 = nullptr;
  QLineEdit* Edit20 = nullptr;
  QLabel* Label21 = nullptr;
  QLineEdit* Edit21 = nullptr;
  QLabel* Label23 = nullptr;
  QLineEdit* Edit23 = nullptr;
  QGroupBox* GroupBox8 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;

  QTimer* Timer1 = nullptr;
  // Runs, single-shot, from each drag, zoom, pan or view key (or move of the time strip) on a
  // path longer than the view draws whole until 150 ms after the last or the mouse's release:
  // meanwhile the frames preview the path (view::TLongPath::Preview), then one frame draws it
  // exactly.
  QTimer* ViewSettleTimer = nullptr;

  // The 3D view: a native OpenGL window in the strip between the two panels.
  view::TSceneView* FView = nullptr;
  QWidget* FViewContainer = nullptr;

  // View state: everything a frame of the view reads besides the model (the view angles
  // and shift, FovY, FViewWidth, the viewport's pan, the draw style, the trajectory check
  // boxes and the arrows). The view window holds the quadric both cones are drawn with.
  view::TSceneFrame Frame;

  // Navigation state.
  bool MouseHeld = false;  // a drag is under way
  int DownX = 0;           // press point of the drag, client pixels
  int DownY = 0;

  // The run: the one motion model of the program, the steps recorded since the restart, the
  // moment shown and the arrow scales. Every window reads it; it alone writes the run values
  // and the trajectory.
  melovir::RunHistory History;
  // The one motion model, held by History: the entry fields write its parameters.
  melovir::MotionModel& Model = History.Model();
  // False only while the run is paused with Button1.
  bool Running = true;

  // The "Время" menu (right of "Анализ") and the "Анализ" menu (left of "Справка"), each
  // with the windows it opens; the "Файл" menu, leftmost, with the variants and the problem.
  TTimeControl* Time = nullptr;
  TAnalysisControl* Analysis = nullptr;
  TFileControl* File = nullptr;
  // The "Вид" menu (left of "Анализ"): full screen and the text's size there.
  TPresentationControl* Presentation = nullptr;

  // Window events.
  void FormCreate();
  void FormResize();
  void FormDestroy();
  void FormPaint();
  // key is a Qt::Key; keys without an action only repaint.
  void FormKeyDown(int key);
  // Client-area coordinates.
  void FormMouseDown(int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp();
  void FormMouseWheelDown();
  void FormMouseWheelUp();

  // The client area below the menu bar.
  int ClientWidth() const;
  int ClientHeight() const;
  // The 3D view's height: the client area's, less the time strip's while it shows (as laid
  // out last).
  int ViewHeight() const;

  // Run control and results (Unit1_run.cpp).
  // The run's state, as Running, Timer1 and Button1 hold it; set only by SetRunState.
  TRunState RunState() const;
  void SetRunState(TRunState state);
  void Timer1Timer();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void CheckBox1Click();
  void CheckBox2Click();

  // Parameter entry (Unit1_entry.cpp).
  void Edit2Change();
  void Edit3Change();
  void Edit25Change();
  void Edit1Change();
  void Edit4Change();
  void Edit6Change();
  void Edit8Change();
  void Edit10Change();
  void Edit11Change();
  void ComboBox1Change();
  void ComboBox1CloseUp();
  // The texts typed into the entry fields one after another, each with its handler as the
  // user's typing raises it (also where the text stays the same), the percent first, which
  // the height reads; then the point list's item chosen.
  void TypeFields(const TFileControl::TFieldTexts& texts);

  // The "Справка" menu (Unit1_menu.cpp).
  void N2Click();
  void N3Click();
  void N4Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // Wheel turns over the point list while it does not hold the focus go to the window.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Tab from the window while it holds the focus for a disabled control.
  bool focusNextPrevChild(bool next) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Builds the menu, the two panels with every control, the 3D view and the timer.
  void CreateControls();
  void CreateView();
  // The "Файл" menu, which lends the entry fields and the moves in time; its variant's title
  // follows the window's caption.
  void CreateFileControl();
  // The "Вид", "Анализ" and "Время" menus, which lend the window's run state and view; the
  // animation's item goes into "Файл".
  void CreateTimeAndAnalysis();
  // The results panel's laid-out state, which its text scale starts from, and the scale
  // followed.
  void CreatePresentation();
  // The text's scale in force changed: the results panel, the time strip and the analysis
  // take it, and the view the room they leave.
  void TextScaleChanged();
  // FViewWidth: in full screen the strip between the panels; out of it, as taken once.
  void FitViewWidth();
  void SetTabOrder();
  // Names each field, the point list and the spinner after its caption, for screen readers.
  void NameControlsForScreenReaders();
  void ConnectHandlers();
  // Connects the entry fields and the point list to their handlers (Unit1_entry.cpp).
  void WireParameterEntry();
  // Panels along the left and right edges, the view between them, all at full height.
  void LayoutClientArea();
  // FViewWidth from the strip between the panels as the client area is now.
  void TakeViewWidth();
  // A tick of `steps` model steps, each after the stop test, then the frame and the results of
  // the last; a tick that finds the run at its end finishes it.
  void Tick(int steps);
  // The speed chosen in "Время": the timer's interval, the legend's first line.
  void SpeedChanged();
  // The result fields of the moment shown; the kinematics window follows them.
  void ShowResults();
  // The result fields paint over a copy of the panel behind them (Unit1_results.cpp), so
  // that a new text repaints the field alone.
  void MakeResultFieldsOpaque();
  // Wheel rotation from the view or from a control that left it: the focused point list
  // takes it first, wherever the pointer is; otherwise it zooms.
  void RouteWheel(int angleDelta);
  // Wheel rotation that zooms: one notch per 120 units.
  void AccumulateWheel(int angleDelta);
  // A press on the view: the window takes the keyboard focus from its controls.
  void ViewMousePressed(QPoint position);
  // No OpenGL context for the view: said once, in a message once the event loop runs; the
  // rest of the window goes on working.
  void ViewContextFailed(const QString& reason);
  // The view values or the moment shown changed by the user: a long path is previewed while
  // they go on changing.
  void ViewChanged();

  bool ViewWidthTaken = false;  // FViewWidth is final (taken from the maximized window)
  // FViewWidth as taken once, while full screen has the view's width follow its strip.
  std::optional<int> LaidOutViewWidth;
  // The analysis windows were last put by the view in full screen.
  bool AnalysisPlacedInFullScreen = false;
  std::unique_ptr<TPanelScale> ResultsPanelScale;
  int WheelRemainder = 0;  // wheel rotation not yet counted as a notch
  // A disabled control for which the window holds the keyboard focus, or nullptr.
  QWidget* FocusKeptFor = nullptr;
};

extern TForm1* Form1;
