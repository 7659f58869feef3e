// Unit3: the window of help on starting and controlling the program, read from "help.rtf"
// at start-up and shown read-only.
#pragma once

#include <QDialog>

class QTextEdit;

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  QTextEdit* RichEdit1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
};

extern TForm3* Form3;
