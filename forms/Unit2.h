// Unit2: the task description window. The description, read from "View.rtf" at start-up,
// beside an illustration of the task; the text can be edited but is never saved.
#pragma once

#include <QDialog>

class QTextEdit;
class QLabel;
class QPushButton;

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  QTextEdit* RichEdit1 = nullptr;
  QLabel* Image1 = nullptr;
  QPushButton* Button2 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void Button2Click();
};

extern TForm2* Form2;
