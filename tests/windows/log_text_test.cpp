// The log's text on its own, without a window: lines come in out of sight and are shown
// in batches, and offsets find their lines with the line ends between them.
#include <gtest/gtest.h>

#include "log_text.h"
#include "window_driver.h"

namespace {

TEST(log_text, holds_added_lines_out_of_sight_until_a_batch_shows_them) {
  log_text text;
  text.append_line(u"");
  text.append_line(u"Let the Hunt begin...");
  EXPECT_EQ(text.line_count(), 0);
  EXPECT_EQ(text.character_count(), 0);
  EXPECT_EQ(text.text(0, -1), "");
  EXPECT_TRUE(text.has_unshown_lines());
  // Every line held counts towards the size, with its line end, shown or not.
  EXPECT_EQ(text.held_characters(), 1 + 22);

  const log_text::line_range first = text.show_added_lines();
  EXPECT_EQ(first.first, 0);
  EXPECT_EQ(first.count, 2);
  EXPECT_FALSE(text.has_unshown_lines());
  text.append_line(u"You are in room 1");
  EXPECT_EQ(text.text(0, -1), "\nLet the Hunt begin...");
  const log_text::line_range second = text.show_added_lines();
  EXPECT_EQ(second.first, 2);
  EXPECT_EQ(second.count, 1);
  EXPECT_EQ(text.text(0, -1), "\nLet the Hunt begin...\nYou are in room 1");
  EXPECT_EQ(text.line(1).toString(), "Let the Hunt begin...");
  EXPECT_EQ(text.show_added_lines().count, 0) << "nothing new, nothing shown";
}

TEST(log_text, clearing_drops_every_line_the_unshown_with_them) {
  log_text text;
  text.append_line(u"shown");
  text.show_added_lines();
  text.append_line(u"never shown");
  text.clear();
  EXPECT_EQ(text.held_characters(), 0);
  EXPECT_FALSE(text.has_unshown_lines());
  text.append_line(u"afresh");
  const log_text::line_range shown = text.show_added_lines();
  EXPECT_EQ(shown.first, 0);
  EXPECT_EQ(text.text(0, -1), "afresh");
}

struct offset_case {
  const char* what;
  int offset;
  int line;
};

void PrintTo(const offset_case& tested, std::ostream* out) { *out << tested.what; }

class log_text_offsets : public ::testing::TestWithParam<offset_case> {};

// "Bats" from 0, an empty line at 5, "Pit" from 6 to its end at 9; a line not yet shown.
TEST_P(log_text_offsets, find_the_line_they_fall_in) {
  log_text text;
  for (const char16_t* line : {u"Bats", u"", u"Pit"}) text.append_line(line);
  text.show_added_lines();
  text.append_line(u"unshown");
  EXPECT_EQ(text.character_count(), 9);
  EXPECT_EQ(text.line_of_offset(GetParam().offset), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(log_text, log_text_offsets,
                         ::testing::Values(offset_case{"start", 0, 0},
                                           offset_case{"inside_the_first_line", 3, 0},
                                           offset_case{"first_line_end", 4, 0},
                                           offset_case{"empty_line", 5, 1},
                                           offset_case{"start_of_the_last_line", 6, 2},
                                           offset_case{"end_of_the_text", 9, 2},
                                           offset_case{"past_the_end_stays_in_the_shown_text", 12, 2}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(log_text, gives_a_piece_of_text_clamped_to_what_is_shown) {
  log_text text;
  for (const char16_t* line : {u"Bats", u"", u"Pit"}) text.append_line(line);
  text.show_added_lines();
  text.append_line(u"unshown");
  EXPECT_EQ(text.text(3, 7), "s\n\nP");
  EXPECT_EQ(text.text(-5, 2), "Ba");
  EXPECT_EQ(text.text(7, 100), "it") << "the unshown line stays out of sight";
  EXPECT_EQ(text.text(7, 3), "") << "an end before the start is the start";
  EXPECT_EQ(text.line_start(2), 6);
  EXPECT_EQ(text.line_end(2), 9);
}

struct split_case {
  const char* what;
  int offset;
  int direction;
  int expected;
};

void PrintTo(const split_case& tested, std::ostream* out) { *out << tested.what; }

class log_text_step_out_of_surrogate_pair : public ::testing::TestWithParam<split_case> {};

// "a", a bat (an emoji: a surrogate pair, units 1 and 2), "b", then the next line: a lone
// high surrogate at its end, which pairs with nothing, the end of the text after it. The
// log's own rule, with no font involved: whatever shaping does, no offset splits a pair.
TEST_P(log_text_step_out_of_surrogate_pair, steps_out_of_a_surrogate_pair_the_way_asked_and_leaves_other_offsets) {
  log_text text;
  text.append_line(u"a\U0001F987b");
  text.append_line(u"c\xD83E");
  text.show_added_lines();
  ASSERT_EQ(text.character_count(), 7);
  EXPECT_EQ(text.step_out_of_surrogate_pair(GetParam().offset, GetParam().direction), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(log_text, log_text_step_out_of_surrogate_pair,
                         ::testing::Values(split_case{"start", 0, 1, 0},
                                           split_case{"before_the_pair", 1, 1, 1},
                                           split_case{"inside_the_pair_stepping_on", 2, 1, 3},
                                           split_case{"inside_the_pair_stepping_back", 2, -1, 1},
                                           split_case{"after_the_pair", 3, -1, 3},
                                           split_case{"line_end", 4, 1, 4},
                                           split_case{"before_a_lone_high_surrogate", 6, -1, 6},
                                           split_case{"after_a_lone_high_surrogate_at_the_end", 7, 1, 7}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
