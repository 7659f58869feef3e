// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/problem_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <utility>

#include "forms/dialog_buttons.h"
#include "forms/form_fonts.h"
#include "numtext/number_text.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"
#include "variant/variant.h"

namespace {

namespace variant = melovir::variant;

// Where the dialog's values are given, for the variant's messages: a file's style of names.
const variant::Source kDialog{"Задача", 0};

// The fields, each with the name of the variant's line it gives and its caption, which
// names it in messages.
struct Field {
  // Pointers to members let one table both create the edits and find their entries; the
  // constructor fills every edit named here before anything else uses one.
  QLineEdit* TProblemDialog::*member;
  const char* objectName;
  // Null for the rate alone: there Read passes the name of the law chosen, so this entry must not
  // be taken without an override.
  const char* parameter;
  const char* caption;
};
// The radius must stay first: the constructor captions its row from kFields[0].
const Field kFields[] = {
    {&TProblemDialog::RadiusEdit, "RadiusEdit", "radius", "Радиус основания R"},
    {&TProblemDialog::HeightEdit, "HeightEdit", "height", "Высота конуса H"},
    {&TProblemDialog::FixedHalfAngleEdit, "FixedHalfAngleEdit", "fixed-half-angle",
     "Угол полураствора неподвижного конуса γ, °"},
    {&TProblemDialog::AxisTiltEdit, "AxisTiltEdit", "axis-tilt", "Наклон оси тела τ, °"},
    {&TProblemDialog::ContactCircleEdit, "ContactCircleEdit", "contact-circle",
     "Радиус окружности касания Rc"},
    {&TProblemDialog::RateEdit, "RateEdit", nullptr, "Угловая скорость"},  // the law's line
    {&TProblemDialog::PercentEdit, "PercentEdit", "percent", "Удаленность точки, % высоты"},
    {&TProblemDialog::MomentEdit, "MomentEdit", "at", "Момент t₁"},
};

// Finds the entry by comparing member pointers; a member the table lacks would get the radius's
// entry, so every edit passed here has to be listed in kFields.
const Field& FieldOf(QLineEdit* TProblemDialog::*member) {
  for (const Field& field : kFields) {
    if (field.member == member) return field;
  }
  return kFields[0];
}

// The two terms that give the body besides its radius.
struct Terms {
  // Item text of TermsBox, added in table order, so the box's index is the index into kTerms. The
  // six rows are the pairs that four terms make, 4·3/2.
  const char* caption;
  QLineEdit* TProblemDialog::*first;
  QLineEdit* TProblemDialog::*second;
};
const Terms kTerms[] = {
    {"высота H и угол γ", &TProblemDialog::HeightEdit, &TProblemDialog::FixedHalfAngleEdit},
    {"высота H и наклон оси τ", &TProblemDialog::HeightEdit, &TProblemDialog::AxisTiltEdit},
    {"высота H и радиус Rc", &TProblemDialog::HeightEdit, &TProblemDialog::ContactCircleEdit},
    {"угол γ и наклон оси τ", &TProblemDialog::FixedHalfAngleEdit, &TProblemDialog::AxisTiltEdit},
    {"угол γ и радиус Rc", &TProblemDialog::FixedHalfAngleEdit, &TProblemDialog::ContactCircleEdit},
    {"наклон оси τ и радиус Rc", &TProblemDialog::AxisTiltEdit, &TProblemDialog::ContactCircleEdit},
};

// The laws of motion, in the list's order, with the rate's line and caption.
enum Law { kPrecession, kSpin, kWindowLaw };
struct LawItem {
  const char* caption;
  // Null means the law takes no rate: FollowChoices then disables the rate's field and label and
  // enables the window law's label.
  const char* parameter;
  const char* rateCaption;
};
// Rows must follow enum Law, because LawBox's index is used both as a Law and as an index here.
const LawItem kLaws[] = {
    {"равномерная прецессия", "precession-rate", "Угловая скорость прецессии ψ′, рад/T"},
    {"равномерное вращение вокруг оси", "spin-rate", "Угловая скорость вращения φ′, рад/T"},
    {"закон окна fi = A*t + B*t^n", nullptr, nullptr},
};

// The point list's items, in list order.
const char* const kPointItems[] = {"точка контакта на основании", "центр основания",
                                   "любая на поверхности конуса"};
// Parallel to kPointItems and indexed by PointBox. Surface has to stay at index 2, which
// FollowChoices tests as a number to enable the percent field.
constexpr variant::PointRule kPointRules[] = {
    variant::PointRule::Contact, variant::PointRule::Center, variant::PointRule::Surface};

// The window's fields shown, in order.
const char* const kShownCaptions[] = {"Высота подвижного конуса:",
                                      "Половина угла при вершине:",
                                      "Угол наклона образующей:",
                                      "A:",
                                      "B:",
                                      "n:",
                                      "Точка:",
                                      "Перейти к моменту:"};

// The variant's names of values, in its messages, as the dialog's captions name them.
QString WithSymbols(QString text) {
  static const std::pair<const char*, const char*> kSymbols[] = {{"fixed-half-angle", "γ"},
                                                                 {"contact-circle", "Rc"},
                                                                 {"precession-rate", "ψ′"},
                                                                 {"spin-rate", "φ′"},
                                                                 {"axis-tilt", "τ"},
                                                                 {"half-angle", "α"},
                                                                 {"radius", "R"},
                                                                 {"height", "H"},
                                                                 {"percent", "%"},
                                                                 {"slope", "β"},
                                                                 {"at", "t₁"}};
  for (const auto& [name, symbol] : kSymbols) {
    // A name counts only when no ASCII letter, digit, underscore or hyphen touches it. So
    // "half-angle" is not found inside "fixed-half-angle", which becomes γ and not "fixed-α", and
    // "at" leaves "rate" alone. The order of the table therefore does not matter.
    const QRegularExpression word(QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(name));
    text.replace(word, QString::fromUtf8(symbol));
  }
  return text;
}

QString Caption(const Field& field) { return QString::fromUtf8(field.caption); }

}  // namespace

