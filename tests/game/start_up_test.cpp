// The start-up sequence and the Instructions command, through the real controller.
#include <gtest/gtest.h>

#include "controller.h"
#include "game_failure.h"
#include "random_source.h"
#include "scripted_view.h"
#include "test_support.h"

namespace {

using events = std::vector<std::string>;

// A single event: both lines reach the view in one string, parted by a bare carriage return.
constexpr const char* missing_instructions_message =
    "message: Error: the \"instructions.txt\" file is missing\r"
    "So I can't show you the instruction!!!";

// Lays out gronax 3, pits 5 and 6, bats 7 and 9, player 1 (whose exits are 2, 5, 8).
scripted_random first_layout() { return {2, 4, 5, 6, 8, 0}; }

// The draft comes from the pit in room 5, an exit of room 1. Gronax 3 and bats 7 and 9 are not
// next door, so no other warning appears.
const events first_report = {"log: ", "log: You are in room #1 and have 5 arrows left.",
                             "log: The connecting rooms are: 2  5  8  ", "log: I feel a draft!"};

events concat(std::initializer_list<events> parts) {
  events all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Turns the outcome into text that can be compared: empty when start-up ran through, otherwise the
// failure's message. Other kinds of exception pass on to the test.
std::string failure_of(game_controller& controller) {
  try {
    controller.start_up();
    return "";
  } catch (const game_failure& failure) {
    return failure.what();
  }
}

// Each test writes its files first, then runs the controller and reads the view's events, because
// start-up reads both files as it goes. The order of the members matters: `use_script` refers to
// `script`, and `controller` to `view`, so each must be built after what it uses and destroyed
// before it.
class start_up : public ::testing::Test {
 protected:
  scratch_folder folder;
  scripted_random script = first_layout();
  random_source_override use_script{script};
  scripted_view view;
  game_controller controller{view};
};

// The blank line between the two texts becomes an empty log line, and the last line counts
// although no line break ends it.
TEST_F(start_up, prints_instructions_before_showing_the_window_then_starts_a_game) {
  folder.write("instructions.txt", "Hunt well.\r\n\r\nGood luck!");
  folder.copy_asset("gronax.dat");
  EXPECT_EQ(failure_of(controller), "");
  EXPECT_EQ(view.events,
            concat({{"clear log", "log: Hunt well.", "log: ", "log: Good luck!", "show main window",
                     "log: ", "log: Let the Hunt begin..."},
                    first_report}));
  // Starts from the cave alone and fills in what the six draws decide, so a stray change to
  // another field of the state shows up too.
  game_state expected = state_with_accompanying_cave();
  expected.gronax_room = expected.start_gronax_room = 3;
  expected.player_room = expected.start_player_room = 1;
  expected.pit_rooms = {5, 6};
  expected.bat_rooms = {7, 9};
  expected.player_alive = expected.gronax_alive = true;
  expected.arrows_left = 5;
  EXPECT_EQ(controller.state(), expected);
  EXPECT_TRUE(script.exhausted());
  EXPECT_FALSE(controller.exit_chosen());
}

// A missing file does not stop start-up: the message takes the place of the lines, still ahead of
// the window.
TEST_F(start_up, without_instructions_shows_the_two_line_message_first) {
  folder.copy_asset("gronax.dat");
  EXPECT_EQ(failure_of(controller), "");
  EXPECT_EQ(view.events, concat({{"clear log", missing_instructions_message, "show main window",
                                  "log: ", "log: Let the Hunt begin..."},
                                 first_report}));
}

// An empty file is not a missing one, so neither the message nor an empty line appears.
TEST_F(start_up, an_empty_instructions_file_adds_nothing) {
  folder.write("instructions.txt", "");
  folder.copy_asset("gronax.dat");
  EXPECT_EQ(failure_of(controller), "");
  EXPECT_EQ(view.events, concat({{"clear log", "show main window", "log: ",
                                  "log: Let the Hunt begin..."},
                                 first_report}));
}

// The cave is read after the greeting and before the first draw, so a failure leaves the window
// open with no rooms laid out.
TEST_F(start_up, a_missing_or_bad_cave_file_ends_it_after_the_greeting_with_no_layout) {
  const struct {
    const char* what;
    std::optional<std::string> cave;
    std::string failure;
  } cases[] = {
      {"missing", std::nullopt, "File not found"},
      {"a letter in it", "2 5 8\r\n1 q 10\r\n", "Invalid numeric input"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new view and controller for each case keep the events and state of one from showing in the
    // next.
    scripted_view fresh_view;
    game_controller fresh{fresh_view};
    std::filesystem::remove("gronax.dat");
    if (c.cave) folder.write("gronax.dat", *c.cave);
    EXPECT_EQ(failure_of(fresh), c.failure);
    EXPECT_EQ(fresh_view.events, (events{"clear log", missing_instructions_message,
                                         "show main window", "log: ",
                                         "log: Let the Hunt begin..."}));
    game_state no_layout{};
    // Copied over so that the comparison leaves the cave out: a file that goes wrong part way may
    // already have filled some rows.
    no_layout.cave = fresh.state().cave;
    EXPECT_EQ(fresh.state(), no_layout);
  }
  EXPECT_FALSE(script.exhausted());  // nothing was drawn
}

TEST_F(start_up, an_unopenable_instructions_file_ends_it_before_the_window_is_shown) {
  folder.write("instructions.txt", "Hunt well.");
  folder.copy_asset("gronax.dat");
  const unopenable_file unopenable("instructions.txt");
  // The function may run in a forked child, where changes to `view` would not reach this process,
  // so the events go back inside the returned string.
  const std::string outcome = run_unprivileged([this] {
    std::string seen = failure_of(controller);
    for (const auto& event : view.events) seen += " | " + event;
    return seen;
  });
  EXPECT_EQ(outcome, "Cannot open file instructions.txt | clear log");
}

// The file is read afresh on each command, not kept from start-up. The lone carriage return at its
// end closes the line without adding an empty one. The reports need no draws, as start-up has used
// up the script.
TEST_F(start_up, instructions_command_prints_the_file_again_then_a_fresh_report) {
  folder.write("instructions.txt", "Line one\nLine two\n");
  folder.copy_asset("gronax.dat");
  controller.start_up();
  view.forget_events();
  folder.write("instructions.txt", "Changed since start-up\r");
  controller.instructions_command();
  EXPECT_EQ(view.events, concat({{"log: Changed since start-up"}, first_report}));

  view.forget_events();
  std::filesystem::remove("instructions.txt");
  controller.instructions_command();
  EXPECT_EQ(view.events, concat({{missing_instructions_message}, first_report}));
}

// The count runs on over the controller's life: three lines, the blank one included, make 6 after
// the second printing.
TEST_F(start_up, counts_every_line_of_instructions_written_into_the_log) {
  folder.write("instructions.txt", "Line one\n\nLine three");
  folder.copy_asset("gronax.dat");
  controller.start_up();
  EXPECT_EQ(controller.instruction_lines_printed(), 3u);
  controller.instructions_command();
  EXPECT_EQ(controller.instruction_lines_printed(), 6u);
  std::filesystem::remove("instructions.txt");
  controller.instructions_command();  // the message instead, and no lines
  EXPECT_EQ(controller.instruction_lines_printed(), 6u);
}

TEST_F(start_up, instructions_command_that_cannot_open_the_file_ends_before_the_report) {
  folder.copy_asset("gronax.dat");
  controller.start_up();
  view.forget_events();
  // Written only now, so that start-up met a missing file, which it survives, and the command
  // meets one it cannot open.
  folder.write("instructions.txt", "Hunt well.");
  const unopenable_file unopenable("instructions.txt");
  const std::string outcome = run_unprivileged([this] {
    try {
      controller.instructions_command();
      return std::string("no failure");
    } catch (const game_failure& failure) {
      return failure.what() + std::string(" | events: ") + std::to_string(view.events.size());
    }
  });
  EXPECT_EQ(outcome, "Cannot open file instructions.txt | events: 0");
}

// No cave file was written, so the player is still in room 0, which has no row of exits for the
// report to look up.
TEST_F(start_up, commands_after_a_failed_start_up_meet_the_range_rule) {
  EXPECT_EQ(failure_of(controller), "File not found");
  view.forget_events();
  try {
    controller.instructions_command();
    FAIL() << "no failure";
  } catch (const game_failure& failure) {
    EXPECT_STREQ(failure.what(), "Range check error");
  }
}

}  // namespace
