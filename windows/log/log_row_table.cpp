// How many rows, and how many pixels, each shown line of the log takes, and where each line starts.
#include "log_row_table.h"

#include <algorithm>
#include <bit>

namespace {

// The Fenwick tree's node i (counted from 1) covers lowest_bit(i) values ending at value i - 1.
std::size_t lowest_bit(std::size_t node) { return node & (~node + 1); }

}  // namespace

void log_row_table::clear() {
  rows_.clear();
  heights_.clear();
  counted_.clear();
}

void log_row_table::append(line_size size) {
  rows_.push_back(size.rows);
  heights_.push_back(size.height);
  counted_.push_back(size.counted ? 1 : 0);
}

bool log_row_table::count(int line, int rows, int height) {
  counted_[static_cast<std::size_t>(line)] = 1;
  const bool rows_changed = rows_.set(line, rows) != 0;
  const bool height_changed = heights_.set(line, height) != 0;
  return rows_changed || height_changed;
}

int log_row_table::line_at_row(int row) const { return std::min(rows_.count_within(row), size() - 1); }

void log_row_table::running_totals::clear() {
  values_.clear();
  sums_.clear();
  total_ = 0;
}

void log_row_table::running_totals::push_back(int value) {
  const std::size_t node = values_.size() + 1;
  // The new node covers this value and the values before it in its span, whose nodes are
  // the ones a running total from the value before passes through: a step or two on average.
  int span_sum = value;
  for (std::size_t before = node - 1; before > node - lowest_bit(node); before -= lowest_bit(before)) {
    span_sum += sums_[before - 1];
  }
  values_.push_back(value);
  sums_.push_back(span_sum);
  total_ += value;
}

void log_row_table::running_totals::assign(std::vector<int> values) {
  values_ = std::move(values);
  sums_.assign(values_.begin(), values_.end());
  total_ = 0;
  for (std::size_t node = 1; node <= sums_.size(); ++node) {
    total_ += values_[node - 1];
    const std::size_t parent = node + lowest_bit(node);
    if (parent <= sums_.size()) sums_[parent - 1] += sums_[node - 1];
  }
}

int log_row_table::running_totals::set(int index, int value) {
  const auto at = static_cast<std::size_t>(index);
  const int change = value - values_[at];
  values_[at] = value;
  if (change != 0) {
    for (std::size_t node = at + 1; node <= sums_.size(); node += lowest_bit(node)) sums_[node - 1] += change;
    total_ += change;
  }
  return change;
}

int log_row_table::running_totals::sum_before(int index) const {
  int sum = 0;
  for (auto node = static_cast<std::size_t>(index); node > 0; node -= lowest_bit(node)) sum += sums_[node - 1];
  return sum;
}

int log_row_table::running_totals::count_within(int sum) const {
  // Descends the tree for the most values that together do not pass `sum`.
  std::size_t count = 0;
  int sum_before = 0;
  for (std::size_t step = std::bit_floor(sums_.size()); step > 0; step /= 2) {
    const std::size_t node = count + step;
    if (node <= sums_.size() && sum_before + sums_[node - 1] <= sum) {
      count = node;
      sum_before += sums_[node - 1];
    }
  }
  return static_cast<int>(count);
}
