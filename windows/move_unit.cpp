// The move dialog: asks which room to move to.
#include "move_unit.h"

#include "form_frame.h"
#include "game_text.h"

Tmove_form::Tmove_form(room_number player_room)
    : prompt_form("Move ???", {200, 106}, {268, 187}, player_room,
                  "Enter the room # to move to ?",
                  {.where = {24, 16},
                   .question = {24, 40, 171, 13},
                   .okay = {40, 104, 81, 33},
                   .cancel = {144, 104, 81, 33}}),
      Edit1(new QLineEdit(this)) {
  place_control(*Edit1, "Edit1", {24, 64, 73, 21});
  take_entries({Edit1});
}

std::optional<std::string> ask_move_dialog(room_number player_room) {
  Tmove_form move_form(player_room);
  // Cancelling gives no value, which differs from pressing OK on an empty field: that returns an
  // empty text for the caller to judge. The text is read while the form still exists, as it dies
  // on return.
  if (move_form.exec() != QDialog::Accepted) return std::nullopt;
  return game_text(move_form.typed_room());
}
