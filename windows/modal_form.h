// The base of the dialogs and the map window: a modal form with no owner that Escape
// does not close.
#pragma once

#include <QDialog>

class modal_form : public QDialog {
  Q_OBJECT

 public:
  // Captioned, in the forms' common look, with its frame at `outer_top_left` and the
  // outer size it was laid out with.
  modal_form(const QString& caption, QPoint outer_top_left, QSize outer_size);

 protected:
  // Escape is not a way out: only the form's own buttons and its frame close it.
  void keyPressEvent(QKeyEvent* event) override;
};
