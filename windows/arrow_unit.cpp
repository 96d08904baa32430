// The arrow dialog: asks for the rooms of the arrow's path.
#include "arrow_unit.h"

#include "form_frame.h"
#include "game_text.h"

Tarrow_form::Tarrow_form(room_number player_room)
    : prompt_form("Arrow's Path ???", {188, 169}, {417, 211}, player_room,
                  "Enter the rooms for the arrow's path:",
                  {.where = {40, 24},
                   .question = {40, 56, 208, 13},
                   .okay = {80, 128, 97, 33},
                   .cancel = {216, 128, 97, 33}}),
      // Each box starts at "0", which stops the arrow there.
      Room1(new QLineEdit("0", this)),
      Room2(new QLineEdit("0", this)),
      Room3(new QLineEdit("0", this)) {
  place_control(*Room1, "Room1", {40, 88, 81, 21});
  place_control(*Room2, "Room2", {160, 88, 81, 21});
  place_control(*Room3, "Room3", {280, 88, 81, 21});
  // One question stands above three boxes, so each box says which room of the path it takes.
  Room1->setAccessibleName("First room of the arrow's path");
  Room2->setAccessibleName("Second room of the arrow's path");
  Room3->setAccessibleName("Third room of the arrow's path");
  take_entries({Room1, Room2, Room3});
}

arrow_path_texts Tarrow_form::typed_path() const {
  return {game_text(Room1->text()), game_text(Room2->text()), game_text(Room3->text())};
}

std::optional<arrow_path_texts> ask_arrow_path_dialog(room_number player_room) {
  Tarrow_form arrow_form(player_room);
  if (arrow_form.exec() != QDialog::Accepted) return std::nullopt;
  return arrow_form.typed_path();
}
