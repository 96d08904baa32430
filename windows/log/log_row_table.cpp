// How many rows each shown line of the log takes, and the row each line starts at.
#include "log_row_table.h"

#include <algorithm>
#include <bit>

namespace {

// The Fenwick tree's node i (counted from 1) covers lowest_bit(i) lines ending at line i - 1.
std::size_t lowest_bit(std::size_t node) { return node & (~node + 1); }

}  // namespace

void log_row_table::clear() {
  rows_.clear();
  counted_.clear();
  sums_.clear();
  total_rows_ = 0;
}

void log_row_table::append(int rows, bool counted) {
  const std::size_t node = rows_.size() + 1;
  // The new node covers this line and the lines before it in its span, whose nodes are the
  // ones a running total from the line before passes through: a step or two on average.
  int span_rows = rows;
  for (std::size_t before = node - 1; before > node - lowest_bit(node); before -= lowest_bit(before)) {
    span_rows += sums_[before - 1];
  }
  rows_.push_back(rows);
  counted_.push_back(counted ? 1 : 0);
  sums_.push_back(span_rows);
  total_rows_ += rows;
}

int log_row_table::count(int line, int rows) {
  const auto index = static_cast<std::size_t>(line);
  const int change = rows - rows_[index];
  rows_[index] = rows;
  counted_[index] = 1;
  if (change != 0) {
    for (std::size_t node = index + 1; node <= sums_.size(); node += lowest_bit(node)) {
      sums_[node - 1] += change;
    }
    total_rows_ += change;
  }
  return change;
}

int log_row_table::first_row(int line) const {
  int rows = 0;
  for (auto node = static_cast<std::size_t>(line); node > 0; node -= lowest_bit(node)) {
    rows += sums_[node - 1];
  }
  return rows;
}

int log_row_table::line_at_row(int row) const {
  // Descends the tree for the most lines whose rows together do not pass `row`.
  std::size_t lines = 0;
  int rows_before = 0;
  for (std::size_t step = std::bit_floor(sums_.size()); step > 0; step /= 2) {
    const std::size_t node = lines + step;
    if (node <= sums_.size() && rows_before + sums_[node - 1] <= row) {
      lines = node;
      rows_before += sums_[node - 1];
    }
  }
  return std::min(static_cast<int>(lines), size() - 1);
}

void log_row_table::build_sums() {
  sums_.assign(rows_.begin(), rows_.end());
  total_rows_ = 0;
  for (std::size_t node = 1; node <= sums_.size(); ++node) {
    total_rows_ += rows_[node - 1];
    const std::size_t parent = node + lowest_bit(node);
    if (parent <= sums_.size()) sums_[parent - 1] += sums_[node - 1];
  }
}
