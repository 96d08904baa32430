// Shooting: the arrow's typed path with its random continuations, the flight, the woken gronax.
#include "shooting.h"

#include <string>

#include "end_of_game.h"
#include "game_failure.h"
#include "moving.h"
#include "random_source.h"
#include "text_to_integer.h"
#include "turn_report.h"

namespace {

// Plays one shot from the typed path to its outcome. The three entries of state.arrow_path are
// filled in order, because each is judged against the room before it, and the flight then follows
// them up to the first 0. Deaths are recorded as flags in the state, which later steps test to
// decide whether the gronax wakes, the player dies for lack of arrows, or nothing more happens.
room_number& path_at(game_state& state, int position) {
  return state.arrow_path[static_cast<std::size_t>(position - 1)];
}

void fly_arrow(game_session& session) {
  game_state& state = session.state;
  for (room_number room : state.arrow_path) {
    // Tested before each room, so a hit in the first room keeps the arrow out of the other two.
    if (!state.player_alive || !state.gronax_alive || room == 0) break;
    session.view.append_line("The arrow enters room #" + std::to_string(room));
    // A room holding the gronax is a hit before it could be the player's room.
    if (room == state.gronax_room) {
      session.view.append_line("What a shot! You got the gronax!");
      session.view.append_line("The gronax is dead! Long live the gronax!");
      state.gronax_alive = false;
    } else if (room == state.player_room) {
      session.view.append_line("You imbecile, you just shot yourself!");
      session.view.append_line("You are dead!");
      state.player_alive = false;
    }
  }
}

void wake_gronax(game_session& session) {
  game_state& state = session.state;
  session.view.append_line("You shooting the arrow has woken up the gronax.");
  session.view.append_line("He will now randomly decide whether to move to another room.");
  const int passage = random_below(4);
  if (passage == 0) return;  // it stays where it is
  // Passage is 1 to 3 here, so the gronax moves in three draws out of four, each exit being
  // equally likely.
  state.gronax_room = exit_of(state, state.gronax_room, passage);
  if (state.gronax_room == state.player_room) {
    eaten(session);
  } else {
    session.view.append_line("The gronax moved to a new location, and has gone to sleep again.");
  }
}

}  // namespace

void shoot_command(game_session& session) {
  shoot(session);
  check_end_of_game(session);
  report_turn(session.state, session.view);
}

void shoot(game_session& session) {
  game_state& state = session.state;
  session.view.append_line("Your arrow can travel through a maximum of 3 rooms.");
  session.view.append_line("Enter the rooms you want it to travel through (0 stops it)");
  session.view.append_line("Take aim...");
  // Entries skipped below must read as 0, or rooms left from an earlier shot would be flown
  // through.
  state.arrow_path = {0, 0, 0};

  const auto texts = session.view.ask_arrow_path(state.player_room);
  if (!texts) return;  // no arrow used
  const auto& [first, second, third] = *texts;
  // A bad first entry fills all three positions at random, yet the later texts are still judged
  // and overwrite that walk: a second text of 0 then stops the arrow after one room.
  set_path_entry(session, 1, first, state.player_room);
  // A 0 stops the arrow, so the entries after it are never looked at.
  if (path_at(state, 1) != 0) set_path_entry(session, 2, second, path_at(state, 1));
  if (path_at(state, 1) != 0 && path_at(state, 2) != 0) {
    set_path_entry(session, 3, third, path_at(state, 2));
  }
  // Any answered prompt costs an arrow, even a path starting with 0 that enters no room.
  state.arrows_left -= 1;

  session.view.append_line("");
  session.view.append_line("You fire the arrow...");
  fly_arrow(session);

  if (!state.player_alive || !state.gronax_alive) return;
  // Reached only on a miss, so a last arrow that kills the gronax does not kill the player; a last
  // arrow that misses does, without waking the gronax.
  if (state.arrows_left != 0) {
    wake_gronax(session);
  } else {
    session.view.append_line("You have run out of arrows. Alas you die!");
    state.player_alive = false;
  }
}

void set_path_entry(game_session& session, int position, std::string_view text, long long from) {
  game_state& state = session.state;
  try {
    const std::int32_t room = text_to_integer(text);
    if (room == 0) {
      path_at(state, position) = 0;
      return;
    }
    if (is_exit_of(state, from, room)) {
      path_at(state, position) = to_room_number(room);
      return;
    }
    session.view.show_message("No such exit. Arrow will continue on a random projectory.");
    random_path_from(session, position, from);
  } catch (const game_failure&) {
    session.view.show_message("Bad arrow destination. Arrow will now travel a random path.");
    // A failure of this walk is not caught: it ends the command.
    random_path_from(session, position, from);
  }
}

void random_path_from(game_session& session, int position, long long from) {
  game_state& state = session.state;
  for (int q = position; q <= 3; ++q) {
    const int passage = random_below(3) + 1;
    path_at(state, q) = exit_of(state, from, passage);  // copied from the cave as it is
    // Only the low seven bits lead the walk on, while the path keeps the full value: an exit
    // stored as 133 stays 133, and the next step starts from room 5.
    from = path_at(state, q) & 0x7F;
  }
}
