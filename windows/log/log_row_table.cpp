// How many rows, and how many pixels, each shown line of the log takes, and where each line starts.
#include "log_row_table.h"

#include <algorithm>
#include <bit>

namespace {

// The Fenwick tree's node i (counted from 1) covers lowest_bit(i) values ending at value i - 1.
std::size_t lowest_bit(std::size_t node) { return node & (~node + 1); }

}  // namespace

void log_row_table::clear() {
  sizes_.clear();
  counted_.clear();
  sums_.clear();
  total_ = {};
}

void log_row_table::append(line_size size) {
  const std::size_t node = sizes_.size() + 1;
  // The new node covers this line and the lines before it in its span, whose nodes are the
  // ones a running total from the line before passes through: a step or two on average.
  const extent added{size.rows, size.height};
  extent span = added;
  for (std::size_t before = node - 1; before > node - lowest_bit(node); before -= lowest_bit(before)) {
    span += sums_[before - 1];
  }
  sizes_.push_back(added);
  counted_.push_back(size.counted ? 1 : 0);
  sums_.push_back(span);
  total_ += added;
}

bool log_row_table::set_counted(int line, int rows, int height) {
  const auto index = static_cast<std::size_t>(line);
  counted_[index] = 1;
  const extent change{rows - sizes_[index].rows, height - sizes_[index].height};
  if (change.rows == 0 && change.height == 0) return false;
  sizes_[index] = {rows, height};
  for (std::size_t node = index + 1; node <= sums_.size(); node += lowest_bit(node)) sums_[node - 1] += change;
  total_ += change;
  return true;
}

log_row_table::extent log_row_table::sum_before(int line) const {
  extent sum;
  for (auto node = static_cast<std::size_t>(line); node > 0; node -= lowest_bit(node)) sum += sums_[node - 1];
  return sum;
}

int log_row_table::line_at_row(int row) const {
  // Descends the tree for the most lines whose rows together do not pass `row`.
  std::size_t lines = 0;
  int rows_before = 0;
  for (std::size_t step = std::bit_floor(sums_.size()); step > 0; step /= 2) {
    const std::size_t node = lines + step;
    if (node <= sums_.size() && rows_before + sums_[node - 1].rows <= row) {
      lines = node;
      rows_before += sums_[node - 1].rows;
    }
  }
  return std::min(static_cast<int>(lines), size() - 1);
}

void log_row_table::build_sums() {
  sums_ = sizes_;
  total_ = {};
  for (std::size_t node = 1; node <= sums_.size(); ++node) {
    total_ += sizes_[node - 1];
    const std::size_t parent = node + lowest_bit(node);
    if (parent <= sums_.size()) sums_[parent - 1] += sums_[node - 1];
  }
}
