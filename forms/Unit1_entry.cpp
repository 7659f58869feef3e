// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter entry of the main window: the entry fields and the point list change the model
// while the user types, and restart the run where the model has changed.
#include <QLabel>
#include <QLineEdit>
#include <new>
#include <utility>

#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/time_control.h"
#include "numtext/number_text.h"
#include "platform/close_up_combo_box.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"
#include "platform/up_down.h"

namespace {

using melovir::Extended;

// The items of the point list, in list order.
enum PointChoice { kContactPoint = 0, kBaseCenter = 1, kSurfacePoint = 2 };

// A trajectory buffer that could not take its new length; the message of a bad entry
// covers it like a bad number.
struct TrajectoryResizeError {};

// The whole text of a field as a number; throws numtext::ConversionError.
Extended FieldValue(const QLineEdit* field) { return platform::StrToFloat(field->text()); }

// A plain assignment of the field's value, stored at float64.
void Assign(double& target, const QLineEdit* field) {
  target = static_cast<double>(FieldValue(field));
}

// Duration or time step: the new value stays in force even when the buffer cannot follow.
void AssignAndResize(melovir::MotionModel& model, double& target, const QLineEdit* field) {
  Assign(target, field);
  if (melovir::ResizeTrajectory(model) != melovir::ResizeResult::Ok) {
    throw TrajectoryResizeError{};
  }
}

// The one message for a bad entry. It names the decimal separator actually in force, so
// the advice stays right where the user's locale does not use a comma.
QString BadEntryMessage() {
  return QStringLiteral(
             "Некорректно введены данные! Введите действительное число! "
             "В качестве разделителя целой и дробной части используйте \"%1\"!")
      .arg(platform::DecimalSeparator());
}

// Runs the body of a field handler. A text that is not a number, a buffer that cannot be
// resized or memory running short ends it where it stands, keeps what it stored so far,
// and shows the message once the error has been left behind. What the analysis draws from
// the run's parameters follows whatever was stored.
template <typename Body>
void ApplyEntry(TForm1& form, Body body) {
  bool failed = false;
  try {
    body();
  } catch (const numtext::ConversionError&) {
    failed = true;
  } catch (const TrajectoryResizeError&) {
    failed = true;
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  form.Analysis->FollowParameters();
  form.Time->FollowParameters();
  if (failed) platform::ShowMessage(BadEntryMessage(), &form);
}

// The body of a field that changes the model; when it goes through, the run restarts.
template <typename Body>
void ApplyAndRestart(TForm1& form, Body body) {
  ApplyEntry(form, [&form, &body] {
    body();
    form.Button2Click();
  });
}

// The distance of the point from the apex is set by these four, enabled only together.
void SetDepthControlsEnabled(TForm1& form, bool enabled) {
  form.Label6->setEnabled(enabled);
  form.Label7->setEnabled(enabled);
  form.Edit1->setEnabled(enabled);
  form.UpDown1->setEnabled(enabled);
}

}  // namespace

void TForm1::WireParameterEntry() {
  if (UpDown1->associate() == nullptr) {
    UpDown1->setRange(0, 100);
    UpDown1->setIncrement(1);
    UpDown1->setPosition(100);
    UpDown1->setAssociate(Edit1);
  }
  const std::pair<QLineEdit*, void (TForm1::*)()> fields[] = {
      {Edit2, &TForm1::Edit2Change},   {Edit3, &TForm1::Edit3Change},
      {Edit25, &TForm1::Edit25Change}, {Edit1, &TForm1::Edit1Change},
      {Edit4, &TForm1::Edit4Change},   {Edit6, &TForm1::Edit6Change},
      {Edit8, &TForm1::Edit8Change},   {Edit10, &TForm1::Edit10Change},
      {Edit11, &TForm1::Edit11Change},
  };
  for (const auto& [field, handler] : fields) {
    connect(field, &QLineEdit::textChanged, this, handler);
  }
  // A step at a limit writes the same text again, which is still a change of Edit1.
  connect(UpDown1, &platform::TUpDown::textRewritten, this, &TForm1::Edit1Change);
  // The user's choice, with the mouse, the keys or the wheel; a choice of the item already
  // shown counts too, so its rule runs again. Changes made by the program stay silent.
  connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
  connect(ComboBox1, &platform::TCloseUpComboBox::closedUp, this, &TForm1::ComboBox1CloseUp);
}

// The height is stored before the percent is read: a bad percent leaves the new height in
// force with the point, the geometry and the run as they were.
void TForm1::Edit2Change() {
  ApplyAndRestart(*this, [this] {
    const Extended height = FieldValue(Edit2);
    melovir::StoreConeHeight(Model, height);
    const Extended percent = FieldValue(Edit1);
    melovir::SetConeHeight(Model, height, percent);
  });
}

void TForm1::Edit3Change() {
  ApplyAndRestart(*this, [this] { melovir::SetHalfAngle(Model, FieldValue(Edit3)); });
}

void TForm1::Edit25Change() {
  ApplyAndRestart(*this, [this] { melovir::SetSlope(Model, FieldValue(Edit25)); });
}

// The percent places a surface point whichever item the point list shows.
void TForm1::Edit1Change() {
  ApplyAndRestart(*this, [this] { melovir::PlaceSurfacePoint(Model, FieldValue(Edit1)); });
}

void TForm1::Edit4Change() {
  ApplyAndRestart(*this, [this] { Assign(Model.CoefA, Edit4); });
}

void TForm1::Edit6Change() {
  ApplyAndRestart(*this, [this] { Assign(Model.CoefB, Edit6); });
}

void TForm1::Edit8Change() {
  ApplyAndRestart(*this, [this] { Assign(Model.PowerN, Edit8); });
}

// Duration and time step only resize the buffer: the run goes on, stays paused or stays
// finished. A failed resize keeps the new value and the buffer as it was.
void TForm1::Edit10Change() {
  ApplyEntry(*this, [this] { AssignAndResize(Model, Model.Duration, Edit10); });
}

void TForm1::Edit11Change() {
  ApplyEntry(*this, [this] { AssignAndResize(Model, Model.TimeStep, Edit11); });
}

// The percent of the third item is read without the entry message: a bad one goes to the
// default error report and changes nothing, not even the enabled state of the four.
void TForm1::ComboBox1Change() {
  switch (ComboBox1->currentIndex()) {
    case kContactPoint:
      melovir::PlaceContactPoint(Model);
      SetDepthControlsEnabled(*this, false);
      break;
    case kBaseCenter:
      melovir::PlaceBaseCenter(Model);
      SetDepthControlsEnabled(*this, false);
      break;
    case kSurfacePoint: {
      Extended percent = 0;
      try {
        percent = FieldValue(Edit1);
      } catch (const numtext::ConversionError& error) {
        platform::ShowErrorReport(QString::fromStdString(error.what()), this);
        return;
      }
      melovir::PlaceSurfacePoint(Model, percent);
      SetDepthControlsEnabled(*this, true);
      break;
    }
    default:
      break;
  }
  Button2Click();
}

// Closing the list restarts the run even when the choice stayed the same.
void TForm1::ComboBox1CloseUp() { Button2Click(); }

// The texts are valid numbers, so no handler meets a bad entry.
void TForm1::TypeFields(const TFileControl::TFieldTexts& texts) {
  struct Typed {
    QLineEdit* field;
    const QString& text;
    void (TForm1::*handler)();
  };
  const Typed fields[] = {
      {Edit1, texts.percent, &TForm1::Edit1Change},
      {Edit2, texts.height, &TForm1::Edit2Change},
      {Edit3, texts.halfAngle, &TForm1::Edit3Change},
      {Edit25, texts.slope, &TForm1::Edit25Change},
      {Edit4, texts.a, &TForm1::Edit4Change},
      {Edit6, texts.b, &TForm1::Edit6Change},
      {Edit8, texts.n, &TForm1::Edit8Change},
      {Edit10, texts.duration, &TForm1::Edit10Change},
      {Edit11, texts.step, &TForm1::Edit11Change},
  };
  for (const Typed& typed : fields) {
    if (typed.field->text() == typed.text) {
      (this->*typed.handler)();
    } else {
      typed.field->setText(typed.text);
    }
    // A long number shows its first digits in a narrow field.
    typed.field->setCursorPosition(0);
  }
  // As at the program's start: the first item shown, its rule not applied.
  if (!texts.pointItem) {
    ComboBox1->setCurrentIndex(kContactPoint);
    SetDepthControlsEnabled(*this, false);
    return;
  }
  ComboBox1->setCurrentIndex(*texts.pointItem);
  ComboBox1Change();
}
