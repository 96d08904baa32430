// Tells the player their room, arrows, exits and what they sense through each exit.
#include "turn_report.h"

#include <string>

void report_turn(const game_state& state, game_view& view) {
  view.append_line("");
  view.append_line("You are in room #" + std::to_string(state.player_room) + " and have " +
                   std::to_string(state.arrows_left) + " arrows left.");

  const auto& exits = exits_of(state, state.player_room);
  std::string connecting = "The connecting rooms are: ";
  for (room_number exit : exits) connecting += std::to_string(exit) + "  ";
  view.append_line(connecting);

  // Warnings go exit by exit, not hazard by hazard: two pits next door give two drafts.
  for (room_number exit : exits) {
    if (exit == state.pit_rooms[0] || exit == state.pit_rooms[1]) {
      view.append_line("I feel a draft!");
    }
    if (exit == state.bat_rooms[0] || exit == state.bat_rooms[1]) {
      view.append_line("I hear bats nearby!");
    }
    if (exit == state.gronax_room) view.append_line("I smell a gronax !!!");
  }
}
