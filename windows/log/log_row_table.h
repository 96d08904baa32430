// How many rows, and how many pixels, each shown line of the log takes, and where each line starts.
#pragma once

#include <cstdint>
#include <vector>

// A line's rows are either counted, from the line laid out at the present width and font,
// or estimated, until the line is needed; so is its height, the rows' heights added up
// (a row holding letters of a stand-in font may be taller than the others). The running
// totals sit in Fenwick trees, so that finding a line's first row or its top, finding the
// line at a row, adding a line and correcting one line's count each take a few steps
// however long the log.
class log_row_table {
 public:
  // A line's rows and height, and whether they are counted or only estimated.
  struct line_size {
    int rows = 1;
    int height = 0;
    bool counted = false;
  };

  // How many lines the table holds: the log's shown lines.
  int size() const { return static_cast<int>(counted_.size()); }
  // The rows of all lines together, and their height.
  int rows() const { return rows_.total(); }
  int height() const { return heights_.total(); }

  void clear();
  // Adds a line at the end.
  void append(line_size size);
  // Gives every line its size again at once, `size_of(line)` returning it; one pass over
  // the lines.
  template <class Size>
  void reset(Size size_of) {
    std::vector<int> rows(counted_.size());
    std::vector<int> heights(counted_.size());
    for (std::size_t line = 0; line < counted_.size(); ++line) {
      const line_size size = size_of(static_cast<int>(line));
      rows[line] = size.rows;
      heights[line] = size.height;
      counted_[line] = size.counted ? 1 : 0;
    }
    rows_.assign(std::move(rows));
    heights_.assign(std::move(heights));
  }
  // Sets the line's size as counted; returns whether its rows or height changed.
  bool count(int line, int rows, int height);

  int rows_of(int line) const { return rows_.at(line); }
  int height_of(int line) const { return heights_.at(line); }
  bool counted(int line) const { return counted_[static_cast<std::size_t>(line)] != 0; }
  // The row the line starts at: the rows of all lines before it.
  int first_row(int line) const { return rows_.sum_before(line); }
  // How far down the log the line starts: the height of all lines before it.
  int top_of(int line) const { return heights_.sum_before(line); }
  // The line holding the row; a row past the last is the last line's. Needs a line.
  int line_at_row(int row) const;

 private:
  // Numbers kept with their running totals.
  class running_totals {
   public:
    int total() const { return total_; }
    int at(int index) const { return values_[static_cast<std::size_t>(index)]; }
    void clear();
    void push_back(int value);
    void assign(std::vector<int> values);
    // Returns by how much the value changed.
    int set(int index, int value);
    // The values before the index added up.
    int sum_before(int index) const;
    // The most values from the first whose sum does not pass `sum`.
    int count_within(int sum) const;

   private:
    std::vector<int> values_;
    // sums_[i - 1] holds the values from i - lowest_bit(i) to i - 1.
    std::vector<int> sums_;
    int total_ = 0;
  };

  running_totals rows_;
  running_totals heights_;
  std::vector<std::uint8_t> counted_;
};
