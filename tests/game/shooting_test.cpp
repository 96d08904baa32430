// The Shoot command: typed paths and their random continuations, the flight, the woken gronax.
#include <gtest/gtest.h>

#include "game_failure.h"
#include "scenario.h"
#include "shooting.h"

namespace {

// What the view records before any typed entry is judged. The last event is the prompt itself,
// carrying the player's room, so each expected list is this one followed by what the answer led
// to.
events aim(int room) {
  return {"log: Your arrow can travel through a maximum of 3 rooms.",
          "log: Enter the rooms you want it to travel through (0 stops it)", "log: Take aim...",
          "ask arrow path " + std::to_string(room)};
}

std::string enters(int room) { return "log: The arrow enters room #" + std::to_string(room); }

// The empty line belongs to the firing. Messages about bad entries therefore come before it, since
// the whole path is settled before the arrow flies.
const events fired = {"log: ", "log: You fire the arrow..."};
const events gronax_hit = {"log: What a shot! You got the gronax!",
                           "log: The gronax is dead! Long live the gronax!"};
const events shot_self = {"log: You imbecile, you just shot yourself!", "log: You are dead!"};
const events woken = {"log: You shooting the arrow has woken up the gronax.",
                      "log: He will now randomly decide whether to move to another room."};
const std::string gronax_moved =
    "log: The gronax moved to a new location, and has gone to sleep again.";
const std::string out_of_arrows = "log: You have run out of arrows. Alas you die!";
// Shown for a number that is not an exit of the room before, such as 3 typed from room 1. Text
// that does not read as a number gets `bad_destination` instead.
const std::string no_such_exit =
    "message: No such exit. Arrow will continue on a random projectory.";
// Also shown when a random walk itself fails and is started again, so it can follow `no_such_exit`
// for one and the same box.
const std::string bad_destination =
    "message: Bad arrow destination. Arrow will now travel a random path.";

// The draw that picks room r.
constexpr int room(int r) { return r - 1; }

// Room 1's exits are 2, 5 and 8; 2 leads on to 3, and 3 to 4. The gronax is far away.
const layout from_room_1 = {.player = 1, .gronax = 20, .pits = {11, 12}, .bats = {13, 14}};

// Copies the common layout and leaves its start rooms at 0, so the scenario also makes `gronax`
// the room a replay puts him back in. The player stays in room 1 with the same pits and bats.
layout with_gronax_in(room_number gronax, int arrows = arrows_at_start) {
  layout where = from_room_1;
  where.gronax = gronax;
  where.arrows = arrows;
  return where;
}

// One shot with its whole outcome. `after_prompt` leaves out the lines of `aim`, which the loop
// puts in front. An empty `draws` is a claim as well: the gronax must not be woken, because a draw
// nobody queued fails the test.
struct flight_case {
  const char* what;
  layout where;
  arrow_path_texts typed;
  std::vector<int> draws;  // exit positions 0..3 for the woken gronax
  events after_prompt;
  room_number gronax_after;
  bool player_alive_after;
  bool gronax_alive_after;
};

// The typed rooms are all real exits here, so the only draw is the one for the woken gronax. A 0
// keeps him where he is, and 1 to 3 pick a passage: from room 20, with exits 13, 16 and 19, a draw
// of 2 takes him to 16. From room 8 a draw of 1 takes him to room 1, where he eats the player.
// Hits, a shot into the player's own room and a miss with the last arrow all end the game before
// that draw.
TEST(shoot, flies_the_path_and_then_wakes_the_gronax_or_ends_the_game) {
  const arrow_path_texts through_2_3_4 = {"2", "3", "4"};
  const flight_case cases[] = {
      {"a hit in the first room: the rest is not flown", with_gronax_in(2), through_2_3_4, {},
       concat({fired, {enters(2)}, gronax_hit}), 2, true, false},
      {"a hit in the second room", with_gronax_in(3), through_2_3_4, {},
       concat({fired, {enters(2), enters(3)}, gronax_hit}), 3, true, false},
      {"a hit in the third room", with_gronax_in(4), through_2_3_4, {},
       concat({fired, {enters(2), enters(3), enters(4)}, gronax_hit}), 4, true, false},
      {"a path back into the player's room", from_room_1, {"2", "1", "5"}, {},
       concat({fired, {enters(2), enters(1)}, shot_self}), 20, false, true},
      {"a miss wakes the gronax, which stays", from_room_1, through_2_3_4, {0},
       concat({fired, {enters(2), enters(3), enters(4)}, woken}), 20, true, true},
      {"the woken gronax takes its first passage", from_room_1, through_2_3_4, {1},
       concat({fired, {enters(2), enters(3), enters(4)}, woken, {gronax_moved}}), 13, true,
       true},
      {"the woken gronax takes its second passage", from_room_1, through_2_3_4, {2},
       concat({fired, {enters(2), enters(3), enters(4)}, woken, {gronax_moved}}), 16, true,
       true},
      {"the woken gronax takes its third passage", from_room_1, through_2_3_4, {3},
       concat({fired, {enters(2), enters(3), enters(4)}, woken, {gronax_moved}}), 19, true,
       true},
      {"the woken gronax walks into the player's room", with_gronax_in(8), through_2_3_4, {1},
       concat({fired, {enters(2), enters(3), enters(4)}, woken, eaten_lines}), 1, false, true},
      {"a miss with two arrows left wakes the gronax: the last arrow is still to come",
       with_gronax_in(20, 2), through_2_3_4, {0},
       concat({fired, {enters(2), enters(3), enters(4)}, woken}), 20, true, true},
      {"the last arrow missing: out of arrows, and the gronax sleeps on", with_gronax_in(20, 1),
       through_2_3_4, {}, concat({fired, {enters(2), enters(3), enters(4), out_of_arrows}}), 20,
       false, true},
      {"the last arrow hitting the gronax wins", with_gronax_in(3, 1), through_2_3_4, {},
       concat({fired, {enters(2), enters(3)}, gronax_hit}), 3, true, false},
      {"the last arrow into the player's room", with_gronax_in(20, 1), {"2", "1", "5"}, {},
       concat({fired, {enters(2), enters(1)}, shot_self}), 20, false, true},
      {"all three boxes left at 0: no room is entered, the gronax wakes", from_room_1,
       {"0", "0", "0"}, {0}, concat({fired, woken}), 20, true, true},
      {"all three at 0 with the last arrow", with_gronax_in(20, 1), {"0", "0", "0"}, {},
       concat({fired, {out_of_arrows}}), 20, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own game, since a shot changes rooms, arrows and the alive flags.
    scenario s(c.where);
    // The answer and the draws have to be queued before `shoot` runs, because it asks for the path
    // and draws within the one call.
    s.view.answer_arrow_path(c.typed[0], c.typed[1], c.typed[2]);
    s.will_draw(c.draws);
    shoot(s.session);
    EXPECT_EQ(s.view.events, concat({aim(1), c.after_prompt}));
    EXPECT_EQ(s.state.gronax_room, c.gronax_after);
    // Even the shot that kills the player leaves him in room 1: the arrow travels, he does not.
    EXPECT_EQ(s.state.player_room, 1);
    EXPECT_EQ(s.state.player_alive, c.player_alive_after);
    EXPECT_EQ(s.state.gronax_alive, c.gronax_alive_after);
    // One arrow is spent whatever the outcome, including a win and a path of three zeros that
    // enters no room.
    EXPECT_EQ(s.state.arrows_left, c.where.arrows - 1);
    // Catches the opposite mistake to an unforeseen draw: a queued value left over, for instance
    // when the gronax should have been woken and was not.
    EXPECT_TRUE(s.all_used());
  }
}

// One set of typed boxes with the path the game stores for it. `path_after` can hold rooms that
// the arrow never reaches, so it is checked apart from the log.
struct path_case {
  const char* what;
  arrow_path_texts typed;
  std::vector<int> draws;  // exit positions 0..2 for the random walks, then 0 for the gronax
  events after_prompt;
  std::array<room_number, 3> path_after;
};

// Each box is judged against the room before it. A bad one fills its own place and all later ones
// by a random walk, so a bad first box costs three draws, a second two and a third one. Later
// boxes are still read and may overwrite the walk: "3", "0", "0" from room 1 walks 5, 6, 5, and
// then the second box's 0 replaces the 6, giving {5, 0, 5}. A 0 ends the reading, so the third box
// is ignored. 258 is among the cases because its low 8 bits are 2, a real exit.
TEST(shoot, typed_entries_stop_at_a_0_and_go_on_at_random_after_a_bad_one) {
  // The walk 1 -> 5 -> 6 -> 5: exit 2 of room 1, exit 3 of room 5, exit 1 of room 6.
  const std::vector<int> walk_from_1 = {1, 2, 0, 0};
  // Only room 5 is entered, although the walk drew three rooms: the 0 from the second box stops
  // the arrow there.
  const events one_random_room = concat({fired, {enters(5)}, woken});
  const path_case cases[] = {
      {"a first 0 stops the arrow at once and the other boxes are not read", {"0", "2", "3"},
       {0}, concat({fired, woken}), {0, 0, 0}},
      {"0 written with blanks and a sign", {"  +0", "2", "abc"}, {0}, concat({fired, woken}),
       {0, 0, 0}},
      {"0 written in hexadecimal", {"$0", "5", "5"}, {0}, concat({fired, woken}), {0, 0, 0}},
      {"a 0 in second place leaves the third box unread", {"2", "0", "abc"}, {0},
       concat({fired, {enters(2)}, woken}), {2, 0, 0}},
      {"a 0 in third place", {"2", "3", "0"}, {0}, concat({fired, {enters(2), enters(3)}, woken}),
       {2, 3, 0}},
      {"a room that is no exit: one random room, then the second box's 0 stops it",
       {"3", "0", "0"}, walk_from_1, concat({{no_such_exit}, one_random_room}), {5, 0, 5}},
      {"the player's own room is no exit", {"1", "0", "0"}, walk_from_1,
       concat({{no_such_exit}, one_random_room}), {5, 0, 5}},
      {"an exit plus 256 is no exit", {"258", "0", "0"}, walk_from_1,
       concat({{no_such_exit}, one_random_room}), {5, 0, 5}},
      {"a negative number is no exit", {"-3", "0", "0"}, walk_from_1,
       concat({{no_such_exit}, one_random_room}), {5, 0, 5}},
      {"a word is a bad destination", {"abc", "0", "0"}, walk_from_1,
       concat({{bad_destination}, one_random_room}), {5, 0, 5}},
      {"empty text is a bad destination", {"", "0", "0"}, walk_from_1,
       concat({{bad_destination}, one_random_room}), {5, 0, 5}},
      {"an exit followed by a blank is a bad destination", {"2 ", "0", "0"}, walk_from_1,
       concat({{bad_destination}, one_random_room}), {5, 0, 5}},
      // Walk 1 -> 2 -> 10 -> 9; then 3, an exit of 2, replaces 10, and 0 stops it.
      {"a typed exit after a random room replaces the walk's next room", {"abc", "3", "0"},
       {0, 2, 1, 0}, concat({{bad_destination}, fired, {enters(2), enters(3)}, woken}),
       {2, 3, 0}},
      // Walk 2 -> 10 -> 9 for positions 2 and 3; then 0, judged against 10, stops it.
      {"a bad second entry walks on from the first room", {"2", "3x", "0"}, {2, 1, 0},
       concat({{bad_destination}, fired, {enters(2), enters(10)}, woken}), {2, 10, 0}},
      // Walks 1 -> 2 -> 3 -> 12, then 2 -> 10 -> 2, then 10 -> 11.
      {"three bad entries draw three walks, each from the room before", {"abc", "?", "!"},
       {0, 1, 2, 2, 0, 2, 0},
       concat({{bad_destination, bad_destination, bad_destination}, fired,
               {enters(2), enters(10), enters(11)}, woken}),
       {2, 10, 11}},
      // Walk 3 -> 12 for position 3 only.
      {"a bad third entry draws one random room", {"2", "3", "5"}, {2, 0},
       concat({{no_such_exit}, fired, {enters(2), enters(3), enters(12)}, woken}), {2, 3, 12}},
      // Walks 1 -> 2 -> 1 -> 2, then 2 -> 1 -> 5; then 0, judged against 1, stops it.
      {"a random walk can turn back into the player's room", {"abc", "x", "0"},
       {0, 0, 0, 0, 1},
       concat({{bad_destination, bad_destination}, fired, {enters(2), enters(1)}, shot_self}),
       {2, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scenario s(from_room_1);
    // Without a reset of the path, a first box of 0 would leave {0, 9, 9} behind instead of {0, 0,
    // 0}.
    s.state.arrow_path = {9, 9, 9};  // left over from an earlier shot
    s.view.answer_arrow_path(c.typed[0], c.typed[1], c.typed[2]);
    s.will_draw(c.draws);
    shoot(s.session);
    EXPECT_EQ(s.view.events, concat({aim(1), c.after_prompt}));
    // The log cannot show what lies behind a 0. In {5, 0, 5} the last 5 is what remains of the
    // walk, and only this check sees it.
    EXPECT_EQ(s.state.arrow_path, c.path_after);
    // The layout starts with five arrows. A bad entry does not call the shot off, so it costs one
    // like any other.
    EXPECT_EQ(s.state.arrows_left, 4);
    EXPECT_TRUE(s.all_used());
  }
}

// Cancelling stops the command before the arrow is fired: none of the three arrows is used and the
// gronax sleeps on. No draw is queued, so waking him would fail the test.
TEST(shoot_command, cancel_uses_no_arrow_and_still_reports) {
  scenario s(with_gronax_in(20, 3));
  // Set to something other than zeros so that the clearing of the path, which happens even on a
  // cancel, can be seen.
  s.state.arrow_path = {2, 3, 4};
  s.view.cancel_arrow_path();
  // Taken before the command runs, so that the comparison covers the whole state and the path is
  // the one permitted difference.
  game_state expected = s.state;
  expected.arrow_path = {0, 0, 0};
  shoot_command(s.session);
  EXPECT_EQ(s.view.events, concat({aim(1), report(1, 3)}));
  EXPECT_EQ(s.state, expected);
  EXPECT_TRUE(s.all_used());
}

// The command shoots, lets the end-of-game dialog run if somebody has died, and then reports.
// Starting again prints a report of its own, which is why replay and new game show two. Replay
// brings back the layout's rooms and all five arrows. Exit restores nothing, so its single report
// still shows four. In the new game the first draw moves the gronax from 8 to 1, and the next six
// lay out the rooms; the draft comes from the pit in 17, an exit of 18.
TEST(shoot_command, checks_the_end_of_the_game_then_reports) {
  const arrow_path_texts through_2_3_4 = {"2", "3", "4"};
  const events flown = concat({fired, {enters(2), enters(3), enters(4)}});
  const struct {
    const char* what;
    layout where;
    std::vector<int> draws;
    std::vector<end_choice> choices;
    events after_prompt;
    bool exit_chosen;
  } cases[] = {
      {"a miss: the report shows one arrow fewer", from_room_1, {0}, {},
       concat({flown, woken, report(1, 4)}), false},
      {"a win, then replay: the report comes twice", with_gronax_in(3), {},
       {end_choice::replay_same_game},
       concat({fired, {enters(2), enters(3)}, gronax_hit, {game_over_dialog}, replay_banner,
               report(1, 5), report(1, 5)}),
       false},
      {"a win, then exit: the command still reports", with_gronax_in(3), {}, {end_choice::exit},
       concat({fired, {enters(2), enters(3)}, gronax_hit, {game_over_dialog, window_closed},
               report(1, 4)}),
       true},
      // New layout: gronax 6, hazards 4 17 10 16, player 18.
      {"eaten by the woken gronax, then a new game", with_gronax_in(8),
       {1, room(6), room(4), room(17), room(10), room(16), room(18)},
       {end_choice::play_new_game},
       concat({flown, woken, eaten_lines, {game_over_dialog}, new_game_banner,
               report(18, 5, {"I feel a draft!"}), report(18, 5, {"I feel a draft!"})}),
       false},
      {"out of arrows, then replay", with_gronax_in(20, 1), {}, {end_choice::replay_same_game},
       concat({flown, {out_of_arrows, game_over_dialog}, replay_banner, report(1, 5),
               report(1, 5)}),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scenario s(c.where);
    s.view.answer_arrow_path(through_2_3_4[0], through_2_3_4[1], through_2_3_4[2]);
    s.will_draw(c.draws);
    // Where no choice is queued, as for the plain miss, a dialog that opens all the same fails the
    // test.
    for (end_choice choice : c.choices) s.view.answer_end_choice(choice);
    shoot_command(s.session);
    EXPECT_EQ(s.view.events, concat({aim(1), c.after_prompt}));
    EXPECT_EQ(s.session.exit_chosen, c.exit_chosen);
    EXPECT_TRUE(s.all_used());
  }
}

// The log and the stored path keep the entry as it is, 130, while the next step uses 130 - 128 = 2
// to find its row. Position 1 of room 2 gives 3, and position 2 of room 3 gives 12.
TEST(shoot, a_random_walk_goes_on_from_the_low_7_bits_of_an_odd_cave_entry) {
  scenario s(from_room_1);
  s.state.cave[0] = {130, 5, 8};  // 130 is room 2 with the top bit set
  s.view.answer_arrow_path("abc", "0", "0");
  // Walk 1 -> 130, then on from room 2 -> 3 -> 12; the gronax stays.
  s.will_draw({0, 1, 2, 0});
  shoot(s.session);
  EXPECT_EQ(s.view.events, concat({aim(1), {bad_destination}, fired, {enters(130)}, woken}));
  // The typed 0 replaced the 3 in the middle, but the 12 behind it still proves that the walk went
  // on from room 2.
  EXPECT_EQ(s.state.arrow_path, (std::array<room_number, 3>{130, 0, 12}));
}

// Typing 3 starts the first walk, which uses two draws: one reaches room 0, and the other is taken
// before the missing row is noticed. The second walk is not guarded in this way, so its failure
// leaves the command. In the good case the draws 1, 0, 2 give 5, 1, 8, and the second box's 0
// turns that into {5, 0, 8}.
TEST(shoot, a_failure_of_the_random_walk_is_caught_once_and_the_walk_starts_again) {
  // Room 1's first passage leads to "room 0", which has no row to walk on from.
  const struct {
    const char* what;
    std::vector<int> draws;
    bool second_walk_fails;
  } cases[] = {
      // Walk 1 -> 0 fails at its next draw; the new walk goes 1 -> 5 -> 1 -> 8.
      {"the new walk succeeds", {0, 0, 1, 0, 2, 0}, false},
      {"the new walk fails too and ends the command", {0, 0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scenario s(from_room_1);
    s.state.cave[0] = {0, 5, 8};
    s.view.answer_arrow_path("3", "0", "0");
    s.will_draw(c.draws);
    // Stays empty when `shoot` returns normally, which is what the good case expects.
    std::string failure;
    try {
      shoot(s.session);
    } catch (const game_failure& error) {
      failure = error.what();
    }
    // The first message answers the typed 3, the second the walk that failed.
    const events messages = {no_such_exit, bad_destination};
    if (c.second_walk_fails) {
      EXPECT_EQ(failure, "Range check error");
      EXPECT_EQ(s.view.events, concat({aim(1), messages}));
      // The arrow is taken off only once the path is settled, so a command that fails while
      // choosing it costs nothing.
      EXPECT_EQ(s.state.arrows_left, 5);
    } else {
      EXPECT_EQ(failure, "");
      EXPECT_EQ(s.view.events, concat({aim(1), messages, fired, {enters(5)}, woken}));
      EXPECT_EQ(s.state.arrow_path, (std::array<room_number, 3>{5, 0, 8}));
      EXPECT_EQ(s.state.arrows_left, 4);
    }
    EXPECT_TRUE(s.all_used());
  }
}

}  // namespace
