// A push button that Enter presses as well as space while it has the focus.
#pragma once

#include <QPushButton>

// Never a default button: Enter elsewhere on its form does not press it, and the form
// never picks it as the one Enter presses.
class push_button : public QPushButton {
  Q_OBJECT

 public:
  push_button(const QString& caption, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
