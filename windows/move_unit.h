// The move dialog: asks which room to move to.
#pragma once

#include <optional>
#include <string>

#include "prompt_form.h"

class Tmove_form : public prompt_form {
  Q_OBJECT

 public:
  explicit Tmove_form(room_number player_room);

  QString typed_room() const { return Edit1->text(); }

 private:
  QLineEdit* Edit1;
};

// A new move dialog for this one question: the typed text on OK, no value on Cancel or
// when closed through its frame. The dialog is gone when this returns.
std::optional<std::string> ask_move_dialog(room_number player_room);
