// The arrow dialog: asks for the rooms of the arrow's path.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "game_state.h"
#include "game_view.h"
#include "modal_form.h"
#include "push_button.h"

class Tarrow_form : public modal_form {
  Q_OBJECT

 public:
  explicit Tarrow_form(room_number player_room);

  arrow_path_texts typed_path() const;

 private:
  QLabel* Where;
  QLabel* Label1;
  QLineEdit* Room1;
  QLineEdit* Room2;
  QLineEdit* Room3;
  push_button* Okay_button;
  push_button* Cancel;
};

// A new arrow dialog for this one question: the three typed texts on OK, no value on
// Cancel or when closed through its frame. The dialog is gone when this returns.
std::optional<arrow_path_texts> ask_arrow_path_dialog(room_number player_room);
