// Placing forms on the screen and controls on the forms.
#include "form_frame.h"

#include <QWidget>

void place_form(QWidget& form, QPoint outer_top_left, QSize outer_size) {
  // On a top-level window, move() places the frame and resize() sizes the client area.
  form.move(outer_top_left);
  form.resize(client_size_of(outer_size));
}

void place_control(QWidget& control, const char* name, QRect geometry) {
  control.setObjectName(name);
  control.setGeometry(geometry);
}
