// The report of where the player stands, printed after every turn.
#pragma once

#include "game_state.h"
#include "game_view.h"

// Appends an empty line, the player's room and arrows, the three exits, and the
// warnings sensed from each exit in exit order.
void report_turn(const game_state& state, game_view& view);
