// How many rows, and how many pixels, each shown line of the log takes, and where each line starts.
#pragma once

#include <cstdint>
#include <vector>

// A line's rows are either counted, from the line laid out at the present width and font,
// or estimated, until the line is needed; so is its height, the rows' heights added up
// (a row holding letters of a stand-in font may be taller than the others). The running
// totals sit in a Fenwick tree, so that finding a line's first row or its top, finding the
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
  int rows() const { return total_.rows; }
  int height() const { return total_.height; }

  void clear();
  // Adds a line at the end.
  void append(line_size size);
  // Gives every line its size again at once, `size_of(line)` returning it; one pass over
  // the lines.
  template <class Size>
  void reset(Size size_of) {
    for (std::size_t line = 0; line < counted_.size(); ++line) {
      const line_size size = size_of(static_cast<int>(line));
      sizes_[line] = {size.rows, size.height};
      counted_[line] = size.counted ? 1 : 0;
    }
    build_sums();
  }
  // Sets the line's size as counted; returns whether its rows or height changed.
  bool set_counted(int line, int rows, int height);

  int rows_of(int line) const { return sizes_[static_cast<std::size_t>(line)].rows; }
  int height_of(int line) const { return sizes_[static_cast<std::size_t>(line)].height; }
  bool counted(int line) const { return counted_[static_cast<std::size_t>(line)] != 0; }
  // The row the line starts at: the rows of all lines before it.
  int first_row(int line) const { return sum_before(line).rows; }
  // How far down the log the line starts: the height of all lines before it.
  int top_of(int line) const { return sum_before(line).height; }
  // The line holding the row; a row past the last is the last line's. Needs a line.
  int line_at_row(int row) const;

 private:
  // Rows and pixels, of a line or of lines together: kept together, so that adding a line
  // walks the tree once.
  struct extent {
    int rows = 0;
    int height = 0;
    extent& operator+=(extent other) {
      rows += other.rows;
      height += other.height;
      return *this;
    }
  };

  extent sum_before(int line) const;
  void build_sums();

  std::vector<extent> sizes_;
  std::vector<std::uint8_t> counted_;
  // sums_[i - 1] holds the lines from i - lowest_bit(i) to i - 1 together.
  std::vector<extent> sums_;
  extent total_;
};
