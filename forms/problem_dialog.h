// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog «Задача»: a problem typed as a textbook states it. The body is the moving cone
// by its base radius R and two of its height H, the fixed cone's half-angle γ, its axis'
// tilt τ from the vertical and the radius Rc of the circle its contact point runs along; the
// motion a uniform precession or spin, or the window's law; then the point and the moment t₁.
// While it is typed the dialog shows the main window's fields that the problem becomes. ОК
// keeps it open, with a message naming the field and its range and the text as typed, until
// the problem is one the window can run.
#pragma once

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

#include "model/motion_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace melovir::variant {
struct WindowVariant;
}  // namespace melovir::variant

class TProblemDialog : public QDialog {
  Q_OBJECT

 public:
  // Why the run cannot go to a time t (empty when it can), as «Перейти к моменту» says it.
  using TimeCheck = std::function<QString(double time)>;

  // The fields start with the window's cones, law, point (the point list's item and the
  // percent field's text) and t₁ = 0.
  TProblemDialog(const melovir::MotionModel& window, int pointItem, const QString& percent,
                 TimeCheck check, QWidget* parent);
  ~TProblemDialog() override;

  // The window's law, duration and step, which the problem keeps: taken before each opening.
  void TakeWindow(const melovir::MotionModel& window);
  // The problem as the window's fields take it, once the dialog has closed with ОК.
  const melovir::variant::WindowVariant& Problem() const { return *problem_; }

  QLineEdit* RadiusEdit = nullptr;
  QComboBox* TermsBox = nullptr;  // which two terms give the body besides R
  QLineEdit* HeightEdit = nullptr;
  QLineEdit* FixedHalfAngleEdit = nullptr;
  QLineEdit* AxisTiltEdit = nullptr;
  QLineEdit* ContactCircleEdit = nullptr;
  QComboBox* LawBox = nullptr;  // uniform precession, uniform spin or the window's law
  QLabel* RateLabel = nullptr;
  QLineEdit* RateEdit = nullptr;
  QLabel* WindowLawLabel = nullptr;
  QComboBox* PointBox = nullptr;  // the point list's items
  QLineEdit* PercentEdit = nullptr;
  QLineEdit* MomentEdit = nullptr;
  // The main window's fields the problem becomes, or why it is none.
  QList<QLabel*> ShownFields;  // height, half-angle, slope, A, B, n, point, moment
  QLabel* NoteLabel = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

 public slots:
  void accept() override;

 private:
  struct Fault;
  // The problem read from the fields; throws Fault.
  melovir::variant::WindowVariant Read() const;
  // The fields the chosen terms, law and point use are enabled, the others not.
  void FollowChoices();
  void ShowPreview();

  TimeCheck check_;
  double coefA_ = 0, coefB_ = 0, powerN_ = 0, duration_ = 0, timeStep_ = 0;
  std::unique_ptr<melovir::variant::WindowVariant> problem_;
};
