// The game controller: owns the one game, runs start-up and the player's commands.
#pragma once

#include <cstddef>

#include "game_session.h"

class game_controller {
 public:
  explicit game_controller(game_view& view) : session_(view) {}

  // Run once, while the main window is being created: seeds the random source, prints
  // the instructions, shows the window, reads the cave, lays out and starts a game,
  // and reports the first turn. A failure ends it where it arose.
  void start_up();
  // Copies the instructions file into the log, or says that it is missing.
  void print_instructions();
  // The Instructions button: the instructions again, then a fresh turn report.
  void instructions_command();
  // The Move button: ask for an exit, enter it, resolve what is there, report.
  void move_command();
  // The Shoot button: ask for the arrow's path, fly it, check the end, report.
  void shoot_command();
  // The Quit button: ask what comes next and carry it out.
  void quit_command();

  game_state& state() { return session_.state; }
  const game_state& state() const { return session_.state; }
  bool exit_chosen() const { return session_.exit_chosen; }
  // How many lines of instructions have been written into the log since the program
  // started, so that the windows can tell them from the game's news.
  std::size_t instruction_lines_printed() const { return instruction_lines_printed_; }

 private:
  game_session session_;
  std::size_t instruction_lines_printed_ = 0;
};
