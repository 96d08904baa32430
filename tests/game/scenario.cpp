// Scenario set-up and the expected lines shared by the game's scenario tests.
#include "scenario.h"

#include "test_support.h"

// Puts a game into a chosen position and builds the lines a test expects back from it. The
// constructor overwrites the session's state through the reference `state`, while the queueing
// methods fill the source that the game draws from, so both must come before the command under
// test. The remaining functions only build event lists, which the tests join and compare with what
// the view recorded.
scenario::scenario(const layout& where) {
  state = state_with_accompanying_cave();
  state.player_room = where.player;
  state.gronax_room = where.gronax;
  state.pit_rooms = where.pits;
  state.bat_rooms = where.bats;
  // Room 0 stands for "not given", so a layout with only player 1 also replays from room 1.
  state.start_player_room = where.start_player != 0 ? where.start_player : where.player;
  state.start_gronax_room = where.start_gronax != 0 ? where.start_gronax : where.gronax;
  state.player_alive = true;
  state.gronax_alive = true;
  state.arrows_left = where.arrows;
}

void scenario::will_draw_rooms(const std::vector<int>& rooms) {
  for (int room : rooms) draws.add(room - 1);
}

void scenario::will_draw(const std::vector<int>& values) {
  for (int value : values) draws.add(value);
}

events concat(std::initializer_list<events> parts) {
  events all;
  for (const events& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

events report(int room, int arrows, const events& warnings) {
  std::string exits = "log: The connecting rooms are: ";
  // A room outside 1..20 makes `at` throw.
  for (room_number exit : dodecahedron.at(static_cast<std::size_t>(room - 1))) {
    exits += std::to_string(exit) + "  ";
  }
  events lines = {"log: ",
                  "log: You are in room #" + std::to_string(room) + " and have " +
                      std::to_string(arrows) + " arrows left.",
                  exits};
  for (const std::string& warning : warnings) lines.push_back("log: " + warning);
  return lines;
}

events ride_to(int room) {
  return {"log: A superbat got you. Flap, Flap, Flap...",
          "log: And drops you in room #" + std::to_string(room)};
}
