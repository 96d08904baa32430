// The log pane: a read-only view of lines added at the end, wrapped to its width.
#include "log_view.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "log_view_accessible.h"

namespace {

// The blank border around the text, as a text box leaves it.
constexpr qreal page_margin = 4;
// Room at the end of a row for the caret.
constexpr qreal caret_width = 1;

// Must accept no character outside the range measure_font measures, since rows_for trusts the
// widest of those. An empty text passes, and takes one row.
bool printable_ascii(QStringView text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

}  // namespace

log_view::log_view(QWidget* parent) : QAbstractScrollArea(parent) {
  install_log_view_accessibility();
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  // The rows wrap to the width, so nothing ever needs scrolling sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(1);
  // The order matters: measure_width divides by the character width found here, and the scroll
  // bar's range needs the row height.
  measure_font();
  measure_width();
  update_scroll_bar();
}

void log_view::append_line(const QString& line) {
  // The start is taken before the text grows. After "ab" and "cde" the starts are 0 and 3 and the
  // text is 7 characters long, both line ends counted.
  line_starts_.push_back(static_cast<int>(text_.size()));
  text_ += line;
  text_ += u'\n';
}

void log_view::show_new_lines() {
  const int lines = static_cast<int>(line_starts_.size());
  if (shown_lines_ == lines) return;
  // Taken before shown_lines_ grows: the end of the old text, where the insertion is reported.
  const int inserted_at = character_count();
  const int first_new = shown_lines_;
  // Only the lines already shown are wrapped again here; the loop below wraps the new ones to the
  // same width.
  if (measure_width()) wrap_shown_lines();
  for (int index = first_new; index < lines; ++index) {
    // A line's first row is the number of rows before it: lines of 1, 3 and 2 rows start at rows
    // 0, 1 and 4, and rows_ ends at 6.
    row_starts_.push_back(rows_);
    shown_lines_ = index + 1;
    rows_ += rows_for(line_text(index));
  }
  update_scroll_bar();
  if (QAccessible::isActive()) {
    // A log that had lines gains a line end before the new ones.
    const int from = first_new == 0 ? 0 : inserted_at;
    // When "cde" joins a log showing "ab", the event carries the line end and "cde" from offset 2.
    QAccessibleTextInsertEvent inserted(this, from, text(from, character_count()));
    QAccessible::updateAccessibility(&inserted);
  }
  // A player who comes into the log hears the news first, and reads on with Down; one who
  // is reading in it keeps their place, also while a command they gave from the log has a
  // dialog up, or has just closed one and the window has not taken the keyboard back yet.
  if (window()->focusWidget() != this) {
    const int old_anchor = anchor_;
    const int old_caret = caret_;
    anchor_ = caret_ = line_start(first_new);
    caret_x_ = -1;
    caret_moved(old_anchor, old_caret);
  }
  // Comes after caret_moved, which scrolls to the caret, so the newest line wins; and after
  // update_scroll_bar, since a value past the old maximum would be cut to it.
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  viewport()->update();
  emit lines_shown(first_new, lines - first_new);
}

void log_view::clear() {
  // Copied while the text is still there, and only when accessibility is active, as the log can be
  // long.
  const QString removed = QAccessible::isActive() ? text(0, character_count()) : QString();
  text_ = QString();
  line_starts_.clear();
  shown_lines_ = 0;
  row_starts_.clear();
  rows_ = 0;
  // Layouts are kept by line number, so one left here would be drawn for a new line of the same
  // number.
  layouts_.clear();
  anchor_ = caret_ = 0;
  caret_x_ = -1;
  update_scroll_bar();
  viewport()->update();
  if (!removed.isEmpty()) {
    QAccessibleTextRemoveEvent removal(this, 0, removed);
    QAccessible::updateAccessibility(&removal);
  }
}

QString log_view::line(int index) const { return line_text(index).toString(); }

QStringView log_view::line_text(int index) const {
  // A view into text_, not a copy: it must not be held across append_line or clear.
  return QStringView(text_).mid(line_start(index), line_end(index) - line_start(index));
}

int log_view::line_end(int index) const {
  const auto next = static_cast<std::size_t>(index) + 1;
  // Looks at every written line, not just the shown ones, so the last shown line ends rightly
  // while others wait behind it. The 1 taken off is the line end.
  return (next < line_starts_.size() ? line_starts_[next] : static_cast<int>(text_.size())) - 1;
}

int log_view::rows_of_line(int index) const {
  return (index + 1 < shown_lines_ ? first_row_of_line(index + 1) : rows_) - first_row_of_line(index);
}

// The last shown line's own line end is left out: "ab" and "cde" count 6, not 7.
int log_view::character_count() const { return shown_lines_ == 0 ? 0 : line_end(shown_lines_ - 1); }

QString log_view::text(int start, int end) const {
  const int count = character_count();
  start = std::clamp(start, 0, count);
  // A negative end means the end of the text, and an end before the start gives an empty text.
  end = end < 0 ? count : std::clamp(end, start, count);
  return text_.mid(start, end - start);
}

QString log_view::selected_text() const {
  // Line ends inside the selection are the characters between the lines.
  return text(std::min(anchor_, caret_), std::max(anchor_, caret_));
}

int log_view::line_of_offset(int offset) const {
  const auto shown_end = line_starts_.begin() + shown_lines_;
  const auto after = std::upper_bound(line_starts_.begin(), shown_end, offset);
  return std::max(0, static_cast<int>(after - line_starts_.begin()) - 1);
}

int log_view::line_of_row(int row) const {
  const auto after = std::upper_bound(row_starts_.begin(), row_starts_.end(), row);
  return std::max(0, static_cast<int>(after - row_starts_.begin()) - 1);
}

int log_view::row_of_offset(int offset) const {
  if (shown_lines_ == 0) return 0;
  const int index = line_of_offset(offset);
  // Saves laying out a line whose only row is already known.
  if (rows_of_line(index) == 1) return first_row_of_line(index);
  const QTextLine row = layout_of(index).lineForTextPosition(offset - line_start(index));
  return first_row_of_line(index) + std::max(0, row.lineNumber());
}

void log_view::measure_font() {
  const QFontMetricsF metrics(font());
  row_height_ = std::max<qreal>(1, metrics.height());
  widest_character_ = 1;
  for (char16_t character = 0x20; character < 0x7f; ++character) {
    widest_character_ = std::max(widest_character_, metrics.horizontalAdvance(QChar(character)));
  }
  // The kept layouts were made with the old font.
  layouts_.clear();
}

bool log_view::measure_width() {
  // Until the log is first shown, its viewport keeps its first size: the lines are wrapped
  // to the widest it can be instead, and again on showing if that turns out too wide.
  const int width = testAttribute(Qt::WA_PendingResizeEvent) ? maximumViewportSize().width()
                                                             : viewport()->width();
  const qreal wrap_width = std::max<qreal>(1, width - 2 * page_margin - caret_width);
  // Kept a little short of the width, so rounding never lets a line past its end.
  const int one_row_characters = static_cast<int>((wrap_width - 0.5) / widest_character_);
  // The count is compared too, because a new font can change it at the same width.
  if (wrap_width == wrap_width_ && one_row_characters == one_row_characters_) return false;
  wrap_width_ = wrap_width;
  one_row_characters_ = one_row_characters;
  layouts_.clear();
  return true;
}

void log_view::lay_out(QTextLayout& layout) const {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  for (int row = 0;; ++row) {
    QTextLine text_row = layout.createLine();
    if (!text_row.isValid()) break;
    text_row.setLineWidth(wrap_width_);
    // Rows are placed by row_height_, not by each row's own height, so that scrolling and finding
    // a row from a point can simply multiply and divide.
    text_row.setPosition(QPointF(0, row * row_height_));
  }
  layout.endLayout();
}

int log_view::rows_for(QStringView text) const {
  // Most lines are short and plain: they fit without being laid out.
  if (text.size() <= one_row_characters_ && printable_ascii(text)) return 1;
  // Laid out just to be counted, then dropped. It goes through lay_out as the drawn layouts do, so
  // the count agrees with the rows painted.
  QTextLayout layout(text.toString(), font());
  lay_out(layout);
  return std::max(1, layout.lineCount());
}

void log_view::wrap_shown_lines() {
  row_starts_.clear();
  rows_ = 0;
  for (int index = 0; index < shown_lines_; ++index) {
    row_starts_.push_back(rows_);
    rows_ += rows_for(line_text(index));
  }
}

int log_view::rows_in_view() const {
  // Whole rows only, and at least one: 225 pixels with rows of 20 leave 217 inside the margins, so
  // 10 rows.
  return std::max(1, static_cast<int>((viewport()->height() - 2 * page_margin) / row_height_));
}

void log_view::update_scroll_bar() {
  QScrollBar* scroll_bar = verticalScrollBar();
  // The scroll bar's value is the row at the top: 30 rows with 10 in view scroll from 0 to 20.
  scroll_bar->setRange(0, std::max(0, rows_ - rows_in_view()));
  scroll_bar->setPageStep(rows_in_view());
}

const QTextLayout& log_view::layout_of(int index) const {
  // The returned layout lasts until a paint drops it or the font, width or text is reset, so
  // callers use it at once.
  std::unique_ptr<QTextLayout>& layout = layouts_[index];
  if (!layout) {
    layout = std::make_unique<QTextLayout>(line(index), font());
    lay_out(*layout);
  }
  return *layout;
}

qreal log_view::x_in_row(int offset) const {
  if (shown_lines_ == 0) return 0;
  const int index = line_of_offset(offset);
  const int column = offset - line_start(index);
  return layout_of(index).lineForTextPosition(column).cursorToX(column);
}

QPointF log_view::origin_of_line(int index) const {
  // Negative when the line begins above the view: first row 9, scrolled to 10 with rows of 20,
  // gives y = 4 - 20 = -16.
  const int rows_above = first_row_of_line(index) - verticalScrollBar()->value();
  return {page_margin, page_margin + rows_above * row_height_};
}

QRect log_view::character_rect(int offset) const {
  if (shown_lines_ == 0) {
    return QRectF(page_margin, page_margin, caret_width, row_height_).toAlignedRect();
  }
  offset = std::clamp(offset, 0, character_count());
  const int index = line_of_offset(offset);
  const int column = offset - line_start(index);
  const QTextLayout& layout = layout_of(index);
  const QTextLine row = layout.lineForTextPosition(column);
  const qreal left = row.cursorToX(column);
  // At the line's end there is no next character, so the rectangle narrows to the caret's width.
  const qreal right = column < line_end(index) - line_start(index) ? row.cursorToX(column + 1) : left;
  const QPointF origin = origin_of_line(index);
  return QRectF(origin.x() + left, origin.y() + row.y(), std::max(caret_width, right - left),
                row_height_)
      .toAlignedRect();
}

int log_view::offset_at(QPoint point) const {
  if (shown_lines_ == 0) return 0;
  // Rounds down so that a point above the text gives a negative row: y = -10 with rows of 20 gives
  // -1, where a plain cast would give 0. The next step keeps the row within the log.
  const int row_in_view = static_cast<int>(std::floor((point.y() - page_margin) / row_height_));
  const int row = std::clamp(verticalScrollBar()->value() + row_in_view, 0, rows_ - 1);
  const int index = line_of_row(row);
  const QTextLine text_row = layout_of(index).lineAt(row - first_row_of_line(index));
  return line_start(index) + text_row.xToCursor(point.x() - page_margin);
}

std::pair<int, int> log_view::row_around(int offset) const {
  if (shown_lines_ == 0) return {0, 0};
  offset = std::clamp(offset, 0, character_count());
  const int index = line_of_offset(offset);
  const QTextLayout& layout = layout_of(index);
  const QTextLine row = layout.lineForTextPosition(offset - line_start(index));
  const int start = line_start(index) + row.textStart();
  if (row.lineNumber() + 1 < layout.lineCount()) return {start, start + row.textLength()};
  // The last row of a line ends past its line end, if another line follows.
  return {start, std::min(line_end(index) + 1, character_count())};
}

std::pair<int, int> log_view::line_around(int offset) const {
  if (shown_lines_ == 0) return {0, 0};
  const int index = line_of_offset(std::clamp(offset, 0, character_count()));
  // Includes the line end only where another shown line follows: in "ab", "cde" offset 1 gives {0,
  // 3} and offset 4 gives {3, 6}.
  return {line_start(index), std::min(line_end(index) + 1, character_count())};
}

void log_view::scroll_to_offset(int offset) {
  const int row = row_of_offset(offset);
  QScrollBar* scroll_bar = verticalScrollBar();
  if (row < scroll_bar->value()) {
    scroll_bar->setValue(row);
  } else if (row >= scroll_bar->value() + rows_in_view()) {
    // Puts the row at the bottom: with 10 rows in view, row 20 needs value 11, showing rows 11 to
    // 20.
    scroll_bar->setValue(row - rows_in_view() + 1);
  }
}

void log_view::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  if (shown_lines_ == 0) {
    if (caret_on_) painter.fillRect(character_rect(0), palette().color(QPalette::Text));
    return;
  }
  const int first_row = verticalScrollBar()->value();
  const int rows_seen = static_cast<int>(std::ceil(viewport()->height() / row_height_)) + 1;
  const int first_line = line_of_row(first_row);
  const int last_line = line_of_row(std::min(rows_ - 1, first_row + rows_seen));

