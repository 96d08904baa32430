// Thousands of random whole games: the layout stays sound and no failure escapes a command.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "controller.h"
#include "random_player.h"
#include "random_source.h"
#include "test_support.h"

namespace {

// Game g is played from seed first_seed + g, both for the game's draws and the player's.
constexpr std::uint32_t first_seed = 20261216;
constexpr int games = 5000;
// A game nobody has left by then is abandoned, so that one long game cannot eat the run.
constexpr int most_presses = 200;

// Lines that show the random play reached each way a turn can go.
constexpr const char* signs_of_play[] = {
    "A superbat got you.", "What a shot!", "Aaaarrrrgggghhhhhh", "Alas, the gronax ATE YOU",
    "You imbecile",        "You have run out of arrows", "The gronax moved",
};

bool is_room(int room) { return room >= 1 && room <= room_count; }

// What holds after every command on a proper cave, whatever the player did.
void expect_sound(const game_state& state, bool exit_chosen, const cave_table& cave) {
  ASSERT_EQ(state.cave, cave) << "the cave changed";
  for (int room : {state.gronax_room, state.player_room, state.start_gronax_room,
                   state.start_player_room, state.pit_rooms[0], state.pit_rooms[1],
                   state.bat_rooms[0], state.bat_rooms[1]}) {
    ASSERT_TRUE(is_room(room)) << "a room field holds " << room;
  }
  for (int room : state.arrow_path) ASSERT_LE(room, room_count) << "the arrow's path";
  const auto [pit1, pit2] = state.pit_rooms;
  const auto [bat1, bat2] = state.bat_rooms;
  ASSERT_TRUE(pit1 != pit2 && pit1 != bat1 && pit1 != bat2 && pit2 != bat1 && pit2 != bat2 &&
              bat1 != bat2)
      << "two hazards share a room";
  // The starting rooms are as the layout drew them, and the pits never move.
  ASSERT_NE(state.start_player_room, state.start_gronax_room);
  ASSERT_NE(state.start_player_room, pit1);
  ASSERT_NE(state.start_player_room, pit2);
  ASSERT_GE(state.arrows_left, 0);
  ASSERT_LE(state.arrows_left, arrows_at_start);
  if (exit_chosen) return;  // the program ends as the game stands

  // A game in progress: every death and every Quit has been settled by the choice.
  ASSERT_TRUE(state.player_alive);
  ASSERT_TRUE(state.gronax_alive);
  ASSERT_FALSE(state.quit_requested);
  ASSERT_GE(state.arrows_left, 1) << "the last arrow is always a death";
  ASSERT_NE(state.player_room, pit1);
  ASSERT_NE(state.player_room, pit2);
  ASSERT_NE(state.player_room, state.gronax_room);
}

// What one press may and may not have changed, judged by what the player answered.
void expect_effect(button pressed, const game_state& before, const game_state& after,
                   bool exit_chosen, const random_player& player, std::size_t lines_before) {
  const auto& choices = player.end_choices;
  const bool new_game =
      std::find(choices.begin(), choices.end(), end_choice::play_new_game) != choices.end();
  if (!new_game) {
    ASSERT_EQ(after.pit_rooms, before.pit_rooms);
    ASSERT_EQ(after.start_player_room, before.start_player_room);
    ASSERT_EQ(after.start_gronax_room, before.start_gronax_room);
    // Only a superbat's ride moves a bat.
    if (pressed != button::move) {
      ASSERT_EQ(after.bat_rooms, before.bat_rooms);
    }
  }
  switch (pressed) {
    case button::instructions:
      ASSERT_EQ(after, before);
      break;
    case button::quit:
      ASSERT_EQ(choices.size(), 1u);
      if (choices[0] == end_choice::cancel) {
        ASSERT_EQ(after, before) << "a cancelled Quit changed the game";
        ASSERT_EQ(player.lines_appended, lines_before) << "a cancelled Quit wrote to the log";
      }
      break;
    case button::move:
      if (player.last_move_cancelled) {
        ASSERT_EQ(after, before) << "a cancelled move changed the game";
        ASSERT_EQ(player.lines_appended, lines_before) << "a cancelled move wrote to the log";
      } else if (!exit_chosen) {
        // A ride goes on until the player stands clear of every hazard and the gronax.
        ASSERT_NE(after.player_room, after.bat_rooms[0]);
        ASSERT_NE(after.player_room, after.bat_rooms[1]);
      }
      if (choices.empty()) {
        ASSERT_EQ(after.arrows_left, before.arrows_left);
        ASSERT_EQ(after.gronax_room, before.gronax_room);
      }
      break;
    case button::shoot:
      ASSERT_LE(choices.size(), 1u);
      if (player.last_shot_cancelled) {
        game_state expected = before;
        expected.arrow_path = {0, 0, 0};
        ASSERT_EQ(after, expected) << "a cancelled shot changed more than the arrow's path";
      } else if (choices.empty() || choices[0] == end_choice::exit) {
        ASSERT_EQ(after.arrows_left, before.arrows_left - 1) << "a shot used no arrow";
      }
      break;
  }
  ASSERT_EQ(player.windows_closed, exit_chosen ? 1u : 0u);
}

void press(game_controller& controller, button pressed) {
  switch (pressed) {
    case button::move: controller.move_command(); break;
    case button::shoot: controller.shoot_command(); break;
    case button::quit: controller.quit_command(); break;
    case button::instructions: controller.instructions_command(); break;
  }
}

// Plays one game from start-up until the player leaves or the presses run out.
void play_random_game(int game, const cave_table& cave, std::map<std::string, int>& tally) {
  const std::uint32_t seed = first_seed + static_cast<std::uint32_t>(game);
  seeded_random game_draws;
  game_draws.seed(seed);
  random_source_override use(game_draws);
  random_player player(seed, cave);
  player.on_line = [&tally](const std::string& line) {
    for (const char* sign : signs_of_play) {
      if (line.starts_with(sign)) ++tally[sign];
    }
  };
  game_controller controller(player);

  int presses = 0;
  const auto where = [&] {
    return "game " + std::to_string(game) + " (seed " + std::to_string(seed) + "), press " +
           std::to_string(presses) + "; latest events:\n" + player.recent_events();
  };
  try {
    controller.start_up();
  } catch (const std::exception& failure) {
    FAIL() << "start-up failed: " << failure.what() << " in " << where();
  }
  expect_sound(controller.state(), controller.exit_chosen(), cave);
  if (::testing::Test::HasFatalFailure()) FAIL() << "after start-up in " << where();

  while (presses < most_presses && !controller.exit_chosen()) {
    ++presses;
    const button pressed = player.next_button();
    const game_state before = controller.state();
    const std::size_t lines_before = player.lines_appended;
    player.end_choices.clear();
    try {
      press(controller, pressed);
    } catch (const std::exception& failure) {
      FAIL() << button_name(pressed) << " failed: " << failure.what() << " in " << where();
    }
    expect_sound(controller.state(), controller.exit_chosen(), cave);
    expect_effect(pressed, before, controller.state(), controller.exit_chosen(), player,
                  lines_before);
    if (::testing::Test::HasFatalFailure()) {
      FAIL() << "after " << button_name(pressed) << " in " << where();
    }
  }
  ++tally[controller.exit_chosen() ? "games left by exit" : "games abandoned"];
}

TEST(whole_game, random_play_keeps_the_layout_sound_and_no_failure_escapes) {
  scratch_folder folder;
  folder.copy_asset("gronax.dat");
  folder.copy_asset("instructions.txt");
  const cave_table cave = state_with_accompanying_cave().cave;
  std::map<std::string, int> tally;
  for (int game = 0; game < games; ++game) {
    play_random_game(game, cave, tally);
    if (HasFatalFailure()) return;
  }
  // The play must have reached every way a game can go, or the run proves little.
  for (const char* sign : signs_of_play) {
    EXPECT_GT(tally[sign], 10) << sign;
  }
  EXPECT_GT(tally["games left by exit"], games / 2);
}

}  // namespace
