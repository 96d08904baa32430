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

// How far a row moves the rows below it down: its height, taller letters' room above the
// font's included, in whole pixels, as a text box stacks its rows.
int advance_of(const QTextLine& row) {
  const qreal leading = row.leading();
  return static_cast<int>(std::ceil(row.height())) + (leading < 0 ? static_cast<int>(std::ceil(leading)) : 0);
}

}  // namespace

log_layout::log_layout(const log_text& text) : text_(text) {}

void log_layout::set_font(const QFont& font) {
  font_ = font;
  measures_.reset();
  wrap_again();
}

const log_layout::font_measures& log_layout::measures() const {
  if (measures_) return *measures_;
  font_measures taken;
  const QFontMetricsF metrics(font_);
  for (char16_t character = 0x20; character < 0x7f; ++character) {
    taken.widest_character = std::max(taken.widest_character, metrics.horizontalAdvance(QChar(character)));
  }
  taken.average_character = std::max<qreal>(1, metrics.averageCharWidth());
  // A row of plain characters, laid out as every row is, tells how tall such rows are.
  QTextLayout plain_row(QStringLiteral("x"), font_);
  lay_out(plain_row);
  taken.plain_row_height = std::max(1, advance_of(plain_row.lineAt(0)));
  return measures_.emplace(taken);
}

int log_layout::one_row_characters() const {
  // Kept a little short of the width, so rounding never lets a line past its end.
  return static_cast<int>((wrap_width_ - 0.5) / measures().widest_character);
}

bool log_layout::set_wrap_width(qreal width) {
  width = std::max<qreal>(1, width);
  if (width == wrap_width_) return false;
  wrap_width_ = width;
  wrap_again();
  return true;
}

void log_layout::wrap_again() {
  layouts_.clear();
  table_.reset([this](int index) { return first_guess(index); });
}

log_row_table::line_size log_layout::first_guess(int index) const {
  const QStringView line = text_.line(index);
  const font_measures& font = measures();
  if (line.size() <= one_row_characters() && printable_ascii(line)) return {1, font.plain_row_height, true};
  const auto estimate = std::ceil(static_cast<qreal>(line.size()) * font.average_character / wrap_width_);
  const int rows = std::max(1, static_cast<int>(std::min<qreal>(estimate, line.size())));
  return {rows, rows * font.plain_row_height, false};
}

void log_layout::add_shown_lines(int count) {
  const int end = text_.line_count();
  for (int index = end - count; index < end; ++index) {
    table_.append(first_guess(index));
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
  int top = 0;
  for (;;) {
    QTextLine text_row = layout.createLine();
    if (!text_row.isValid()) break;
    // A row's room above and below the letters counts in its height, as in a text box.
    text_row.setLeadingIncluded(true);
    text_row.setLineWidth(wrap_width_);
    text_row.setPosition(QPointF(0, top));
    top += advance_of(text_row);
  }
  layout.endLayout();
}

void log_layout::record_counted_rows(int index, const QTextLayout& layout) const {
  const int rows = std::max(1, layout.lineCount());
  int height = measures().plain_row_height;
  if (layout.lineCount() > 0) {
    const QTextLine last_row = layout.lineAt(layout.lineCount() - 1);
    height = static_cast<int>(last_row.y()) + advance_of(last_row);
  }
  if (table_.set_counted(index, rows, height) && recounted_) recounted_();
}

int log_layout::rows_of_line(int index) const {
  if (table_.counted(index)) return table_.rows_of(index);
  // Counted without keeping the layout: the lines counted are mostly passed over, not drawn.
  QTextLayout layout(text_.line(index).toString(), font_);
  lay_out(layout);
  record_counted_rows(index, layout);
  return table_.rows_of(index);
}

const QTextLayout& log_layout::layout_of(int index) const {
  laid_out_line& line = layouts_[index];
  line.last_used = ++layout_uses_;
  if (!line.layout) {
    line.layout = std::make_unique<QTextLayout>(text_.line(index).toString(), font_);
    lay_out(*line.layout);
    record_counted_rows(index, *line.layout);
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

qreal log_layout::x_of(int offset) const {
  if (text_.line_count() == 0) return 0;
  const int index = text_.line_of_offset(offset);
  const int column = offset - text_.line_start(index);
  return layout_of(index).lineForTextPosition(column).cursorToX(column);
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

int log_layout::height_of_line(int index) const {
  rows_of_line(index);
  return table_.height_of(index);
}

int log_layout::top_of(row_place place) const {
  const int line_top = table_.top_of(place.line);
  if (place.row == 0) return line_top;
  return line_top + static_cast<int>(layout_of(place.line).lineAt(place.row).y());
}

int log_layout::height_of(row_place place) const {
  if (rows_of_line(place.line) == 1) return table_.height_of(place.line);
  return advance_of(layout_of(place.line).lineAt(place.row));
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
