// The part the move and arrow dialogs share: where the player is, the question, OK and Cancel.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <initializer_list>

#include "game_state.h"
#include "modal_form.h"
#include "push_button.h"

// Where a prompt's shared controls go inside its client area.
struct prompt_layout {
  QPoint where;
  QRect question;
  QRect okay;
  QRect cancel;
};

class prompt_form : public modal_form {
  Q_OBJECT

 public:
  prompt_form(const QString& caption, QPoint outer_top_left, QSize outer_size,
              room_number player_room, const QString& question, const prompt_layout& layout);

 protected:
  // The edit boxes come first in the tab order, in the order given, then OK and Cancel;
  // the first box has the focus when the dialog opens. The question is the first box's
  // accessible name, unless it has a name of its own, and where the player is, every
  // box's description.
  void take_entries(std::initializer_list<QLineEdit*> boxes);

 private:
  QLabel* Where;
  QLabel* Label1;
  push_button* Okay_button;
  push_button* Cancel;
};
