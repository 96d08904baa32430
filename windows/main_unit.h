// The main window: the log, the five command buttons, and the game view on them.
#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>

#include "controller.h"
#include "form_look.h"
#include "game_view.h"
#include "log_capacity.h"
#include "log_pane_writer.h"
#include "log_view.h"
#include "push_button.h"

class Tmain_form : public form_with_look, public game_view {
  Q_OBJECT

 public:
  // Builds the window and runs the game's start-up, which shows the window part-way
  // through. A failure of the start-up is reported and leaves the window hidden; the
  // caller shows it before entering the event loop.
  explicit Tmain_form(std::size_t log_capacity = default_log_capacity);

  const game_controller& controller() const { return controller_; }

  // Runs one command to its end, as a button press does. A failure ends it where it
  // arose and is reported; the window then waits for the next press, with the game as
  // the failure left it.
  void run_command(const std::function<void()>& command);

  // Fails with "RichEdit line insertion error" once the line no longer fits in the log.
  // The lines come into the log in batches: before any other window is shown (a message
  // box, a dialog, the map, the error report), once this one is shown and before it is
  // drawn, and at the end of a command.
  void append_line(const std::string& text) override;
  void clear_log() override;
  void show_main_window() override;
  void show_message(const std::string& text) override;
  std::optional<std::string> ask_move(room_number player_room) override;
  std::optional<arrow_path_texts> ask_arrow_path(room_number player_room) override;
  end_choice ask_end_choice(choice_mode mode) override;
  // The window closes once the command in progress has returned.
  void close_main_window() override;

 signals:
  // The window has closed, through its frame or by the player's choice to exit.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void Map_buttonClick();
  void Instructions_buttonClick();
  void Move_ButtonClick();
  void Shoot_ButtonClick();
  void Quit_ButtonClick();

  push_button* Map_button;
  push_button* Instructions_button;
  push_button* Move_Button;
  push_button* Shoot_Button;
  push_button* Quit_Button;
  log_view* RichEdit1;

  log_pane_writer log_;
  bool close_when_command_returns_ = false;
  game_controller controller_{*this};
};
