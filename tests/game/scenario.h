// A game laid out as a test wants it, with scripted answers and draws, and the lines to expect.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "game_session.h"
#include "random_source.h"
#include "scripted_view.h"

using events = std::vector<std::string>;

// Where everything stands when a scenario begins. The starting rooms (what a replay goes
// back to) are the current ones unless given.
struct layout {
  room_number player = 0;
  room_number gronax = 0;
  std::array<room_number, 2> pits{};
  std::array<room_number, 2> bats{};
  room_number start_player = 0;
  room_number start_gronax = 0;
  int arrows = arrows_at_start;
};

// One game, its view and its random draws. Every draw and every dialog answer must be
// queued beforehand; a draw or a prompt the scenario did not foresee fails loudly.
class scenario {
 public:
  explicit scenario(const layout& where);
  scenario(const scenario&) = delete;
  scenario& operator=(const scenario&) = delete;

  // Queues random rooms: the source hands out room - 1 for each.
  void will_draw_rooms(const std::vector<int>& rooms);
  // Queues raw values, for the draws that are not rooms (an exit position, 0..3).
  void will_draw(const std::vector<int>& values);

  // Whether every queued draw and every queued answer was used, none left over.
  bool all_used() const { return draws.exhausted() && view.script_used_up(); }

  scripted_view view;
  scripted_random draws;
  game_session session{view};
  game_state& state = session.state;

 private:
  random_source_override use_draws_{draws};
};

// The exits of each room (row r-1 for room r) as the map of the accompanying cave shows
// them, in the order its file lists them.
inline constexpr cave_table dodecahedron = {{
    {2, 5, 8},    {1, 3, 10},   {2, 4, 12},   {3, 5, 14},   {1, 4, 6},
    {5, 7, 15},   {6, 8, 17},   {1, 7, 9},    {8, 10, 18},  {2, 9, 11},
    {10, 12, 19}, {3, 11, 13},  {12, 14, 20}, {4, 13, 15},  {6, 14, 16},
    {15, 17, 20}, {7, 16, 18},  {9, 17, 19},  {11, 18, 20}, {13, 16, 19},
}};

events concat(std::initializer_list<events> parts);

// The turn report of a player in `room` with `arrows` left: the empty line, the room and
// the exits, then the given warnings.
events report(int room, int arrows, const events& warnings = {});

// A superbat's ride that drops the player in `room`.
events ride_to(int room);

// The lines of the end-of-game choices that go on playing.
inline const events replay_banner = {"log: *** Replaying same game ***", "log: ",
                                     "log: Let the Hunt begin..."};
inline const events new_game_banner = {"log: *** Playing new game ***", "log: ",
                                       "log: Let the Hunt begin..."};

inline const events pit_death = {"log: Aaaarrrrgggghhhhhh !!!!!!",
                                 "log: You fell into a bottomless pit. Alas, you are dead!"};
inline const events eaten_lines = {
    "log: You are in the same room as the gronax. He says \"Hello, meal\" to you.",
    "log: Alas, the gronax ATE YOU !!!"};

inline const std::string illegal_room = "message: Illegal room #. Try again.";
inline const std::string game_over_dialog = "ask end choice game over";
inline const std::string quit_dialog = "ask end choice quit";
inline const std::string window_closed = "close main window";
