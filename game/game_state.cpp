// Range-checked access to the cave, and laying out and restarting a game.
#include "game_state.h"

#include "game_failure.h"
#include "random_source.h"

// Takes a wide number so that the check comes before the narrowing: 258 cast first would become 2
// and pass. 0 is accepted as no room.
room_number to_room_number(long long value) {
  if (value < 0 || value > room_count) throw_range_check_error();
  return static_cast<room_number>(value);
}

// The result refers into state.cave, so it shows later changes to the cave and must not outlive
// the state. Room 20 is row 19.
const std::array<room_number, exits_per_room>& exits_of(const game_state& state, long long room) {
  if (room < 1 || room > room_count) throw_range_check_error();
  return state.cave[static_cast<std::size_t>(room - 1)];
}

room_number exit_of(const game_state& state, long long room, long long position) {
  const auto& exits = exits_of(state, room);
  if (position < 1 || position > exits_per_room) throw_range_check_error();
  return exits[static_cast<std::size_t>(position - 1)];
}

// The number is compared unnarrowed, so 258 does not match an exit stored as 2.
bool is_exit_of(const game_state& state, long long room, long long number) {
  for (room_number exit : exits_of(state, room)) {
    if (exit == number) return true;
  }
  return false;
}

// The gronax is left out on purpose of the six pairs: it may share a room with a pit or a bat.
bool hazards_distinct(const game_state& state) {
  const auto [pit1, pit2] = state.pit_rooms;
  const auto [bat1, bat2] = state.bat_rooms;
  return pit1 != pit2 && pit1 != bat1 && pit1 != bat2 && pit2 != bat1 && pit2 != bat2 &&
         bat1 != bat2;
}

bool player_clear(const game_state& state) {
  const room_number player = state.player_room;
  return player != state.pit_rooms[0] && player != state.pit_rooms[1] &&
         player != state.bat_rooms[0] && player != state.bat_rooms[1] &&
         player != state.gronax_room;
}

void new_layout(game_state& state) {
  state.gronax_room = to_room_number(random_room());
  // One clash redraws all four rooms, so the loop relies on a random source that varies.
  do {
    state.pit_rooms[0] = to_room_number(random_room());
    state.pit_rooms[1] = to_room_number(random_room());
    state.bat_rooms[0] = to_room_number(random_room());
    state.bat_rooms[1] = to_room_number(random_room());
  } while (!hazards_distinct(state));
  // The player comes last because player_clear compares against every other room; at most five
  // rooms are ruled out.
  do {
    state.player_room = to_room_number(random_room());
  } while (!player_clear(state));
  state.start_gronax_room = state.gronax_room;
  state.start_player_room = state.player_room;
}

// Needs a layout recorded by new_layout. Pits and bats are not touched, so a bat that settled
// elsewhere after a ride stays there.
void restart(game_state& state) {
  state.player_alive = true;
  state.gronax_alive = true;
  state.arrows_left = arrows_at_start;
  state.gronax_room = state.start_gronax_room;
  state.player_room = state.start_player_room;
  state.quit_requested = false;
}
