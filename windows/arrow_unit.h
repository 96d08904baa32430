// The arrow dialog: asks for the rooms of the arrow's path.
#pragma once

#include <optional>

#include "game_view.h"
#include "prompt_form.h"

class Tarrow_form : public prompt_form {
  Q_OBJECT

 public:
  explicit Tarrow_form(room_number player_room);

  arrow_path_texts typed_path() const;

 private:
  QLineEdit* Room1;
  QLineEdit* Room2;
  QLineEdit* Room3;
};

// A new arrow dialog for this one question: the three typed texts on OK, no value on
// Cancel or when closed through its frame. The dialog is gone when this returns.
std::optional<arrow_path_texts> ask_arrow_path_dialog(room_number player_room);
