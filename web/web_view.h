// The game view on the web page: the page's log, within the desktop log's capacity, its
// message boxes and dialogs, and the end of the program once the player leaves.
#pragma once

#include <cstddef>
#include <functional>

#include "game_view.h"
#include "log_capacity.h"

class web_view final : public game_view {
 public:
  explicit web_view(std::size_t log_capacity = default_log_capacity);

  // Runs the start-up or one command to its end. A failure ends it where it arose and is
  // shown in the error report; the page then waits for the next press, with the game as the
  // failure left it.
  void run_command(const std::function<void()>& command);
  // Whether the player has chosen to leave; the program ends once the command returns.
  bool window_closed() const { return window_closed_; }

  // Fails with "RichEdit line insertion error" once the line no longer fits in the log,
  // adding nothing; so does every line after it, until the log is cleared.
  void append_line(const std::string& text) override;
  void clear_log() override;
  void show_main_window() override;
  void show_message(const std::string& text) override;
  std::optional<std::string> ask_move(room_number player_room) override;
  std::optional<arrow_path_texts> ask_arrow_path(room_number player_room) override;
  end_choice ask_end_choice(choice_mode mode) override;
  // A page cannot close its browser tab: the program ends once the command in progress has
  // returned, and the page then says so.
  void close_main_window() override;

 private:
  const std::size_t log_capacity_;
  std::size_t log_held_ = 0;
  bool log_full_ = false;
  bool window_closed_ = false;
};
