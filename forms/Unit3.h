// Unit3: the window of help on starting and controlling the program.
#pragma once

#include <QDialog>

class QTextEdit;

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  QTextEdit* RichEdit1 = nullptr;

 private:
  void FormCreate();
};

extern TForm3* Form3;