// A field whose text cannot be taken, and why.
struct TProblemDialog::Fault {
  // The field to focus after the message, or null when the values are each acceptable but the
  // problem they make together is not.
  QLineEdit* field;
  QString message;
};

// Creates the edits, lays them out, fills them from the window and connects the signals last, so
// that filling does not start a preview from half-filled fields. The preview made through
// TakeWindow already runs Read, which may call check, so check has to be callable before the
// constructor returns.
TProblemDialog::TProblemDialog(const melovir::MotionModel& window, int pointItem,
                               const QString& percent, TimeCheck check, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      check_(std::move(check)) {
  setObjectName(QStringLiteral("ProblemDialog"));
  setWindowTitle(QStringLiteral("Задача"));
  setFont(forms::SansSerifFont(11));
  for (const Field& field : kFields) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromUtf8(field.objectName));
    // The caption set here is read back as the row's caption for the four terms below, and it
    // keeps row from setting another name.
    edit->setAccessibleName(Caption(field));
    edit->setMinimumWidth(110);
    this->*field.member = edit;
  }
  // A control with its caption, by which a screen reader names it.
  const auto row = [](QFormLayout* form, const QString& caption, QWidget* control) {
    // Read gets the rate's caption back by cutting one character off its label, so exactly one
    // colon may follow the caption here and in FollowChoices.
    auto* label = new QLabel(caption + u':');
    label->setBuddy(control);
    // Edits already have a name from kFields; the combo boxes get theirs here.
    if (control->accessibleName().isEmpty()) control->setAccessibleName(caption);
    form->addRow(label, control);
    return label;
  };

  auto* body = new QGroupBox(QStringLiteral("Тело и неподвижный конус"));
  auto* bodyForm = new QFormLayout(body);
  row(bodyForm, Caption(kFields[0]), RadiusEdit);
  TermsBox = new QComboBox;
  TermsBox->setObjectName(QStringLiteral("TermsBox"));
  for (const Terms& terms : kTerms) TermsBox->addItem(QString::fromUtf8(terms.caption));
  row(bodyForm, QStringLiteral("Кроме R задано"), TermsBox);
  for (QLineEdit* edit : {HeightEdit, FixedHalfAngleEdit, AxisTiltEdit, ContactCircleEdit}) {
    row(bodyForm, edit->accessibleName(), edit);
  }

  auto* motion = new QGroupBox(QStringLiteral("Движение"));
  auto* motionForm = new QFormLayout(motion);
  LawBox = new QComboBox;
  LawBox->setObjectName(QStringLiteral("LawBox"));
  for (const LawItem& law : kLaws) LawBox->addItem(QString::fromUtf8(law.caption));
  row(motionForm, QStringLiteral("Закон движения"), LawBox);
  // The label is kept because FollowChoices changes its text with the law and Read quotes it in
  // messages.
  RateLabel = row(motionForm, QString::fromUtf8(kLaws[kPrecession].rateCaption), RateEdit);
  WindowLawLabel = new QLabel;
  WindowLawLabel->setObjectName(QStringLiteral("WindowLawLabel"));
  motionForm->addRow(WindowLawLabel);

  auto* point = new QGroupBox(QStringLiteral("Точка и момент"));
  auto* pointForm = new QFormLayout(point);
  PointBox = new QComboBox;
  PointBox->setObjectName(QStringLiteral("PointBox"));
  for (const char* item : kPointItems) PointBox->addItem(QString::fromUtf8(item));
  row(pointForm, QStringLiteral("Точка на подвижном конусе"), PointBox);
  row(pointForm, Caption(FieldOf(&TProblemDialog::PercentEdit)), PercentEdit);
  row(pointForm, Caption(FieldOf(&TProblemDialog::MomentEdit)), MomentEdit);

  auto* shown = new QGroupBox(QStringLiteral("Поля главного окна после «ОК»"));
  auto* shownForm = new QFormLayout(shown);
  // Makes one label for each caption, in the same order; ShowPreview fills them by index.
  for (const char* caption : kShownCaptions) {
    auto* value = new QLabel;
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shownForm->addRow(QString::fromUtf8(caption), value);
    ShownFields << value;
  }
  NoteLabel = new QLabel;
  NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
  NoteLabel->setWordWrap(true);
  NoteLabel->setMinimumWidth(300);
  shownForm->addRow(NoteLabel);

  QDialogButtonBox* buttons = forms::OkCancelButtons(this, OkButton, CancelButton);

  auto* terms = new QVBoxLayout;
  for (QGroupBox* box : {body, motion, point}) terms->addWidget(box);
  auto* columns = new QHBoxLayout;
  columns->addLayout(terms);
  columns->addWidget(shown, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);
  // The dialog keeps to its size hint and cannot be resized by hand; it follows the layout as the
  // note below the fields grows or shrinks.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The window's own problem: its cones, its point, its law.
  RadiusEdit->setText(platform::ShortestText(window.BaseRadius));
  HeightEdit->setText(platform::ShortestText(window.ConeHeight));
  // The fixed cone's half-angle is the complement of the slope: a slope of 60° gives γ = 30°.
  FixedHalfAngleEdit->setText(platform::ShortestText(90 - window.SlopeDeg));
  AxisTiltEdit->setText(platform::ShortestText(window.AxisAngleDeg));
  ContactCircleEdit->setText(platform::ShortestText(window.FixedRadius));
  // A starting value only: the window's law is chosen below, and under it the rate is neither
  // enabled nor read.
  RateEdit->setText(QStringLiteral("1"));
  LawBox->setCurrentIndex(kWindowLaw);
  PointBox->setCurrentIndex(pointItem);
  PercentEdit->setText(percent);
  MomentEdit->setText(QStringLiteral("0"));
  // Comes after all fields and choices are set, since it ends in a preview that reads them.
  TakeWindow(window);

  // Keyboard focus in the order the dialog reads.
  QWidget* const order[] = {RadiusEdit,   TermsBox,          HeightEdit, FixedHalfAngleEdit,
                            AxisTiltEdit, ContactCircleEdit, LawBox,     RateEdit,
                            PointBox,     PercentEdit,       MomentEdit, OkButton,
                            CancelButton};
  // Links neighbours pairwise, starting from the second widget, so the array's order is the whole
  // Tab chain.
  for (std::size_t k = 1; k < std::size(order); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
  RadiusEdit->setFocus(Qt::OtherFocusReason);
  for (const Field& field : kFields) {
    connect(this->*field.member, &QLineEdit::textChanged, this, &TProblemDialog::ShowPreview);
  }
  for (QComboBox* box : {TermsBox, LawBox, PointBox}) {
    // A new choice changes which fields count, so it goes through FollowChoices, which ends with
    // the preview itself.
    connect(box, &QComboBox::currentIndexChanged, this, &TProblemDialog::FollowChoices);
  }
  // The indexes were set before the connections existed, so the enabled states are brought into
  // line with them here.
  FollowChoices();
}

