// The move dialog: asks which room to move to.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <string>

#include "game_state.h"
#include "modal_form.h"
#include "push_button.h"

class Tmove_form : public modal_form {
  Q_OBJECT

 public:
  explicit Tmove_form(room_number player_room);

  QString typed_room() const { return Edit1->text(); }

 private:
  QLabel* Where;
  QLabel* Label1;
  QLineEdit* Edit1;
  push_button* Okay_button;
  push_button* Cancel;
};

// A new move dialog for this one question: the typed text on OK, no value on Cancel or
// when closed through its frame. The dialog is gone when this returns.
std::optional<std::string> ask_move_dialog(room_number player_room);
