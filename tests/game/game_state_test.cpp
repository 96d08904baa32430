// The range rule, the layout invariants, and restarting a game.
#include <gtest/gtest.h>

#include "game_failure.h"
#include "game_state.h"
#include "random_source.h"
#include "test_support.h"

namespace {

TEST(game_state, range_rule_guards_stores_rows_and_exit_positions) {
  const game_state state = state_with_accompanying_cave();
  // Zero is accepted as a stored number although it names no room; the row and position lookups
  // below refuse it. Rows run from 1 to 20 and exit positions from 1 to 3, so position 3 of room
  // 20 is the last one there is.
  EXPECT_EQ(to_room_number(0), 0);
  EXPECT_EQ(to_room_number(20), 20);
  EXPECT_EQ(exit_of(state, 20, 3), 19);
  EXPECT_EQ(exit_of(state, 1, 1), 2);
  // The check has to see the wide value before it is narrowed: 256 has a low byte of 0, which
  // would pass as a room number if it were cut down first.
  for (long long bad : {-1LL, 21LL, 255LL, 256LL}) {
    EXPECT_THROW(to_room_number(bad), game_failure) << bad;
  }
  try {
    exits_of(state, 0);
    // FAIL records the failure and returns from the test, so the handler below sees only what
    // exits_of threw.
    FAIL() << "row 0 was accepted";
  } catch (const game_failure& failure) {
    EXPECT_STREQ(failure.what(), "Range check error");
  }
  EXPECT_THROW(exits_of(state, 21), game_failure);
  EXPECT_THROW(exit_of(state, 1, 0), game_failure);
  EXPECT_THROW(exit_of(state, 1, 4), game_failure);
  EXPECT_TRUE(is_exit_of(state, 1, 8));
  EXPECT_FALSE(is_exit_of(state, 1, 1));
  EXPECT_FALSE(is_exit_of(state, 1, 2 + 256));  // a number is compared whole, not by low bits
}

// A failed assertion leaves only this helper, so the caller's loop over seeds carries on. The
// starting rooms must equal the current ones because restart later puts the gronax and the player
// back from them.
void expect_layout_invariants(const game_state& state) {
  const room_number rooms[] = {state.gronax_room,  state.player_room, state.pit_rooms[0],
                               state.pit_rooms[1], state.bat_rooms[0], state.bat_rooms[1]};
  for (room_number room : rooms) {
    ASSERT_GE(room, 1);
    ASSERT_LE(room, 20);
  }
  ASSERT_TRUE(hazards_distinct(state));
  ASSERT_TRUE(player_clear(state));
  ASSERT_EQ(state.start_gronax_room, state.gronax_room);
  ASSERT_EQ(state.start_player_room, state.player_room);
}

TEST(game_state, new_layout_keeps_its_invariants_over_many_seeds) {
  seeded_random generator;
  random_source_override use(generator);
  int hazard_with_gronax = 0;
  for (std::uint32_t seed = 0; seed < 20000; ++seed) {
    generator.seed(seed);
    game_state state = state_with_accompanying_cave();
    new_layout(state);
    expect_layout_invariants(state);
    for (room_number hazard : {state.pit_rooms[0], state.pit_rooms[1], state.bat_rooms[0],
                               state.bat_rooms[1]}) {
      if (hazard == state.gronax_room) ++hazard_with_gronax;
    }
  }
  // A hazard may share the gronax's room: about one layout in five does.
  EXPECT_GT(hazard_with_gronax, 1000);
}

TEST(game_state, new_layout_redraws_all_four_hazards_and_changes_nothing_else) {
  // Gronax 3; hazards 1 1 2 4 clash, so all four are drawn again as 5 6 7 8;
  // player 5 is a pit, 3 holds the gronax, 9 is clear.
  scripted_random script{2, 0, 0, 1, 3, 4, 5, 6, 7, 4, 2, 8};
  // A script value is one less than the room it gives: 2 stands for room 3 and 8 for room 9. The
  // twelve values are one for the gronax, two sets of four hazards and three tries for the player.
  random_source_override use(script);
  game_state state = state_with_accompanying_cave();
  state.arrows_left = 2;
  state.arrow_path = {1, 2, 3};
  state.quit_requested = true;
  new_layout(state);
  game_state expected = state_with_accompanying_cave();
  expected.arrows_left = 2;
  expected.arrow_path = {1, 2, 3};
  expected.quit_requested = true;
  expected.gronax_room = expected.start_gronax_room = 3;
  expected.pit_rooms = {5, 6};
  expected.bat_rooms = {7, 8};
  expected.player_room = expected.start_player_room = 9;
  EXPECT_EQ(state, expected);
  // Redrawing only the clashing hazard would use fewer values and leave part of the script over.
  EXPECT_TRUE(script.exhausted());
}

TEST(game_state, restart_returns_to_the_start_and_leaves_hazards_where_they_are) {
  game_state state = state_with_accompanying_cave();
  state.start_gronax_room = 3;
  state.start_player_room = 9;
  state.gronax_room = 4;  // wandered
  state.player_room = 12;
  state.pit_rooms = {5, 6};
  state.bat_rooms = {9, 8};  // a bat has settled in the player's starting room
  state.arrow_path = {1, 2, 0};
  state.arrows_left = 1;
  state.quit_requested = true;
  // The copy is taken after the setup, so pits, bats, the arrow path and the starting rooms are
  // also checked to be unchanged.
  game_state expected = state;
  expected.player_alive = expected.gronax_alive = true;
  expected.arrows_left = 5;
  expected.gronax_room = 3;
  expected.player_room = 9;
  expected.quit_requested = false;
  restart(state);
  EXPECT_EQ(state, expected);
}

TEST(game_state, hazard_and_player_checks_make_every_comparison) {
  game_state state{};
  state.pit_rooms = {1, 2};
  state.bat_rooms = {3, 4};
  // The gronax shares the first pit's room here, and hazards_distinct must still hold: it compares
  // hazards only with each other.
  state.gronax_room = 1;
  state.player_room = 5;
  EXPECT_TRUE(hazards_distinct(state));
  EXPECT_TRUE(player_clear(state));
  // Four hazards make six pairs, and each entry gives one hazard the room of another. The old
  // value is put back after each check, so just one pair clashes at a time.
  const std::pair<room_number*, room_number> clashes[] = {
      {&state.pit_rooms[1], 1}, {&state.bat_rooms[0], 1}, {&state.bat_rooms[1], 1},
      {&state.bat_rooms[0], 2}, {&state.bat_rooms[1], 2}, {&state.bat_rooms[1], 3}};
  for (auto [field, value] : clashes) {
    const room_number kept = *field;
    *field = value;
    EXPECT_FALSE(hazards_distinct(state));
    *field = kept;
  }
  for (room_number occupied : {1, 2, 3, 4}) {
    state.player_room = occupied;
    EXPECT_FALSE(player_clear(state)) << int(occupied);
  }
  // Room 6 holds no pit or bat, so only the comparison with the gronax can refuse the player.
  state.gronax_room = 6;
  state.player_room = 6;
  EXPECT_FALSE(player_clear(state));
}

}  // namespace
