#include "forms/Unit3.h"

#include <QKeyEvent>
#include <QTextEdit>

#include "forms/secondary_window.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QDialog(parent, forms::kDocumentWindowFlags) {
  forms::SetUpWindow(this, QStringLiteral("Запуск и управление"), QSize(537, 478));

  RichEdit1 = forms::CreateDocumentView(this, rect(), true);

  FormCreate();
}

void TForm3::FormCreate() {
  RichEdit1->clear();
  forms::LoadDocument(RichEdit1, QStringLiteral("help.rtf"));
}

// Placed by the window system the first time: the dialog's own centring is left out.
void TForm3::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

// Once it has been shown, later showings keep the place it was left at.
void TForm3::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  setAttribute(Qt::WA_Moved);
}

// The window is closed with its title-bar button only, not with Esc.
void TForm3::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) QDialog::keyPressEvent(event);
}
