// The end-of-game dialog: replay, a new game, exit, or (after Quit) carry on.
#pragma once

#include <QGroupBox>
#include <QRadioButton>

#include "game_view.h"
#include "modal_form.h"
#include "push_button.h"

class TQuit_form : public modal_form {
  Q_OBJECT

 public:
  TQuit_form();

  // Quit mode offers all four options with exit selected; game-over mode hides the
  // cancel option (leaving its place empty) and selects replay.
  void init(bool quit_mode);
  // The option selected now.
  end_choice Whats_it_to_be() const;

 private:
  QGroupBox* GroupBox1;
  QRadioButton* rb_replay_same_game;
  QRadioButton* rb_play_new_game;
  QRadioButton* rb_exit;
  QRadioButton* rb_cancel_quit;
  push_button* OK_button;
};

// A new end-of-game dialog for this one question. The option selected when it closes is
// the answer, whether OK or the frame's close box closed it. The dialog is gone when this
// returns.
end_choice ask_end_choice_dialog(choice_mode mode);
