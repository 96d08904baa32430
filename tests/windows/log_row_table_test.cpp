// The table of each line's rows and height against plain running totals: lines added,
// counts put right one at a time and all reset at once, in a random order.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "log_row_table.h"

namespace {

// A line's height, for the rows it has: mostly rows of 13 pixels, some taller.
int height_for(int rows, int line) { return 13 * rows + (line % 3 == 0 ? line % 5 : 0); }

// Whether the table gives every line the first row and top, and every row the line, that
// plain totals of the same counts give.
::testing::AssertionResult agrees_with(const log_row_table& table, const std::vector<int>& rows) {
  if (table.size() != static_cast<int>(rows.size())) {
    return ::testing::AssertionFailure() << table.size() << " lines, not " << rows.size();
  }
  int row = 0;
  int top = 0;
  for (int line = 0; line < table.size(); ++line) {
    if (table.rows_of(line) != rows[line]) {
      return ::testing::AssertionFailure() << "line " << line << " has " << table.rows_of(line) << " rows";
    }
    if (table.first_row(line) != row) {
      return ::testing::AssertionFailure() << "line " << line << " starts at row "
                                           << table.first_row(line) << ", not " << row;
    }
    if (table.top_of(line) != top || table.height_of(line) != height_for(rows[line], line)) {
      return ::testing::AssertionFailure() << "line " << line << " is " << table.height_of(line)
                                           << " px high from " << table.top_of(line) << " px down, not "
                                           << height_for(rows[line], line) << " from " << top;
    }
    top += height_for(rows[line], line);
    for (int in_line = 0; in_line < rows[line]; ++in_line, ++row) {
      if (table.line_at_row(row) != line) {
        return ::testing::AssertionFailure() << "row " << row << " is found in line "
                                             << table.line_at_row(row) << ", not " << line;
      }
    }
  }
  if (table.rows() != row) return ::testing::AssertionFailure() << table.rows() << " rows, not " << row;
  if (table.height() != top) return ::testing::AssertionFailure() << table.height() << " px high, not " << top;
  if (!rows.empty() && table.line_at_row(row + 5) != table.size() - 1) {
    return ::testing::AssertionFailure() << "a row past the end is not the last line's";
  }
  return ::testing::AssertionSuccess();
}

TEST(log_row_table, finds_lines_and_rows_as_plain_totals_do_through_every_change) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> rows_of_a_line(1, 6);
  log_row_table table;
  std::vector<int> rows;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // Lines added one at a time, so the tree grows through every shape of its nodes.
    const int added = std::uniform_int_distribution<int>(0, 70)(random);
    for (int line = 0; line < added; ++line) {
      rows.push_back(rows_of_a_line(random));
      table.append({rows.back(), height_for(rows.back(), static_cast<int>(rows.size()) - 1), false});
    }
    for (int counted = 0; counted < 10 && !rows.empty(); ++counted) {
      const int line = std::uniform_int_distribution<int>(0, static_cast<int>(rows.size()) - 1)(random);
      const int was = rows[line];
      rows[line] = rows_of_a_line(random);
      EXPECT_EQ(table.set_counted(line, rows[line], height_for(rows[line], line)), rows[line] != was);
      EXPECT_TRUE(table.counted(line));
    }
    ASSERT_TRUE(agrees_with(table, rows));
    if (round % 7 == 6) {
      for (int& line_rows : rows) line_rows = rows_of_a_line(random);
      table.reset([&](int line) {
        return log_row_table::line_size{rows[line], height_for(rows[line], line), line % 2 == 0};
      });
      ASSERT_TRUE(agrees_with(table, rows));
      EXPECT_TRUE(table.counted(0));
      if (rows.size() > 1) {
        EXPECT_FALSE(table.counted(1));
      }
    }
  }
  table.clear();
  EXPECT_TRUE(agrees_with(table, {}));
}

}  // namespace
