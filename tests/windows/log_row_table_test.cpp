// The table of each line's rows against plain running totals: lines added, counts put
// right one at a time and all reset at once, in a random order.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "log_row_table.h"

namespace {

// Whether the table gives every line the first row, and every row the line, that plain
// totals of the same counts give.
::testing::AssertionResult agrees_with(const log_row_table& table, const std::vector<int>& rows) {
  if (table.size() != static_cast<int>(rows.size())) {
    return ::testing::AssertionFailure() << table.size() << " lines, not " << rows.size();
  }
  int row = 0;
  for (int line = 0; line < table.size(); ++line) {
    if (table.rows_of(line) != rows[line]) {
      return ::testing::AssertionFailure() << "line " << line << " has " << table.rows_of(line) << " rows";
    }
    if (table.first_row(line) != row) {
      return ::testing::AssertionFailure() << "line " << line << " starts at row "
                                           << table.first_row(line) << ", not " << row;
    }
    for (int in_line = 0; in_line < rows[line]; ++in_line, ++row) {
      if (table.line_at_row(row) != line) {
        return ::testing::AssertionFailure() << "row " << row << " is found in line "
                                             << table.line_at_row(row) << ", not " << line;
      }
    }
  }
  if (table.rows() != row) return ::testing::AssertionFailure() << table.rows() << " rows, not " << row;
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
      table.append(rows.back(), false);
    }
    for (int counted = 0; counted < 10 && !rows.empty(); ++counted) {
      const int line = std::uniform_int_distribution<int>(0, static_cast<int>(rows.size()) - 1)(random);
      const int was = rows[line];
      rows[line] = rows_of_a_line(random);
      EXPECT_EQ(table.count(line, rows[line]), rows[line] - was);
      EXPECT_TRUE(table.counted(line));
    }
    ASSERT_TRUE(agrees_with(table, rows));
    if (round % 7 == 6) {
      for (int& line_rows : rows) line_rows = rows_of_a_line(random);
      table.reset([&](int line) { return std::pair{rows[line], line % 2 == 0}; });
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
