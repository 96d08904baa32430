// How many rows each shown line of the log takes, and the row each line starts at.
#pragma once

#include <cstdint>
#include <vector>

// A line's rows are either counted, from the line laid out at the present width and font,
// or estimated, until the line is needed. The running totals sit in a Fenwick tree, so that
// finding a line's first row, finding the line at a row, adding a line and correcting one
// line's count each take a few steps however long the log.
class log_row_table {
 public:
  // How many lines the table holds: the log's shown lines.
  int size() const { return static_cast<int>(rows_.size()); }
  // The rows of all lines together.
  int rows() const { return total_rows_; }

  void clear();
  // Adds a line of `rows` rows at the end.
  void append(int rows, bool counted);
  // Gives every line its rows again at once, `rows_of(line)` returning the count and
  // whether it is counted or estimated; one pass over the lines.
  template <class Count>
  void reset(Count rows_of) {
    for (std::size_t line = 0; line < rows_.size(); ++line) {
      const auto [rows, counted] = rows_of(static_cast<int>(line));
      rows_[line] = rows;
      counted_[line] = counted;
    }
    build_sums();
  }
  // Sets the line's rows as counted; returns by how many rows the count changed.
  int count(int line, int rows);

  int rows_of(int line) const { return rows_[static_cast<std::size_t>(line)]; }
  bool counted(int line) const { return counted_[static_cast<std::size_t>(line)] != 0; }
  // The row the line starts at: the rows of all lines before it.
  int first_row(int line) const;
  // The line holding the row; a row past the last is the last line's. Needs a line.
  int line_at_row(int row) const;

 private:
  void build_sums();

  std::vector<int> rows_;
  std::vector<std::uint8_t> counted_;
  // sums_[i - 1] holds the rows of the lines from i - lowest_bit(i) to i - 1.
  std::vector<int> sums_;
  int total_rows_ = 0;
};
