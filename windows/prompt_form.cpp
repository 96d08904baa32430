// The shared part of the move and arrow dialogs.
#include "prompt_form.h"

#include "form_frame.h"
#include "form_look.h"

prompt_form::prompt_form(const QString& caption, QPoint outer_top_left, QSize outer_size,
                         room_number player_room, const QString& question,
                         const prompt_layout& layout)
    : modal_form(caption, outer_top_left, outer_size),
      Where(new QLabel("You are currently in room #" + QString::number(player_room), this)),
      Label1(new QLabel(question, this)),
      Okay_button(new push_button("&OK", this)),
      Cancel(new push_button("&Cancel", this)) {
  const QFont label_font = sans_font(small_font_pixels, font_weight::bold);
  const QFont button_font = sans_font(medium_font_pixels, font_weight::bold);
  Where->setFont(label_font);
  Label1->setFont(label_font);
  Okay_button->setFont(button_font);
  Cancel->setFont(button_font);

  place_control(*Where, "Where", QRect(layout.where, QSize(0, 0)));
  Where->adjustSize();
  place_control(*Label1, "Label1", layout.question);
  place_control(*Okay_button, "Okay_button", layout.okay);
  place_control(*Cancel, "Cancel", layout.cancel);

  connect(Okay_button, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void prompt_form::take_entries(std::initializer_list<QLineEdit*> boxes) {
  // The question names the first box for a screen reader, unless the box has a name of its
  // own: a screen reader takes the name from the label a box is the buddy of before the
  // box's own. The question has no access key, so nothing on screen changes.
  QLineEdit* first = *boxes.begin();
  if (first->accessibleName().isEmpty()) Label1->setBuddy(first);
  QWidget* previous = nullptr;
  for (QLineEdit* box : boxes) {
    // Heard when the focus lands on a box, where the label above it is not read out.
    box->setAccessibleDescription(Where->text());
    if (previous) setTabOrder(previous, box);
    previous = box;
  }
  setTabOrder(previous, Okay_button);
  setTabOrder(Okay_button, Cancel);
  first->setFocus();
}
