// The exact lines of the turn report, warnings in exit order.
#include <gtest/gtest.h>

#include "game_failure.h"
#include "scripted_view.h"
#include "test_support.h"
#include "turn_report.h"

namespace {

using lines = std::vector<std::string>;

// Builds game states with chosen positions, has report_turn write them to a scripted_view, and
// compares the view's whole log with the expected lines. The table covers hazards on, beside and
// away from the player's exits, alone and sharing a room. Two further tests use a mostly zeroed
// state, one for the number format and one for a player without a cave row.
struct report_case {
  const char* what;
  room_number player;
  int arrows;
  room_number gronax;
  std::array<room_number, 2> pits;
  std::array<room_number, 2> bats;
  lines warnings;  // the lines after "The connecting rooms are: ..."
};

// Warnings follow the exits, not the kinds of hazard. With the gronax and a bat in room 2 and a
// pit in room 8, exit 2 gives the bats and then the smell, exit 5 gives nothing, and exit 8 gives
// the draft last.
TEST(turn_report, prints_room_arrows_exits_and_warnings_exit_by_exit) {
  // Room 1's exits are 2, 5, 8 and room 20's are 13, 16, 19, in that order.
  const report_case cases[] = {
      {"nothing near", 1, 5, 20, {11, 12}, {13, 14}, {}},
      {"smell on the first exit, bats on the third", 1, 5, 2, {11, 12}, {8, 14}, {
           "I smell a gronax !!!", "I hear bats nearby!"}},
      {"two neighbouring pits give two drafts", 1, 4, 20, {5, 2}, {13, 14}, {
           "I feel a draft!", "I feel a draft!"}},
      {"a bat sharing the gronax's room: bats, then the smell, then the next exit", 1, 5, 2,
       {8, 12}, {2, 14}, {"I hear bats nearby!", "I smell a gronax !!!", "I feel a draft!"}},
      {"a pit sharing the gronax's room", 1, 5, 5, {5, 12}, {13, 14}, {
           "I feel a draft!", "I smell a gronax !!!"}},
      {"everything at once", 20, 1, 19, {13, 16}, {19, 3}, {
           "I feel a draft!", "I feel a draft!", "I hear bats nearby!", "I smell a gronax !!!"}},
      {"the player's own room is never reported", 20, 0, 20, {20, 1}, {20, 2}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game_state state = state_with_accompanying_cave();
    state.player_room = c.player;
    state.arrows_left = c.arrows;
    state.gronax_room = c.gronax;
    state.pit_rooms = c.pits;
    state.bat_rooms = c.bats;
    scripted_view view;
    report_turn(state, view);
    // The table places the player in room 1 or room 20 only; a case in another room would need its
    // own exits here.
    const std::string exits = c.player == 1 ? "2  5  8  " : "13  16  19  ";
    lines expected = {"", "You are in room #" + std::to_string(c.player) + " and have " +
                              std::to_string(c.arrows) + " arrows left.",
                      "The connecting rooms are: " + exits};
    expected.insert(expected.end(), c.warnings.begin(), c.warnings.end());
    EXPECT_EQ(view.log, expected);
  }
}

TEST(turn_report, numbers_have_no_padding_and_one_arrow_stays_plural) {
  game_state state{};
  // Rows count from zero, so index 6 is the row of room 7, where the player stands. The hazards
  // are in rooms 16 to 20, which none of the three entries names, so no warning follows.
  state.cave[6] = {10, 255, 0};  // entries straight from an odd cave file
  state.player_room = 7;
  state.arrows_left = 1;
  state.gronax_room = 20;
  state.pit_rooms = {18, 19};
  state.bat_rooms = {16, 17};
  scripted_view view;
  report_turn(state, view);
  EXPECT_EQ(view.log, (lines{"", "You are in room #7 and have 1 arrows left.",
                             "The connecting rooms are: 10  255  0  "}));
}

// The failure comes after the blank line and the room line are written, so the log must hold
// exactly those two and nothing about exits.
TEST(turn_report, without_a_cave_row_for_the_player_it_is_a_range_failure) {
  game_state state{};  // start-up ended before a layout: player in room 0
  scripted_view view;
  try {
    report_turn(state, view);
    FAIL() << "no failure";
  } catch (const game_failure& failure) {
    EXPECT_STREQ(failure.what(), "Range check error");
  }
  EXPECT_EQ(view.log, (lines{"", "You are in room #0 and have 0 arrows left."}));
}

}  // namespace
