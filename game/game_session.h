// What every rule of the game works on: the one game state, the view, and the exit flag.
#pragma once

#include "game_state.h"
#include "game_view.h"

struct game_session {
  explicit game_session(game_view& view) : view(view) {}

  game_view& view;
  game_state state{};
  // Set once the player chooses to leave; the program ends when the command returns.
  bool exit_chosen = false;
};
