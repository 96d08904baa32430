// The move dialog: asks which room to move to.
#include "move_unit.h"

#include "form_frame.h"
#include "form_look.h"
#include "game_text.h"

Tmove_form::Tmove_form(room_number player_room)
    : modal_form("Move ???", {200, 106}, {268, 187}),
      Where(new QLabel(this)),
      Label1(new QLabel("Enter the room # to move to ?", this)),
      Edit1(new QLineEdit(this)),
      Okay_button(new push_button("&OK", this)),
      Cancel(new push_button("&Cancel", this)) {
  const QFont label_font = sans_font(small_font_pixels, font_weight::bold);
  const QFont button_font = sans_font(medium_font_pixels, font_weight::bold);
  Where->setFont(label_font);
  Label1->setFont(label_font);
  Okay_button->setFont(button_font);
  Cancel->setFont(button_font);

  Where->setText("You are currently in room #" + QString::number(player_room));
  place_control(*Where, "Where", {24, 16, 0, 0});
  Where->adjustSize();
  place_control(*Label1, "Label1", {24, 40, 171, 13});
  place_control(*Edit1, "Edit1", {24, 64, 73, 21});
  place_control(*Okay_button, "Okay_button", {40, 104, 81, 33});
  place_control(*Cancel, "Cancel", {144, 104, 81, 33});

  connect(Okay_button, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(Edit1, Okay_button);
  setTabOrder(Okay_button, Cancel);
  Edit1->setFocus();
}

std::optional<std::string> ask_move_dialog(room_number player_room) {
  Tmove_form move_form(player_room);
  if (move_form.exec() != QDialog::Accepted) return std::nullopt;
  return game_text(move_form.typed_room());
}
