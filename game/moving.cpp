// Moving through the cave, and what the rooms hold: pits, superbats and the gronax.
#include "moving.h"

#include <string>
#include <vector>

#include "end_of_game.h"
#include "game_failure.h"
#include "random_source.h"
#include "text_to_integer.h"
#include "turn_report.h"

namespace {

bool in_pit(const game_state& state) {
  return state.player_room == state.pit_rooms[0] || state.player_room == state.pit_rooms[1];
}

// Resolves the room the player stands in. Returns the superbat (1 or 2) that grabs
// the player, or 0 when no ride starts.
int resolve_room(game_session& session) {
  game_state& state = session.state;
  if (in_pit(state)) {
    state.player_alive = false;
    session.view.append_line("Aaaarrrrgggghhhhhh !!!!!!");
    session.view.append_line("You fell into a bottomless pit. Alas, you are dead!");
    return 0;
  }
  if (state.player_room == state.bat_rooms[0]) return 1;
  if (state.player_room == state.bat_rooms[1]) return 2;
  if (state.player_room == state.gronax_room) eaten(session);
  return 0;
}

// A superbat grabs the player and lets go over a random room, which is entered next.
void start_ride(game_session& session) {
  session.view.append_line("A superbat got you. Flap, Flap, Flap...");
  const int drop = random_room();
  session.view.append_line("And drops you in room #" + std::to_string(drop));
  session.state.player_room = to_room_number(drop);
}

// After the ride, whatever happened in it, superbat k settles in a room of its own.
void settle_bat(game_state& state, int bat) {
  do {
    state.bat_rooms[bat - 1] = to_room_number(random_room());
  } while (!hazards_distinct(state));
}

// A room is resolved again while the player, alive, stands in a superbat's room.
bool pass_again(const game_state& state) {
  return !player_clear(state) && state.player_alive && state.gronax_alive;
}

}  // namespace

void move_command(game_session& session) {
  const auto room = choose_move(session);
  if (!room) return;
  enter_room(session, *room);
  report_turn(session.state, session.view);
}

std::optional<room_number> choose_move(game_session& session) {
  for (;;) {
    const auto text = session.view.ask_move(session.state.player_room);
    if (!text) return std::nullopt;
    try {
      const std::int32_t room = text_to_integer(*text);
      // Exits are 0..255, so a match also keeps out negative and oversized numbers.
      if (is_exit_of(session.state, session.state.player_room, room)) {
        return static_cast<room_number>(room);
      }
    } catch (const game_failure&) {
      // Mistyped text, or no cave row for the player's room: asked again all the same.
    }
    session.view.show_message("Illegal room #. Try again.");
  }
}

// Rides nest (a drop into a bat's room starts a ride inside the ride) without limit,
// so they are kept on an explicit stack instead of the call stack: each entry is the
// superbat whose ride is still in progress, innermost last.
void enter_room(game_session& session, long long room) {
  game_state& state = session.state;
  std::vector<int> rides_in_progress;
  state.player_room = to_room_number(room);
  for (;;) {
    const int bat = resolve_room(session);
    if (bat != 0) {
      rides_in_progress.push_back(bat);
      start_ride(session);
      continue;  // the drop room is entered and resolved in turn
    }
    // The pass is over: check the end of the game, then either pass again or leave
    // this room, which finishes the ride that brought the player into it.
    for (;;) {
      check_end_of_game(session);
      if (pass_again(state)) break;
      if (rides_in_progress.empty()) return;
      settle_bat(state, rides_in_progress.back());
      rides_in_progress.pop_back();
    }
  }
}

void eaten(game_session& session) {
  session.state.player_alive = false;
  session.view.append_line(
      "You are in the same room as the gronax. He says \"Hello, meal\" to you.");
  session.view.append_line("Alas, the gronax ATE YOU !!!");
}
