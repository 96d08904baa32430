// The end of a game and the Quit command: the two dialog modes and what each choice does.
#include <gtest/gtest.h>

#include "end_of_game.h"
#include "moving.h"
#include "scenario.h"

namespace {

// Mid-game: the player has walked from room 1 to 3 and has two arrows left, the gronax
// has wandered from 20 to 19, and bat 1 has flown into the player's starting room.
const layout mid_game = {.player = 3,
                         .gronax = 19,
                         .pits = {7, 13},
                         .bats = {1, 15},
                         .start_player = 1,
                         .start_gronax = 20,
                         .arrows = 2};

void set_mid_game_arrow_path(scenario& s) { s.state.arrow_path = {2, 3, 4}; }

// How the game came to its end-of-game check: `end` is what had changed in the game by
// the time the dialog opened.
struct ending {
  const char* what;
  std::string dialog;
  void (*end)(game_state&);
  bool by_quit_command;
};

const ending endings[] = {
    {"the player pressed Quit", quit_dialog, [](game_state& state) { state.quit_requested = true; },
     true},
    {"the player died", game_over_dialog, [](game_state& state) { state.player_alive = false; },
     false},
    {"the gronax died", game_over_dialog, [](game_state& state) { state.gronax_alive = false; },
     false},
};

struct choice_case {
  const char* what;
  end_choice choice;
  std::vector<int> rooms_drawn;
  events after_dialog;
  // Turns the state as it was when the dialog opened into the state expected after it.
  void (*expect)(game_state&);
  bool exit_chosen;
};

void back_to_the_start(game_state& state) {
  state.player_room = 1;
  state.gronax_room = 20;
  state.arrows_left = 5;
  state.player_alive = state.gronax_alive = true;
  state.quit_requested = false;
}

const choice_case choices_that_end_a_game[] = {
    {"replay: banner, then a report from the starting room with five arrows; the bats stay",
     end_choice::replay_same_game, {},
     concat({replay_banner, report(1, 5)}),
     back_to_the_start, false},
    // Gronax 6; hazards 4 4 10 16 clash and are all drawn again as 4 17 10 16; the player
    // is drawn into a bat's room (10), then the gronax's (6), and lands clear in 18.
    {"new game: everything but the cave is drawn afresh",
     end_choice::play_new_game, {6, 4, 4, 10, 16, 4, 17, 10, 16, 10, 6, 18},
     concat({new_game_banner, report(18, 5, {"I feel a draft!"})}),
     [](game_state& state) {
       state.gronax_room = state.start_gronax_room = 6;
       state.player_room = state.start_player_room = 18;
       state.pit_rooms = {4, 17};
       state.bat_rooms = {10, 16};
       state.arrows_left = 5;
       state.player_alive = state.gronax_alive = true;
       state.quit_requested = false;
     },
     false},
    {"exit: the window is closed and nothing is appended",
     end_choice::exit, {}, {window_closed},
     [](game_state&) {},
     true},
};

TEST(end_of_game, every_ending_then_each_choice_that_ends_the_game) {
  for (const ending& end : endings) {
    for (const choice_case& c : choices_that_end_a_game) {
      SCOPED_TRACE(std::string(end.what) + ", then " + c.what);
      scenario s(mid_game);
      set_mid_game_arrow_path(s);
      s.will_draw_rooms(c.rooms_drawn);
      s.view.answer_end_choice(c.choice);

      game_state expected = s.state;
      end.end(expected);
      c.expect(expected);
      if (end.by_quit_command) {
        quit_command(s.session);
      } else {
        end.end(s.state);
        check_end_of_game(s.session);
      }

      EXPECT_EQ(s.view.events, concat({{end.dialog}, c.after_dialog}));
      EXPECT_EQ(s.state, expected);
      EXPECT_EQ(s.session.exit_chosen, c.exit_chosen);
      EXPECT_TRUE(s.all_used());
    }
  }
}

TEST(end_of_game, cancelled_quit_leaves_every_field_as_it_was) {
  scenario s(mid_game);
  set_mid_game_arrow_path(s);
  s.view.answer_end_choice(end_choice::cancel);
  const game_state before = s.state;
  quit_command(s.session);
  EXPECT_EQ(s.view.events, events{quit_dialog});
  EXPECT_EQ(s.state, before);
  EXPECT_FALSE(s.session.exit_chosen);
  EXPECT_TRUE(s.all_used());
}

TEST(end_of_game, cancel_after_a_death_is_reported_as_invalid_and_changes_nothing) {
  const struct {
    const char* what;
    bool player_alive;
    bool gronax_alive;
  } cases[] = {{"player dead", false, true}, {"gronax dead", true, false}, {"both", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scenario s(mid_game);
    s.state.player_alive = c.player_alive;
    s.state.gronax_alive = c.gronax_alive;
    s.view.answer_end_choice(end_choice::cancel);
    const game_state before = s.state;
    check_end_of_game(s.session);
    EXPECT_EQ(s.view.events,
              (events{game_over_dialog, "message: Error!!! what_to_do_on_quitting is not valid."}));
    EXPECT_EQ(s.state, before);
    EXPECT_FALSE(s.session.exit_chosen);
    EXPECT_TRUE(s.all_used());
  }
}

TEST(end_of_game, check_while_both_live_and_no_quit_was_asked_shows_nothing) {
  scenario s(mid_game);  // no answer queued: a dialog would fail the test
  const game_state before = s.state;
  check_end_of_game(s.session);
  EXPECT_TRUE(s.view.events.empty());
  EXPECT_EQ(s.state, before);
}

TEST(end_of_game, after_exit_was_chosen_a_further_check_returns_at_once) {
  scenario s(mid_game);
  s.view.answer_end_choice(end_choice::exit);
  quit_command(s.session);
  ASSERT_TRUE(s.session.exit_chosen);
  s.view.forget_events();

  // Whatever the rest of the command does to the game, nobody is asked again.
  s.state.player_alive = false;
  const game_state before = s.state;
  check_end_of_game(s.session);
  quit_command(s.session);
  EXPECT_TRUE(s.view.events.empty());
  EXPECT_EQ(s.state, before);
}

TEST(end_of_game, replay_into_a_starting_room_a_bat_took_over_is_quiet_until_the_next_move) {
  scenario s(mid_game);
  s.view.answer_end_choice(end_choice::replay_same_game);
  s.view.answer_move("2");
  quit_command(s.session);
  // Bat 1 sits in room 1 with the player; the report never looks at the player's room.
  EXPECT_EQ(s.view.events, concat({{quit_dialog}, replay_banner, report(1, 5)}));
  EXPECT_EQ(s.state.bat_rooms, (std::array<room_number, 2>{1, 15}));

  s.view.forget_events();
  move_command(s.session);  // leaving the bat's room: no ride
  EXPECT_EQ(s.view.events, concat({{"ask move 1"}, report(2, 5, {"I hear bats nearby!"})}));
  EXPECT_EQ(s.state.player_room, 2);
  EXPECT_TRUE(s.all_used());
}

}  // namespace
