// The base of the dialogs and the map window.
#include "modal_form.h"

#include <QKeyEvent>

#include "form_frame.h"
#include "form_look.h"

modal_form::modal_form(const QString& caption, QPoint outer_top_left, QSize outer_size) {
  setWindowTitle(caption);
  give_form_look(*this);
  place_form(*this, outer_top_left, outer_size);
}

void modal_form::keyPressEvent(QKeyEvent* event) {
  // QDialog's own handler would reject the dialog on a plain Escape, so the key is accepted here
  // and goes no further. Other keys keep their usual handling.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
