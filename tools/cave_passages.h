// The cave's passages as the map draws them, and the same passages told in words for
// players who cannot see the picture.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "game_state.h"

// A passage as (lower room, higher room).
using passage = std::pair<int, int>;

// Each passage once, whichever of its rooms lists it; a room listing itself makes no
// passage. Fails when a room lists an exit that is no room.
std::set<passage> passages_of(const game_state& state);

// Every room in order with the rooms its passages lead to, lowest first:
// "Room 1: passages to 2, 5 and 8. Room 2: passages to 1, 3 and 10. ..."
std::string describe_passages(const std::set<passage>& passages);