// Defined here, where WindowVariant is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TProblemDialog::~TProblemDialog() = default;

// Renews only the law, duration and step, and leaves what was typed in the fields untouched. The
// preview is redone because Read builds the problem from these values too.
void TProblemDialog::TakeWindow(const melovir::MotionModel& window) {
  coefA_ = window.CoefA;
  coefB_ = window.CoefB;
  powerN_ = window.PowerN;
  duration_ = window.Duration;
  timeStep_ = window.TimeStep;
  WindowLawLabel->setText(QStringLiteral("fi = %1*t + %2*t^%3, как в окне")
                              .arg(platform::ShortestText(coefA_), platform::ShortestText(coefB_),
                                   platform::ShortestText(powerN_)));
  ShowPreview();
}

void TProblemDialog::FollowChoices() {
  // A combo box with nothing chosen has index -1; it is treated as the first row, here and in Read
  // alike.
  const Terms& terms = kTerms[std::max(0, TermsBox->currentIndex())];
  for (QLineEdit* TProblemDialog::*member :
       {&TProblemDialog::HeightEdit, &TProblemDialog::FixedHalfAngleEdit,
        &TProblemDialog::AxisTiltEdit, &TProblemDialog::ContactCircleEdit}) {
    (this->*member)->setEnabled(member == terms.first || member == terms.second);
  }
  const LawItem& law = kLaws[std::max(0, LawBox->currentIndex())];
  RateEdit->setEnabled(law.parameter != nullptr);
  RateLabel->setEnabled(law.parameter != nullptr);
  // The window's law has no rate caption, so the label keeps the previous one, disabled.
  if (law.rateCaption != nullptr) RateLabel->setText(QString::fromUtf8(law.rateCaption) + u':');
  WindowLawLabel->setEnabled(law.parameter == nullptr);
  PercentEdit->setEnabled(PointBox->currentIndex() == 2);
  ShowPreview();
}

