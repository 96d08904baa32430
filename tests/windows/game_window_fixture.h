// A scratch working folder with the accompanying cave and short instructions, a known
// first layout, and the real main window created on it as the program creates it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "main_unit.h"
#include "random_source.h"
#include "test_support.h"
#include "window_driver.h"

inline constexpr char short_instructions[] = "Hunt well.\r\n\r\nGood luck!";
QStringList short_instruction_lines();

// The first layout: gronax 3, pits 5 and 6, bats 7 and 9, player 1 (exits 2, 5 and 8).
inline constexpr std::initializer_list<int> first_layout_draws = {2, 4, 5, 6, 8, 0};

// The empty line and "Let the Hunt begin..." that open every game.
QStringList hunt_begins();
// The turn report for the player in room 1 with `arrows` arrows, in the first layout.
QStringList report_in_room_1(int arrows = 5);
// The turn report for the player in room 2 with `arrows` arrows, in the first layout.
QStringList report_in_room_2(int arrows = 5);
// What start-up writes with the short instructions in the first layout.
QStringList start_up_lines();

// The number of characters the log holds with these lines, a line end counting as one.
std::size_t characters_of(const QStringList& lines);

class game_window : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the main window (which runs the start-up), shows it as the program does and
  // waits until it takes the keyboard.
  Tmain_form& open_main_form(std::size_t log_capacity = default_log_capacity);
  // The only window left, shown or hidden, is the main window.
  void expect_only_the_main_window() const;

  scratch_folder folder;
  scripted_random random{first_layout_draws};
  random_source_override use_random{random};
  std::unique_ptr<Tmain_form> main_form;
};
