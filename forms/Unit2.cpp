#include "forms/Unit2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>

#include "forms/secondary_window.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QDialog(parent, forms::kDocumentWindowFlags) {
  forms::SetUpWindow(this, QStringLiteral("Описание задачи"), QSize(695, 357));

  RichEdit1 = forms::CreateDocumentView(this, QRect(8, 8, 401, 340), false);

  Image1 = new QLabel(this);
  Image1->setGeometry(427, 8, 260, 300);
  Image1->setPixmap(QPixmap(QStringLiteral(":/illustration.png")));

  // Not the default button: Enter in the description breaks the line.
  Button2 = new QPushButton(QStringLiteral("OK"), this);
  Button2->setGeometry(612, 323, 75, 25);
  Button2->setAutoDefault(false);
  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);

  FormCreate();
}

void TForm2::FormCreate() { forms::LoadDocument(RichEdit1, QStringLiteral("View.rtf")); }

// Ends the modal display; the window is only hidden and keeps its text.
void TForm2::Button2Click() { close(); }

// Placed by the window system the first time: the dialog's own centring is left out.
void TForm2::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

// Once it has been shown, later showings keep the place it was left at.
void TForm2::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  setAttribute(Qt::WA_Moved);
}

// The window has no cancel button, so Esc does not close it. Enter presses OK only while
// OK has the focus, as it does any focused push button.
void TForm2::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && Button2->hasFocus()) {
    Button2->click();
  } else if (event->key() != Qt::Key_Escape) {
    QDialog::keyPressEvent(event);
  }
}
