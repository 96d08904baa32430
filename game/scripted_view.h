// A game view without windows: records what the game shows and answers prompts from a script.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "game_view.h"

// Tests, benchmarks, tools and fuzzers drive the real game logic through this view.
// Everything the game asks of the view is recorded in `events`, in order, as:
//   "log: <line>", "message: <text>", "clear log", "show main window",
//   "ask move <room>", "ask arrow path <room>", "ask end choice quit",
//   "ask end choice game over", "close main window".
// A prompt with no scripted answer left throws std::logic_error, so a test whose
// script is too short fails loudly instead of playing on with made-up answers.
class scripted_view : public game_view {
 public:
  std::vector<std::string> events;
  // The log as the player would see it now.
  std::vector<std::string> log;
  // When false, log lines are only counted, not kept: for long runs such as benchmarks.
  bool record = true;
  std::size_t lines_appended = 0;

  void answer_move(std::string text) { moves_.push_back(std::move(text)); }
  void cancel_move() { moves_.push_back(std::nullopt); }
  void answer_arrow_path(std::string first, std::string second, std::string third) {
    arrow_paths_.push_back(arrow_path_texts{std::move(first), std::move(second), std::move(third)});
  }
  void cancel_arrow_path() { arrow_paths_.push_back(std::nullopt); }
  void answer_end_choice(end_choice choice) { end_choices_.push_back(choice); }
  // Whether every scripted answer has been used.
  bool script_used_up() const;
  // Forgets what has been recorded so far (the script stays).
  void forget_events();

  void append_line(const std::string& text) override;
  void clear_log() override;
  void show_main_window() override;
  void show_message(const std::string& text) override;
  std::optional<std::string> ask_move(room_number player_room) override;
  std::optional<arrow_path_texts> ask_arrow_path(room_number player_room) override;
  end_choice ask_end_choice(choice_mode mode) override;
  void close_main_window() override;

 private:
  void note(std::string event);

  std::deque<std::optional<std::string>> moves_;
  std::deque<std::optional<arrow_path_texts>> arrow_paths_;
  std::deque<end_choice> end_choices_;
};
