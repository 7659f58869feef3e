// Unit1: the main window. Settings panel on the left, the 3D view in the middle, the
// control and results panel on the right; owns the motion model and the view state.
#pragma once

#include <QMainWindow>

#include "forms/run_record.h"
#include "model/motion_model.h"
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
class TAnimationExport;
class TArrowLegend;
class TGoToTimeDialog;
class TKinematicsWindow;
class TPanelScroller;
class TPlotsWindow;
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
  // The "Анализ" menu, left of "Справка"; its check items start unchecked at every start.
  QMenu* AnalysisMenu = nullptr;
  QAction* PointVectorsItem = nullptr;       // v and a at the tracked point
  QAction* AccelerationPartsItem = nullptr;  // the parts of a; enabled with the item above
  QAction* InstantAxisItem = nullptr;        // the instantaneous axis, omega and epsilon
  QAction* MomentScaleItem = nullptr;        // each kind's largest arrow now is the generatrix
  QAction* RunScaleItem = nullptr;           // ... the largest of the whole run is
  QAction* PlotsItem = nullptr;              // opens the plots window
  QAction* SaveImageItem = nullptr;          // saves the 3D view as PNG
  QAction* RecordAnimationItem = nullptr;    // writes the run as an animated GIF
  QAction* KinematicsItem = nullptr;         // opens the window of the body's kinematics
  // The "Время" menu, right of "Анализ" (Unit1_time.cpp); each item stops the run first.
  QMenu* TimeMenu = nullptr;
  QAction* StepForwardItem = nullptr;  // one step, as a tick makes it
  QAction* StepBackItem = nullptr;     // back to the step before the time shown
  QAction* GoToTimeItem = nullptr;     // asks for a time and shows the run at it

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
  // Runs, single-shot, from each drag, zoom, pan or view key on a path longer than the view
  // draws whole until 150 ms after the last or the mouse's release: meanwhile the frames
  // preview the path (view::TLongPath::Preview), then one frame draws it exactly.
  QTimer* ViewSettleTimer = nullptr;

  // The 3D view: a native OpenGL window in the strip between the two panels.
  view::TSceneView* FView = nullptr;
  QWidget* FViewContainer = nullptr;
  TArrowLegend* ArrowLegend = nullptr;  // colours of the arrows shown, in the view's corner

  // View state: everything a frame of the view reads besides the model (the view angles
  // and shift, FovY, FViewWidth, the viewport's pan, the draw style, the trajectory check
  // boxes and the arrows). The view window holds the quadric both cones are drawn with.
  view::TSceneFrame Frame;

  // Navigation state.
  bool MouseHeld = false;  // a drag is under way
  int DownX = 0;           // press point of the drag, client pixels
  int DownY = 0;

  // The one motion model of the program.
  melovir::MotionModel Model;
  // False only while the run is paused with Button1.
  bool Running = true;

  // Analysis of the run: the record of every step's sample and the run's arrow scales, which
  // the analysis windows follow, and the plots window, made when it is first opened.
  TRunRecord* const RunRecord = new TRunRecord(this);
  TPlotsWindow* PlotsWindow = nullptr;
  // The time dialog and the window of the body's kinematics, made when first opened.
  TGoToTimeDialog* GoToTimeDialog = nullptr;
  TKinematicsWindow* KinematicsWindow = nullptr;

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

  // Run control and results.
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

  // Menu.
  void N2Click();
  void N3Click();
  void N4Click();
  void PointVectorsItemClick();
  void AccelerationPartsItemClick();
  void InstantAxisItemClick();
  void PlotsItemClick();
  void SaveImageItemClick();
  void RecordAnimationItemClick();
  void KinematicsItemClick();
  void StepForwardItemClick();
  void StepBackItemClick();
  void GoToTimeItemClick();
  // The run stopped and shown at time t, 0 < t: the path of the run up to t (stepped on to
  // t where the run has not got so far) and the state at t; it goes on from t.
  void MoveToTime(double t);
  // Why a time cannot be moved to (a NaN: a text that is no number), or nothing.
  QString TimeProblem(double t) const;
  // The 3D view as drawn now (view values and arrows), rendered offscreen at factor times
  // its size and written to path as PNG. A failure is shown in a message box; false then.
  // With captioned, the time and the run's parameters are written in its upper left corner.
  bool SaveViewImage(const QString& path, int factor, bool captioned = false);
  // «Записать анимацию…» of the run as it stands, its frames drawn as the view is drawn now.
  TAnimationExport AnimationExport();
  // The picture of the view for a state of the run (the model's own or a clip's), drawn with
  // frame offscreen at factor times the view's pixels, with the legend and, captioned, the
  // state's time and the run's parameters: what SaveViewImage saves.
  QImage ViewPicture(const melovir::MotionModel& state, view::TSceneFrame frame, int factor,
                     bool captioned) const;
  // The arrow legend, as the view shows it, painted onto the view's picture at factor.
  void PaintLegendOnto(QImage& image, int factor) const;
  // The time and the run's parameters, painted onto the view's picture at factor.
  void PaintCaptionOnto(QImage& image, int factor, double time) const;
  // The run's parameters as a line, as the titles of saved plots show them.
  QString RunParametersText() const;
  // The scales the arrows are drawn to now: the moment's or the run's, as chosen.
  melovir::RunScales ArrowScales() const;
  // The arrows the analysis items choose now, with their scales.
  view::TAnalysisArrows ShownArrows() const;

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
  void ShowResults();
  // The result fields with the point's coordinates from the path entry position.
  void ShowResults(const melovir::TPoint3& position);
  // The "Анализ" menu and the arrow legend (Unit1_menu.cpp).
  void CreateAnalysisMenu();
  // A new run: the record cleared, the arrow scales taken anew.
  void AnalysisRestarted();
  // A step made: its sample recorded.
  void AnalysisStepped();
  // An arrow item toggled: the dependent item, the scales, the legend, the frame.
  void ArrowsChanged();
  // The arrow scales of the frame to come, while an arrow is shown: the moment's, or the
  // run's, taken again when the model's parameters or point differ from those they were
  // taken from; before every frame.
  void TakeArrowScalesIfShown();
  // The "Время" menu and the last item of "Анализ" (Unit1_time.cpp).
  void CreateTimeMenu();
  // The run stopped as Button1 stops it, if it is going.
  void StopRun();
  // A finished run made a stopped one again.
  void ReopenRun();
  // One step of the run from the time shown, recorded unless the record holds it already.
  void StepRun();
  // The path made of the first `steps` recorded steps.
  void LayRecordedPath(std::size_t steps);
  // The record extended by the run's steps up to time t.
  void RecordRunUpTo(double t);
  // The run shown at time t: the recorded steps before t as the path, then the state at t.
  void ShowRunAt(double t);
  // The run shown at t = 0, as a restart leaves it.
  void ShowRunStart();
  // The frame, the result fields (with the point at position), the plots' cursor and the
  // kinematics window after a move in time.
  void ShowMovedState(const melovir::TPoint3& position);
  // The plots' cursor on the sample of the time shown.
  void ShowTimeInPlots();
  // The record cut to its first count samples.
  void CutRecord(std::size_t count);
  // The plots' cursor put on the sample at time t by the user: a stopped run moves there.
  void PlotsCursorMoved(double t);
  // The kinematics window brought up to the state shown, while it is shown.
  void ShowKinematics();
  // The result fields paint over a copy of the panel behind them (Unit1_results.cpp), so
  // that a new text repaints the field alone.
  void MakeResultFieldsOpaque();
  // The run state "running": Running, Button1 and Timer1.
  void SetRunning();
  // The end of a run disables Button1; a focus it held stays with it in effect.
  void DisableRunButton();
  // Wheel rotation from the view or from a control that left it: the focused point list
  // takes it first, wherever the pointer is; otherwise it zooms.
  void RouteWheel(int angleDelta);
  // Wheel rotation that zooms: one notch per 120 units.
  void AccumulateWheel(int angleDelta);
  // A press on the view: the window takes the keyboard focus from its controls.
  void ViewMousePressed(QPoint position);
  // The view values changed by the user: a long path is previewed while they go on changing.
  void ViewChanged();

  bool ViewWidthTaken = false;  // FViewWidth is final (taken from the maximized window)
  int WheelRemainder = 0;       // wheel rotation not yet counted as a notch
  // A disabled control for which the window holds the keyboard focus, or nullptr.
  QWidget* FocusKeptFor = nullptr;
};

extern TForm1* Form1;
