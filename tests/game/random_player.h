// A game view that plays at random: any button, any typed text, any answer a dialog offers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game_view.h"

// The main window's buttons that run a command of the game.
enum class button { move, shoot, quit, instructions };

const char* button_name(button pressed);

class random_player final : public game_view {
 public:
  // `cave` lets the player aim at real exits now and then, as a person reading the
  // turn report would.
  random_player(std::uint32_t seed, const cave_table& cave);

  button next_button();

  // What the game has done with the view so far, counted rather than kept.
  std::size_t lines_appended = 0;
  std::size_t windows_closed = 0;
  // The end-of-game answers given, in order; whoever drives the player may clear it.
  std::vector<end_choice> end_choices;
  bool last_move_cancelled = false;
  bool last_shot_cancelled = false;
  // Called with every log line, for a driver that tallies what happened in its games.
  std::function<void(const std::string&)> on_line;

  // How many of the latest events to keep for a failure report (0 keeps none).
  std::size_t recent_limit = 40;
  // The latest events, one per line, oldest first.
  std::string recent_events() const;

  void append_line(const std::string& text) override;
  void clear_log() override;
  void show_main_window() override;
  void show_message(const std::string& text) override;
  std::optional<std::string> ask_move(room_number player_room) override;
  std::optional<arrow_path_texts> ask_arrow_path(room_number player_room) override;
  end_choice ask_end_choice(choice_mode mode) override;
  void close_main_window() override;

 private:
  // A typed room, and the room it names when it is one of the exits aimed at (else 0).
  struct typed_room {
    std::string text;
    room_number exit;
  };

  typed_room type_room(room_number from);
  std::string accepted_form(room_number exit);
  std::string garbage();
  int roll(int n);
  void note(std::string event);

  std::mt19937 dice_;
  cave_table cave_;
  std::deque<std::string> recent_;
};