// Stops at the first fault, going from the radius through the chosen terms, the rate, the percent
// and the moment to the problem as a whole. Only fields that the choices use are read, so unusable
// text left in a disabled field raises no fault.
melovir::variant::WindowVariant TProblemDialog::Read() const {
  variant::Variant v;
  // Each field read as the window's fields are, then taken as the variant's line.
  const auto take = [&](QLineEdit* TProblemDialog::*member, const char* parameter = nullptr) {
    const Field& field = FieldOf(member);
    // Without a name from the caller the field's own is used; only the rate's call passes one.
    if (parameter == nullptr) parameter = field.parameter;
    QLineEdit* edit = this->*member;
    // The rate is named as the law chosen names it.
    const QString caption =
        member == &TProblemDialog::RateEdit ? RateLabel->text().chopped(1) : Caption(field);
    long double value = 0;
    try {
      value = platform::StrToFloat(edit->text());
    } catch (const numtext::ConversionError&) {
      // All three values go into a single arg call, so a "%2" typed by the user, or the percent
      // sign in a caption, is not taken for a place to fill.
      throw Fault{edit, QStringLiteral("%1: «%2» — не число. Введите действительное число; в "
                                       "качестве разделителя целой и дробной части используйте "
                                       "«%3».")
                            .arg(caption, edit->text(), platform::DecimalSeparator())};
    }
    // The variant's reason after its own naming of the value ("radius: '0' "), if any.
    const std::string text = numtext::ShortestText(value, ".");
    // The number goes on as text with a point, whatever separator was typed, and SetParameter
    // judges it as it would a variant's line.
    try {
      variant::SetParameter(v, parameter, text, kDialog);
    } catch (const variant::VariantError& error) {
      const std::string& reason = error.Reason().Russian;
      const std::string naming = std::string(parameter) + ": " + variant::Quoted(text) + " ";
      // For the radius typed as 0, a reason starting "radius: '0' " loses that part, and the
      // message names the field by its caption instead. A reason that starts otherwise is shown
      // whole.
      const bool named = reason.starts_with(naming);
      throw Fault{edit, QStringLiteral("%1: «%2» %3.")
                            .arg(caption, edit->text(),
                                 WithSymbols(QString::fromStdString(
                                     named ? reason.substr(naming.size()) : reason)))};
    }
  };
  take(&TProblemDialog::RadiusEdit);
  const Terms& terms = kTerms[std::max(0, TermsBox->currentIndex())];
  for (QLineEdit* TProblemDialog::*member :
       {&TProblemDialog::HeightEdit, &TProblemDialog::FixedHalfAngleEdit,
        &TProblemDialog::AxisTiltEdit, &TProblemDialog::ContactCircleEdit}) {
    if (member == terms.first || member == terms.second) take(member);
  }
  const Law law = static_cast<Law>(std::max(0, LawBox->currentIndex()));
  if (law == kWindowLaw) {
    // The window's coefficients are copied as numbers, not read back from WindowLawLabel's text.
    v.CoefA = coefA_;
    v.CoefB = coefB_;
    v.PowerN = powerN_;
  } else {
    take(&TProblemDialog::RateEdit, kLaws[law].parameter);
  }
  v.Duration = duration_;
  v.TimeStep = timeStep_;
  v.Point = kPointRules[std::max(0, PointBox->currentIndex())];
  // The percent matters only for a point on the surface; for the other two its field is skipped.
  if (v.Point == variant::PointRule::Surface) take(&TProblemDialog::PercentEdit);
  take(&TProblemDialog::MomentEdit);
  // Needs the moment taken just above, which fills v.At. An empty answer means the run can go to
  // that time; otherwise the answer becomes the message, against the moment's field.
  if (const QString problem = check_(v.At->front()); !problem.isEmpty()) {
    throw Fault{MomentEdit,
                Caption(FieldOf(&TProblemDialog::MomentEdit)) + QStringLiteral(": ") + problem};
  }
  try {
    // The fields passed one by one, so a refusal here concerns their combination: the fault names
    // no field.
    variant::CheckVariant(v);
    return variant::ForWindow(v);
  } catch (const variant::VariantError& error) {
    throw Fault{nullptr, QStringLiteral("Такой задачи окно не решит: %1.")
                             .arg(WithSymbols(QString::fromStdString(error.Reason().Russian)))};
  }
}

