// The log's lines wrapped to the pane's width in its font, each laid out only when needed.
#include "log_layout.h"

#include <QFontMetricsF>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "log_text.h"

namespace {

// How many laid out lines are kept at most, beyond those in sight: enough for every row of
// a tall screen at the smallest letters, and for a few steps through the log besides.
constexpr std::uint64_t layouts_kept = 1'024;

bool printable_ascii(QStringView text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

}  // namespace

log_layout::log_layout(const log_text& text) : text_(text) {}

void log_layout::set_font(const QFont& font) {
  font_ = font;
  const QFontMetricsF metrics(font_);
  row_height_ = std::max<qreal>(1, metrics.height());
  widest_character_ = 1;
  for (char16_t character = 0x20; character < 0x7f; ++character) {
    widest_character_ = std::max(widest_character_, metrics.horizontalAdvance(QChar(character)));
  }
  average_character_ = std::max<qreal>(1, metrics.averageCharWidth());
  one_row_characters_ = static_cast<int>((wrap_width_ - 0.5) / widest_character_);
  wrap_again();
}

bool log_layout::set_wrap_width(qreal width) {
  width = std::max<qreal>(1, width);
  // Kept a little short of the width, so rounding never lets a line past its end.
  const int one_row_characters = static_cast<int>((width - 0.5) / widest_character_);
  if (width == wrap_width_ && one_row_characters == one_row_characters_) return false;
  wrap_width_ = width;
  one_row_characters_ = one_row_characters;
  wrap_again();
  return true;
}

void log_layout::wrap_again() {
  layouts_.clear();
  table_.reset([this](int index) { return first_guess(index); });
}

std::pair<int, bool> log_layout::first_guess(int index) const {
  const QStringView line = text_.line(index);
  if (line.size() <= one_row_characters_ && printable_ascii(line)) return {1, true};
  const auto estimate = std::ceil(static_cast<qreal>(line.size()) * average_character_ / wrap_width_);
  return {std::max(1, static_cast<int>(std::min<qreal>(estimate, line.size()))), false};
}

void log_layout::add_shown_lines(int count) {
  const int end = text_.line_count();
  for (int index = end - count; index < end; ++index) {
    const auto [rows, counted] = first_guess(index);
    table_.append(rows, counted);
  }
}

void log_layout::clear() {
  layouts_.clear();
  table_.clear();
}

void log_layout::lay_out(QTextLayout& layout) const {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  for (int row = 0;; ++row) {
    QTextLine text_row = layout.createLine();
    if (!text_row.isValid()) break;
    text_row.setLineWidth(wrap_width_);
    text_row.setPosition(QPointF(0, row * row_height_));
  }
  layout.endLayout();
}

void log_layout::counted_rows(int index, int rows) const {
  if (table_.counted(index) && table_.rows_of(index) == rows) return;
  if (table_.count(index, rows) != 0 && recounted_) recounted_();
}

int log_layout::rows_of_line(int index) const {
  if (table_.counted(index)) return table_.rows_of(index);
  // Counted without keeping the layout: the lines counted are mostly passed over, not drawn.
  QTextLayout layout(text_.line(index).toString(), font_);
  lay_out(layout);
  counted_rows(index, std::max(1, layout.lineCount()));
  return table_.rows_of(index);
}

const QTextLayout& log_layout::layout_of(int index) const {
  laid_out_line& line = layouts_[index];
  line.last_used = ++layout_uses_;
  if (!line.layout) {
    line.layout = std::make_unique<QTextLayout>(text_.line(index).toString(), font_);
    lay_out(*line.layout);
    counted_rows(index, std::max(1, line.layout->lineCount()));
    // Lets go of the lines least recently used once many are kept, keeping the newest
    // uses, so that a caller's few lines stay laid out while it works with them.
    if (layouts_.size() > 2 * layouts_kept) {
      const std::uint64_t oldest_kept = layout_uses_ - layouts_kept;
      std::erase_if(layouts_, [&](const auto& kept) { return kept.second.last_used <= oldest_kept; });
    }
  }
  return *line.layout;
}

void log_layout::keep_layouts(int first, int last, int kept) const {
  std::erase_if(layouts_, [&](const auto& line) {
    return (line.first < first || line.first > last) && line.first != kept;
  });
}

log_layout::row_place log_layout::place_of(int offset) const {
  const int index = text_.line_of_offset(offset);
  if (rows_of_line(index) == 1) return {index, 0};
  const QTextLine row = layout_of(index).lineForTextPosition(offset - text_.line_start(index));
  return {index, std::max(0, row.lineNumber())};
}

log_layout::row_place log_layout::place_of_row(int row) const {
  const int index = line_of_row(row);
  const int row_in_line = std::max(0, row - first_row_of_line(index));
  return {index, std::min(row_in_line, rows_of_line(index) - 1)};
}

log_layout::row_place log_layout::moved_by(row_place from, int rows, int* rows_moved) const {
  const int wanted = rows;
  const auto arrived = [&](row_place at) {
    if (rows_moved) *rows_moved = wanted - rows;
    return at;
  };
  row_place at = from;
  while (rows > 0) {
    const int below_in_line = rows_of_line(at.line) - 1 - at.row;
    if (rows <= below_in_line) {
      at.row += rows;
      rows = 0;
      return arrived(at);
    }
    rows -= below_in_line;
    at.row += below_in_line;
    if (at.line + 1 >= text_.line_count()) return arrived(at);
    --rows;
    at = {at.line + 1, 0};
  }
  while (rows < 0) {
    if (-rows <= at.row) {
      at.row += rows;
      rows = 0;
      return arrived(at);
    }
    rows += at.row;
    at.row = 0;
    if (at.line == 0) return arrived(at);
    ++rows;
    at = {at.line - 1, rows_of_line(at.line - 1) - 1};
  }
  return arrived(at);
}

log_layout::row_place log_layout::last_place() const {
  const int last = text_.line_count() - 1;
  return {last, rows_of_line(last) - 1};
}