  QTextLayout::FormatRange selected;
  selected.format.setBackground(palette().brush(QPalette::Highlight));
  selected.format.setForeground(palette().brush(QPalette::HighlightedText));
  const int selection_start = std::min(anchor_, caret_);
  const int selection_end = std::max(anchor_, caret_);

  for (int index = first_line; index <= last_line; ++index) {
    const QTextLayout& layout = layout_of(index);
    const QPointF origin = origin_of_line(index);
    QList<QTextLayout::FormatRange> selections;
    // Cuts the selection to this line, in columns. Offsets 1 to 5 over "ab", "cde" mark "b" in the
    // first line and "cd" in the second; an untouched line gets end <= start.
    const int start = std::max(selection_start, line_start(index)) - line_start(index);
    const int end = std::min(selection_end, line_end(index)) - line_start(index);
    if (end > start) {
      selected.start = start;
      selected.length = end - start;
      selections << selected;
    }
    layout.draw(&painter, origin, selections, event->rect());
    // The line's end counts as in the line; the next line starts one further on, so the caret is
    // drawn in one line only.
    if (caret_on_ && caret_ >= line_start(index) && caret_ <= line_end(index)) {
      layout.drawCursor(&painter, origin, caret_ - line_start(index), static_cast<int>(caret_width));
    }
  }
  // Only the lines in sight, and the caret's, keep their layout.
  const int caret_line = line_of_offset(caret_);
  // Waits until the drawing is done, as the loop uses these layouts. Without it, every line
  // scrolled past would keep its layout.
  std::erase_if(layouts_, [&](const auto& kept) {
    return (kept.first < first_line || kept.first > last_line) && kept.first != caret_line;
  });
}

void log_view::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A change of height alone wraps nothing again; it only alters the scroll range.
  wrap_again_in_place(false);
}

void log_view::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // Must come before the wrapping, which needs the new character width and row height.
    measure_font();
    wrap_again_in_place(true);
  }
}

void log_view::wrap_again_in_place(bool font_changed) {
  QScrollBar* scroll_bar = verticalScrollBar();
  // Both places are read before the wrapping changes the rows. The top is remembered as a line,
  // since line numbers survive wrapping and row numbers do not.
  const bool at_newest = scroll_bar->value() == scroll_bar->maximum();
  const int top_line = shown_lines_ == 0 ? 0 : line_of_row(scroll_bar->value());
  if (measure_width() || font_changed) wrap_shown_lines();
  update_scroll_bar();
  // Needs the new range set first. A line whose middle was at the top comes back with its first
  // row there.
  scroll_bar->setValue(at_newest ? scroll_bar->maximum()
                                 : (shown_lines_ == 0 ? 0 : first_row_of_line(top_line)));
  viewport()->update();
}
