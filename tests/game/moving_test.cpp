// The Move command: typed rooms, and what the entered rooms hold (pits, superbats, the gronax).
#include <gtest/gtest.h>

#include "moving.h"
#include "scenario.h"

namespace {

// Room 1's exits are 2, 5 and 8, and nothing is near them.
const layout quiet = {.player = 1, .gronax = 20, .pits = {11, 12}, .bats = {13, 14}};

// The oversized cases would turn into exit 2 if narrowed before the check: 258 and $102 are both 2
// + 256, -254 is 2 - 256, and 4294967298 is 2 to the power 32, plus 2. A blank after the number is
// refused, though blanks before it are accepted.
TEST(move_command, refuses_every_text_that_is_not_an_exit_with_a_fresh_prompt) {
  const struct {
    const char* why;
    std::string typed;
  } cases[] = {
      {"a room that is no exit", "3"},
      {"the player's own room", "1"},
      {"zero", "0"},
      {"a negative number", "-3"},
      {"a word", "abc"},
      {"empty text", ""},
      {"an exit followed by a blank", "5 "},
      {"only a blank", " "},
      {"a lone sign", "+"},
      {"a lone prefix", "$"},
      {"a tab before an exit", "\t5"},
      {"an exit plus 256", "258"},
      {"an exit plus 256 in hexadecimal", "$102"},
      {"a negative number whose low byte is an exit", "-254"},
      {"a number beyond 32 bits whose low bits are an exit", "4294967298"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    scenario s(quiet);
    s.view.answer_move(c.typed);
    // A refused text makes the command ask again, so a cancel must be queued to end it. If the
    // text were wrongly accepted, the cancel would stay unused.
    s.view.cancel_move();
    const game_state before = s.state;
    move_command(s.session);
    EXPECT_EQ(s.view.events, (events{"ask move 1", illegal_room, "ask move 1"}));
    EXPECT_EQ(s.state, before);
    EXPECT_TRUE(s.all_used());
  }
}

TEST(move_command, keeps_asking_after_each_mistake_until_an_exit_is_typed) {
  scenario s(quiet);
  for (const char* typed : {"3", "abc", "", "8"}) s.view.answer_move(typed);
  move_command(s.session);
  // The whole sequence is compared, so a refusal may not append a report; the single report comes
  // after the accepted 8.
  EXPECT_EQ(s.view.events, concat({{"ask move 1", illegal_room, "ask move 1", illegal_room,
                                    "ask move 1", illegal_room, "ask move 1"},
                                   report(8, 5)}));
  EXPECT_EQ(s.state.player_room, 8);
  EXPECT_TRUE(s.all_used());
}

TEST(move_command, cancel_does_nothing_at_all) {
  scenario s(quiet);
  s.view.cancel_move();
  const game_state before = s.state;
  move_command(s.session);
  EXPECT_EQ(s.view.events, events{"ask move 1"});
  EXPECT_EQ(s.state, before);
  EXPECT_TRUE(s.all_used());
}

// Leading blanks, a plus sign, leading zeros and the hexadecimal prefixes $, x and 0x in either
// case all reach the same exit. Only the value read decides, not how it was typed.
TEST(move_command, accepts_an_exit_in_any_form_the_number_reader_takes) {
  const struct {
    std::string typed;
    int room;
  } cases[] = {
      {"2", 2},  {"  5", 5}, {"+8", 8},   {"$8", 8},   {"$02", 2}, {"0x5", 5},
      {"0X5", 5}, {"x2", 2},  {"X8", 8},   {"0008", 8}, {"+005", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    scenario s(quiet);
    s.view.answer_move(c.typed);
    // Only the player's room may differ from the state before the move, so arrows, hazards and the
    // gronax are checked to have stayed put.
    game_state expected = s.state;
    expected.player_room = static_cast<room_number>(c.room);
    move_command(s.session);
    EXPECT_EQ(s.view.events, concat({{"ask move 1"}, report(c.room, 5)}));
    EXPECT_EQ(s.state, expected);
    EXPECT_TRUE(s.all_used());
  }
}

// A move from the layout's room: what is typed, drawn and answered, the events after the
// move prompt, and where things stand afterwards.
struct move_case {
  const char* what;
  layout where;
  std::string typed;
  // Draws are used strictly in this order. A ride first draws the room the player is dropped in;
  // the bat's own draws come after everything that happens in that room, including further rides
  // and their draws.
  std::vector<int> rooms_drawn;
  // One answer for each end-of-game dialog the move is expected to open; a dialog too many or too
  // few fails the test.
  std::vector<end_choice> choices;
  events after_prompt;
  room_number player_after;
  std::array<room_number, 2> bats_after;
  bool alive_after;
  bool exit_after;
};

// All answers and draws are queued before the command starts, because move_command runs through
// rides, deaths and dialogs to its final report in one call.
void play(const move_case& c) {
  SCOPED_TRACE(c.what);
  scenario s(c.where);
  s.view.answer_move(c.typed);
  s.will_draw_rooms(c.rooms_drawn);
  for (end_choice choice : c.choices) s.view.answer_end_choice(choice);
  move_command(s.session);
  EXPECT_EQ(s.view.events,
            concat({{"ask move " + std::to_string(c.where.player)}, c.after_prompt}));
  EXPECT_EQ(s.state.player_room, c.player_after);
  EXPECT_EQ(s.state.bat_rooms, c.bats_after);
  EXPECT_EQ(s.state.player_alive, c.alive_after);
  EXPECT_EQ(s.session.exit_chosen, c.exit_after);
  // Every draw came in the order queued, and no dialog was asked more often than answered.
  EXPECT_TRUE(s.all_used());
}

// The draft line is given once for each pit next door, not once per room: rooms 5 and 8 are both
// exits of room 1.
const events two_drafts = {"I feel a draft!", "I feel a draft!"};
const layout pits_next_door = {.player = 1, .gronax = 20, .pits = {5, 8}, .bats = {13, 14}};
const layout gronax_next_door = {.player = 1, .gronax = 2, .pits = {11, 12}, .bats = {13, 14}};

// The dialog is settled in the middle of the move, and the move then reports from wherever the
// player stands. After a replay or a new game the same report therefore appears twice; after exit
// only the move's own is left. Pits are looked at before the gronax, so a fall in a shared room
// adds no eaten lines.
TEST(move_command, into_a_pit_or_the_gronax_ends_the_game) {
  const move_case cases[] = {
      {"pit 1, then replay: the replay's report, then the move's own", pits_next_door, "5", {},
       {end_choice::replay_same_game},
       concat({pit_death, {game_over_dialog}, replay_banner, report(1, 5, two_drafts),
               report(1, 5, two_drafts)}),
       1, {13, 14}, true, false},
      {"pit 2, then exit: the move still reports where the player fell", pits_next_door, "8",
       {}, {end_choice::exit},
       concat({pit_death, {game_over_dialog, window_closed}, report(8, 5)}),
       8, {13, 14}, false, true},
      // New layout: gronax 6, hazards 4 17 10 16, the player drawn into 10 and 6, then 18.
      {"the gronax, then a new game", gronax_next_door, "2", {6, 4, 17, 10, 16, 10, 6, 18},
       {end_choice::play_new_game},
       concat({eaten_lines, {game_over_dialog}, new_game_banner,
               report(18, 5, {"I feel a draft!"}), report(18, 5, {"I feel a draft!"})}),
       18, {10, 16}, true, false},
      {"a pit in the gronax's room kills by the fall alone",
       {.player = 1, .gronax = 2, .pits = {12, 2}, .bats = {13, 14}}, "2", {},
       {end_choice::exit},
       concat({pit_death, {game_over_dialog, window_closed}, report(2, 5)}),
       2, {13, 14}, false, true},
  };
  for (const auto& c : cases) play(c);
}

const layout bat_next_door = {.player = 1, .gronax = 20, .pits = {11, 12}, .bats = {2, 14}};

// A settling bat draws until it finds a room without a pit or the other bat: with 7, 11, 14, 12, 8
// the player is dropped in 7, then 11, 14 and 12 are refused and 8 is taken. It stays in its old
// room until then, so a drop back into that room starts another ride. With 2, 7, 9, 10 the inner
// ride drops the player in 7 and moves the bat to 9, and the outer one then moves it to 10. The
// bat acts before the gronax in a shared room.
TEST(move_command, into_a_bats_room_rides_then_the_bat_settles) {
  const move_case cases[] = {
      {"the bat drops the player in a clear room and settles next to it", bat_next_door, "2",
       {7, 8}, {},
       concat({ride_to(7), report(7, 5, {"I hear bats nearby!"})}),
       7, {8, 14}, true, false},
      {"the second bat carries the player, and only it moves",
       {.player = 1, .gronax = 20, .pits = {11, 12}, .bats = {14, 2}}, "2", {7, 8}, {},
       concat({ride_to(7), report(7, 5, {"I hear bats nearby!"})}),
       7, {14, 8}, true, false},
      {"a settling bat keeps out of the pits and the other bat's room", bat_next_door, "2",
       {7, 11, 14, 12, 8}, {},
       concat({ride_to(7), report(7, 5, {"I hear bats nearby!"})}),
       7, {8, 14}, true, false},
      {"a bat may settle in the gronax's room", bat_next_door, "2", {19, 20}, {},
       concat({ride_to(19),
               report(19, 5, {"I feel a draft!", "I hear bats nearby!", "I smell a gronax !!!"})}),
       19, {20, 14}, true, false},
      {"a bat sharing the gronax's room carries the player off unharmed",
       {.player = 1, .gronax = 2, .pits = {11, 12}, .bats = {2, 14}}, "2", {7, 9}, {},
       concat({ride_to(7), report(7, 5)}),
       7, {9, 14}, true, false},
      {"a drop back into the same bat's room: a second ride at once, then it settles twice",
       bat_next_door, "2", {2, 7, 9, 10}, {},
       concat({ride_to(2), ride_to(7), report(7, 5)}),
       7, {10, 14}, true, false},
      // Bat 2 settles first (9), then bat 1, whose first draw (9) clashes with it.
      {"a drop into the other bat's room: its ride comes inside and it settles first",
       bat_next_door, "2", {14, 7, 9, 9, 10}, {},
       concat({ride_to(14), ride_to(7), report(7, 5)}),
       7, {10, 9}, true, false},
      {"a bat settling in the room it dropped the player in carries them again", bat_next_door,
       "2", {7, 7, 9, 16}, {},
       concat({ride_to(7), ride_to(9), report(9, 5)}),
       9, {16, 14}, true, false},
  };
  for (const auto& c : cases) play(c);
}

// A death does not cut a ride short: with 11, 16 the player falls in 11, the dialog is answered,
// and only then does the bat take 16. Once exit is chosen, the outer rides open no second dialog.
// After a replay the checks go on from the starting room, so a bat there, or one that settles
// there, carries the player off within the same move.
TEST(move_command, a_death_inside_a_ride_is_settled_inside_it_and_the_bat_still_moves) {
  const move_case cases[] = {
      {"a drop into a pit, then replay: the bat settles after the replay's report",
       bat_next_door, "2", {11, 16}, {end_choice::replay_same_game},
       concat({ride_to(11), pit_death, {game_over_dialog}, replay_banner,
               report(1, 5, {"I hear bats nearby!"}), report(1, 5)}),
       1, {16, 14}, true, false},
      {"a drop into a pit, then exit: one dialog, the bat settles, the move reports",
       bat_next_door, "2", {11, 16}, {end_choice::exit},
       concat({ride_to(11), pit_death, {game_over_dialog, window_closed},
               report(11, 5, {"I feel a draft!"})}),
       11, {16, 14}, false, true},
      // Bat 2 settles in 3, then bat 1 draws 3 (taken) and 4.
      {"eaten two rides deep, then exit: one dialog, both bats settle, the inner one first",
       bat_next_door, "2", {14, 20, 3, 3, 4}, {end_choice::exit},
       concat({ride_to(14), ride_to(20), eaten_lines, {game_over_dialog, window_closed},
               report(20, 5)}),
       20, {4, 3}, false, true},
      {"replay into a starting room a bat has since settled in: a ride at once, before the "
       "move's report",
       {.player = 1, .gronax = 20, .pits = {5, 12}, .bats = {6, 14}, .start_player = 6}, "5",
       {9, 18}, {end_choice::replay_same_game},
       concat({pit_death, {game_over_dialog}, replay_banner, report(6, 5, {"I feel a draft!"}),
               ride_to(9), report(9, 5, {"I hear bats nearby!"})}),
       9, {18, 14}, true, false},
      {"the carrying bat settles in the replayed starting room and carries the player again",
       bat_next_door, "2", {11, 1, 7, 16}, {end_choice::replay_same_game},
       concat({ride_to(11), pit_death, {game_over_dialog}, replay_banner,
               report(1, 5, {"I hear bats nearby!"}), ride_to(7), report(7, 5)}),
       7, {16, 14}, true, false},
  };
  for (const auto& c : cases) play(c);
}

// A million nested function calls would overrun a stack of the usual few megabytes, so unfinished
// rides must be kept in some way that does not use a deep call chain.
TEST(move_command, rides_nest_a_million_deep_without_failing) {
  constexpr int depth = 1'000'000;
  const struct {
    const char* what;
    int last_drop;
    bool dies;
    // A report is three lines plus one for each warning. From room 11 there is a draft from the
    // pit in 12, so the report is four lines, after two for the fall.
    std::size_t lines_after_the_rides;  // the pit's lines and the move's report
  } cases[] = {
      {"the last drop is into a clear room", 7, false, 3},
      {"the last drop is into a pit, and the player leaves", 11, true, 2 + 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scenario s(bat_next_door);
    // With recording off, the test counts lines instead of comparing some two million of them.
    s.view.record = false;
    s.view.answer_move("2");
    if (c.dies) s.view.answer_end_choice(end_choice::exit);
    // Every drop but the last lands in bat 1's own room, so each starts a ride inside the
    // one before; when they unwind, bat 1 settles once per ride.
    for (int ride = 1; ride < depth; ++ride) s.will_draw_rooms({2});
    s.will_draw_rooms({c.last_drop});
    // Bat 1 draws 9 for every ride, even when it is already there; only pits and the other bat's
    // room are refused, so each ride takes exactly one settling draw.
    for (int ride = 0; ride < depth; ++ride) s.will_draw_rooms({9});

    move_command(s.session);
    // Each ride appends two lines, which gives 2000003 in all for the clear room and 2000006 for
    // the pit. The dialog and the closing of the window are not lines and are not counted.
    EXPECT_EQ(s.view.lines_appended, 2u * depth + c.lines_after_the_rides);
    EXPECT_EQ(s.state.player_room, c.last_drop);
    EXPECT_EQ(s.state.bat_rooms, (std::array<room_number, 2>{9, 14}));
    EXPECT_EQ(s.state.player_alive, !c.dies);
    EXPECT_EQ(s.session.exit_chosen, c.dies);
    EXPECT_TRUE(s.all_used());
  }
}

}  // namespace
