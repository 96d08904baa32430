// The arrow dialog: asks for the rooms of the arrow's path.
#include "arrow_unit.h"

#include "form_frame.h"
#include "form_look.h"
#include "game_text.h"

Tarrow_form::Tarrow_form(room_number player_room)
    : modal_form("Arrow's Path ???", {188, 169}, {417, 211}),
      Where(new QLabel(this)),
      Label1(new QLabel("Enter the rooms for the arrow's path:", this)),
      Room1(new QLineEdit("0", this)),
      Room2(new QLineEdit("0", this)),
      Room3(new QLineEdit("0", this)),
      Okay_button(new push_button("&OK", this)),
      Cancel(new push_button("&Cancel", this)) {
  const QFont label_font = sans_font(small_font_pixels, font_weight::bold);
  const QFont button_font = sans_font(medium_font_pixels, font_weight::bold);
  Where->setFont(label_font);
  Label1->setFont(label_font);
  Okay_button->setFont(button_font);
  Cancel->setFont(button_font);

  Where->setText("You are currently in room #" + QString::number(player_room));
  place_control(*Where, "Where", {40, 24, 0, 0});
  Where->adjustSize();
  place_control(*Label1, "Label1", {40, 56, 208, 13});
  place_control(*Room1, "Room1", {40, 88, 81, 21});
  place_control(*Room2, "Room2", {160, 88, 81, 21});
  place_control(*Room3, "Room3", {280, 88, 81, 21});
  place_control(*Okay_button, "Okay_button", {80, 128, 97, 33});
  place_control(*Cancel, "Cancel", {216, 128, 97, 33});

  connect(Okay_button, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(Room1, Room2);
  setTabOrder(Room2, Room3);
  setTabOrder(Room3, Okay_button);
  setTabOrder(Okay_button, Cancel);
  Room1->setFocus();
}

arrow_path_texts Tarrow_form::typed_path() const {
  return {game_text(Room1->text()), game_text(Room2->text()), game_text(Room3->text())};
}

std::optional<arrow_path_texts> ask_arrow_path_dialog(room_number player_room) {
  Tarrow_form arrow_form(player_room);
  if (arrow_form.exec() != QDialog::Accepted) return std::nullopt;
  return arrow_form.typed_path();
}
