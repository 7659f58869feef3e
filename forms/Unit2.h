// Unit2: the task description window.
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

 private:
  void FormCreate();
  void Button2Click();
};

extern TForm2* Form2;
