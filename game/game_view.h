// The only operations through which the game logic reaches the player's screen.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "game_state.h"

// What the end-of-game dialog returns.
enum class end_choice { replay_same_game = 0, play_new_game = 1, exit = 2, cancel = 3 };

// Why the end-of-game dialog is asked: the player pressed Quit, or someone died.
enum class choice_mode { quit, game_over };

// The three typed entries of an arrow's path, as the player left them.
using arrow_path_texts = std::array<std::string, 3>;

// Every operation is synchronous: it returns when the player is done with it.
class game_view {
 public:
  virtual ~game_view() = default;

  // Adds one line (possibly empty) at the end of the log.
  virtual void append_line(const std::string& text) = 0;
  virtual void clear_log() = 0;
  virtual void show_main_window() = 0;
  // A modal message with one OK button; a carriage return starts a new line.
  virtual void show_message(const std::string& text) = 0;
  // The typed room, or no value when the player cancelled.
  virtual std::optional<std::string> ask_move(room_number player_room) = 0;
  // The three typed path entries, or no value when the player cancelled.
  virtual std::optional<arrow_path_texts> ask_arrow_path(room_number player_room) = 0;
  virtual end_choice ask_end_choice(choice_mode mode) = 0;
  // Ends the program once the command in progress has returned.
  virtual void close_main_window() = 0;
};