// Read finishes or throws before any label is touched, so the labels show either one whole problem
// or dashes with the reason, never a mix of old and new values.
void TProblemDialog::ShowPreview() {
  try {
    const variant::WindowVariant problem = Read();
    const QString point =
        problem.Point == variant::PointRule::Surface
            ? QStringLiteral("%1, %2 %")
                  .arg(PointBox->currentText(), platform::ShortestText(problem.Percent))
            : PointBox->currentText();
    // Same order as kShownCaptions, and at least as many entries as ShownFields has labels, since
    // the loop below indexes by the label count.
    const QString texts[] = {platform::ShortestText(problem.ConeHeight),
                             platform::ShortestText(problem.HalfAngleDeg),
                             platform::ShortestText(problem.SlopeDeg),
                             platform::ShortestText(problem.CoefA),
                             platform::ShortestText(problem.CoefB),
                             platform::ShortestText(problem.PowerN),
                             point,
                             QStringLiteral("t = %1").arg(platform::ShortestText(*problem.Moment))};
    for (int k = 0; k < ShownFields.size(); ++k) ShownFields[k]->setText(texts[k]);
    QStringList notes;
    for (const variant::Wording& note : problem.NotShown) {
      notes << WithSymbols(QString::fromStdString(note.Russian));
    }
    // With no notes the joined text is empty, which also clears the message of an earlier fault.
    NoteLabel->setText(notes.join(u'\n'));
  } catch (const Fault& fault) {
    for (QLabel* shown : ShownFields) shown->setText(QStringLiteral("—"));
    NoteLabel->setText(fault.message);
  }
}

// The problem read once more, as it stands when ОК is pressed.
void TProblemDialog::accept() {
  // The dialog closes only through the base accept at the end. A fault returns before it, with
  // problem_ unchanged, so after ОК Problem() refers to a problem that passed Read.
  try {
    problem_ = std::make_unique<variant::WindowVariant>(Read());
  } catch (const Fault& fault) {
    platform::ShowMessage(fault.message, this);
    // Done once the message has been shown; a fault of the whole problem has no field, and the
    // focus is then left alone.
    if (fault.field != nullptr) fault.field->setFocus(Qt::OtherFocusReason);
    return;
  }
  QDialog::accept();
}
