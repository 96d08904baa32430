// The log pane: a read-only view of the log's lines, wrapped to its width, with a caret.
#include "log_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "log_view_accessible.h"

namespace {

// The blank border around the text, as a text box leaves it.
constexpr qreal page_margin = 4;
// The caret's width; at the end of a full row it stands in the border, as in a text box.
constexpr qreal caret_width = 1;
// How often a selection dragged past the top or bottom scrolls on by a row, in ms.
constexpr int drag_scroll_interval = 50;
// How small and how large Ctrl and the wheel make the letters, in pixels.
constexpr int smallest_zoom = 6;
constexpr int largest_zoom = 72;

bool is_blank(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar character) { return character.isSpace(); });
}

}  // namespace

log_view::log_view(QWidget* parent) : log_view(parent, nullptr) {}

log_view::log_view(const QFont& font, QWidget* parent) : log_view(parent, &font) {}

log_view::log_view(QWidget* parent, const QFont* letters) : QAbstractScrollArea(parent) {
  // Rewraps an empty log, measuring nothing: the letters are measured once first needed.
  if (letters != nullptr) setFont(*letters);
  install_log_view_accessibility();
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  // The rows wrap to the width, so nothing ever needs scrolling sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(1);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &log_view::follow_scroll_bar);
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &log_view::page_by_scroll_bar);
  // A line found to take other rows than estimated moves the rows below it: the scroll bar
  // follows, keeping the row at the top where it is.
  layout_.on_recount([this] {
    if (!settling_) place_scroll_bar();
  });
  layout_.set_font(font());
  measure_width();
  settle();
}

void log_view::append_line(const QString& line) { text_.append_line(line); }

void log_view::show_new_lines() {
  if (!text_.has_unshown_lines()) return;
  const int inserted_at = character_count();
  measure_width();
  const log_text::line_range shown = text_.show_added_lines();
  layout_.add_shown_lines(shown.count);
  scroll_to_end();
  viewport()->update();
  if (QAccessible::isActive()) {
    // A log that had lines gains a line end before the new ones.
    const int from = shown.first == 0 ? 0 : inserted_at;
    QAccessibleTextInsertEvent inserted(this, from, text(from, character_count()));
    QAccessible::updateAccessibility(&inserted);
  }
  // Away from the log, its caret waits at the start of the news, where a screen reader
  // starts reading; in the log, it stays where the player put it, also when they gave a
  // command from the log and its dialog has just closed, before the window has the
  // keyboard back.
  if (window()->focusWidget() != this) {
    const int old_anchor = anchor_;
    const int old_caret = caret_;
    anchor_ = caret_ = text_.line_start(shown.first);
    caret_x_ = -1;
    caret_changed(old_anchor, old_caret, false);
  }
  emit lines_shown(shown.first, shown.count);
}

void log_view::clear() {
  const QString removed = QAccessible::isActive() ? text(0, character_count()) : QString();
  const int old_anchor = anchor_;
  const int old_caret = caret_;
  text_.clear();
  layout_.clear();
  top_ = {};
  anchor_ = caret_ = 0;
  caret_x_ = -1;
  // What the mouse held on to went with the lines.
  mouse_unit_ = mouse_unit::character;
  drag_may_start_ = false;
  settle();
  viewport()->update();
  if (!removed.isEmpty()) {
    QAccessibleTextRemoveEvent removal(this, 0, removed);
    QAccessible::updateAccessibility(&removal);
  }
  caret_changed(old_anchor, old_caret, false);
}

QString log_view::selected_text() const {
  // Line ends inside the selection are the characters between the lines.
  return text(std::min(anchor_, caret_), std::max(anchor_, caret_));
}

bool log_view::measure_width() {
  // Until the log is first shown, its viewport keeps its first size: the lines are wrapped
  // to the widest it can be instead, and again on showing if that turns out too wide.
  const int width = testAttribute(Qt::WA_PendingResizeEvent) ? maximumViewportSize().width()
                                                             : viewport()->width();
  return layout_.set_wrap_width(width - 2 * page_margin);
}

int log_view::top_margin() const { return top_ == row_place{} ? static_cast<int>(page_margin) : 0; }

int log_view::y_in_view(row_place place) const {
  return top_margin() + layout_.top_of(place) - layout_.top_of(top_);
}

int log_view::rows_at_the_end() const {
  if (line_count() == 0) return 1;
  // As a text box counts them: the border below the last row, then the rows up from it,
  // up to the height less the border above and a pixel. Whole lines go by their heights,
  // so that this, asked again whenever a line is counted, lays out one line at most.
  const int room = viewport()->height() - static_cast<int>(page_margin) - 1;
  int height = static_cast<int>(page_margin);
  int rows = 0;
  int index = line_count() - 1;
  for (; index >= 0 && height + layout_.height_of_line(index) <= room; --index) {
    height += layout_.height_of_line(index);
    rows += layout_.rows_of_line(index);
  }
  if (index >= 0) {
    for (int row = layout_.rows_of_line(index) - 1; row >= 0; --row) {
      height += layout_.height_of({index, row});
      if (height > room) break;
      ++rows;
    }
  }
  return std::max(1, rows);
}

log_view::row_place log_view::top_a_page_down(bool* at_end) const {
  *at_end = false;
  const int room = viewport()->height();
  row_place at = top_;
  int y = top_margin();
  for (;;) {
    int moved = 0;
    const row_place next = layout_.moved_by(at, 1, &moved);
    // The last row counts the border below it.
    const int bottom = y + layout_.height_of(at) + (moved == 0 ? static_cast<int>(page_margin) : 0);
    if (bottom > room) return at;
    if (moved == 0) {
      *at_end = true;
      return top_;
    }
    y = bottom;
    at = next;
  }
}

log_view::row_place log_view::top_a_page_up() const {
  const int room = viewport()->height();
  row_place at = top_;
  int height = 0;
  for (;;) {
    int moved = 0;
    const row_place above = layout_.moved_by(at, -1, &moved);
    if (moved == 0) return at;
    height += layout_.height_of(above);
    if (height > room) return at;
    at = above;
  }
}

void log_view::page_with_the_caret(bool down, bool selecting) {
  if (line_count() == 0) return;
  scroll_to_offset(caret_);
  if (caret_x_ < 0) caret_x_ = x_in_row(caret_);
  const qreal kept_x = caret_x_;
  row_place caret_row = layout_.place_of(caret_);
  const int kept_y = paged_caret_y_.value_or(y_in_view(caret_row));
  // The caret goes along to the row drawn where it was; where the view cannot go further,
  // to the first or last row.
  int caret_y = kept_y;
  if (down) {
    bool at_end = false;
    const row_place top = top_a_page_down(&at_end);
    if (at_end) {
      caret_y = std::numeric_limits<int>::max();
    } else {
      const QScopedValueRollback<bool> settling(settling_, true);
      top_ = top;
      settle();
    }
  } else if (top_ == row_place{}) {
    caret_y = std::numeric_limits<int>::min();
  } else {
    const QScopedValueRollback<bool> settling(settling_, true);
    top_ = top_a_page_up();
    settle();
  }
  viewport()->update();
  // A row at a time, as the arrow keys go, at least one.
  for (;;) {
    int moved = 0;
    caret_row = layout_.moved_by(caret_row, down ? 1 : -1, &moved);
    if (moved == 0) break;
    const int y = y_in_view(caret_row);
    if (down ? y >= caret_y : y <= caret_y) break;
  }
  const QTextLine row = layout_.layout_of(caret_row.line).lineAt(caret_row.row);
  move_caret(text_.step_out_of_surrogate_pair(text_.line_start(caret_row.line) + row.xToCursor(kept_x), -1), selecting);
  caret_x_ = kept_x;
  paged_caret_y_ = kept_y;
  if (selecting) offer_primary_selection();
}

void log_view::page_by_scroll_bar(int action) {
  if (line_count() == 0) return;
  QScrollBar* scroll_bar = verticalScrollBar();
  if (action == QAbstractSlider::SliderPageStepAdd) {
    bool at_end = false;
    const row_place top = top_a_page_down(&at_end);
    // With the end in view, the scroll bar's own step stands.
    if (!at_end) scroll_bar->setSliderPosition(std::min(layout_.row_of(top), scroll_bar->maximum()));
  } else if (action == QAbstractSlider::SliderPageStepSub) {
    scroll_bar->setSliderPosition(layout_.row_of(top_a_page_up()));
  }
}

void log_view::settle() {
  const QScopedValueRollback<bool> settling(settling_, true);
  if (line_count() == 0) {
    top_ = {};
  } else {
    const int page = rows_at_the_end();
    const row_place last_top = layout_.moved_by(layout_.last_place(), 1 - page);
    if (top_.line > last_top.line || (top_.line == last_top.line && top_.row > last_top.row)) {
      top_ = last_top;
    }
    layout_.moved_by(top_, -page - 1);
    layout_.moved_by(top_, 2 * page + 2);
  }
  place_scroll_bar();
}

void log_view::scroll_to_end() {
  const QScopedValueRollback<bool> settling(settling_, true);
  if (line_count() > 0) top_ = layout_.last_place();
  settle();
}

void log_view::place_scroll_bar() {
  const QScopedValueRollback<bool> settling(settling_, true);
  QScrollBar* scroll_bar = verticalScrollBar();
  const int page = rows_at_the_end();
  scroll_bar->setPageStep(page);
  scroll_bar->setRange(0, std::max(0, layout_.rows() - page));
  scroll_bar->setValue(line_count() == 0 ? 0 : layout_.row_of(top_));
}

void log_view::follow_scroll_bar(int value) {
  if (settling_ || line_count() == 0) return;
  const QScopedValueRollback<bool> settling(settling_, true);
  top_ = layout_.place_of_row(value);
  settle();
  viewport()->update();
}

void log_view::wrap_again_in_place(bool font_changed) {
  const QScopedValueRollback<bool> settling(settling_, true);
  QScrollBar* scroll_bar = verticalScrollBar();
  const bool at_newest = scroll_bar->value() == scroll_bar->maximum();
  // The character at the start of the top row stays at the top.
  int top_character = 0;
  if (line_count() > 0) {
    top_character = text_.line_start(top_.line) +
                    layout_.layout_of(top_.line).lineAt(top_.row).textStart();
  }
  if (font_changed) layout_.set_font(font());
  const bool wrapped = measure_width() || font_changed;
  if (line_count() > 0 && at_newest) {
    top_ = layout_.last_place();
  } else if (line_count() > 0 && wrapped) {
    top_ = layout_.place_of(top_character);
  }
  settle();
  viewport()->update();
}

QPointF log_view::origin_of_line(int index) const {
  return {page_margin, static_cast<qreal>(y_in_view({index, 0}))};
}

qreal log_view::x_in_row(int offset) const {
  if (line_count() == 0) return 0;
  const int index = text_.line_of_offset(offset);
  const int column = offset - text_.line_start(index);
  return layout_.layout_of(index).lineForTextPosition(column).cursorToX(column);
}

QRect log_view::character_rect(int offset) const {
  if (line_count() == 0) {
    return QRectF(page_margin, page_margin, caret_width, layout_.plain_row_height()).toAlignedRect();
  }
  offset = std::clamp(offset, 0, character_count());
  const int index = text_.line_of_offset(offset);
  const int column = offset - text_.line_start(index);
  const QTextLayout& layout = layout_.layout_of(index);
  const QTextLine row = layout.lineForTextPosition(column);
  const qreal left = row.cursorToX(column);
  const qreal right = column < text_.line_length(index) ? row.cursorToX(column + 1) : left;
  const QPointF origin = origin_of_line(index);
  return QRectF(origin.x() + left, origin.y() + row.y(), std::max(caret_width, right - left),
                std::ceil(row.height()))
      .toAlignedRect();
}

int log_view::offset_at(QPoint point) const {
  if (line_count() == 0) return 0;
  // The row drawn across the point's height; above or below the rows, the first or last.
  row_place place = top_;
  int top = top_margin();
  int moved = 1;
  while (point.y() < top && moved != 0) {
    place = layout_.moved_by(place, -1, &moved);
    if (moved != 0) top -= layout_.height_of(place);
  }
  while (point.y() >= top + layout_.height_of(place)) {
    const int height = layout_.height_of(place);
    place = layout_.moved_by(place, 1, &moved);
    if (moved == 0) break;
    top += height;
  }
  const QTextLine text_row = layout_.layout_of(place.line).lineAt(place.row);
  return text_.step_out_of_surrogate_pair(text_.line_start(place.line) + text_row.xToCursor(point.x() - page_margin), -1);
}

std::pair<int, int> log_view::row_around(int offset) const {
  if (line_count() == 0) return {0, 0};
  offset = std::clamp(offset, 0, character_count());
  const int index = text_.line_of_offset(offset);
  const QTextLayout& layout = layout_.layout_of(index);
  const QTextLine row = layout.lineForTextPosition(offset - text_.line_start(index));
  const int start = text_.line_start(index) + row.textStart();
  if (row.lineNumber() + 1 < layout.lineCount()) return {start, start + row.textLength()};
  // The last row of a line ends past its line end, if another line follows.
  return {start, std::min(text_.line_end(index) + 1, character_count())};
}

std::pair<int, int> log_view::line_around(int offset) const {
  if (line_count() == 0) return {0, 0};
  const int index = text_.line_of_offset(std::clamp(offset, 0, character_count()));
  return {text_.line_start(index), std::min(text_.line_end(index) + 1, character_count())};
}

void log_view::scroll_to_offset(int offset) {
  if (line_count() == 0) return;
  const QScopedValueRollback<bool> settling(settling_, true);
  const row_place place = layout_.place_of(std::clamp(offset, 0, character_count()));
  const int room = viewport()->height();
  if (layout_.row_of(place) < layout_.row_of(top_)) {
    top_ = place;
  } else if (y_in_view(place) + layout_.height_of(place) > room) {
    // The highest top that keeps the row in view, wholly.
    top_ = place;
    int height = layout_.height_of(place);
    for (;;) {
      int moved = 0;
      const row_place above = layout_.moved_by(top_, -1, &moved);
      if (moved == 0) break;
      height += layout_.height_of(above);
      if (height + (above == row_place{} ? static_cast<int>(page_margin) : 0) > room) break;
      top_ = above;
    }
  } else {
    return;
  }
  settle();
  viewport()->update();
}

void log_view::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  if (line_count() == 0) {
    if (caret_on_) painter.fillRect(character_rect(0), palette().color(QPalette::Text));
    return;
  }
  // The selection greys once the focus leaves the log, even while its window stays active,
  // as in other text boxes: only the part with the focus shows a live selection.
  const QPalette::ColorGroup colours = hasFocus() ? QPalette::Active : QPalette::Inactive;
  QTextLayout::FormatRange selected;
  selected.format.setBackground(palette().brush(colours, QPalette::Highlight));
  selected.format.setForeground(palette().brush(colours, QPalette::HighlightedText));
  QStyleOption style_option;
  style_option.initFrom(this);
  if (style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &style_option, this)) {
    selected.format.setProperty(QTextFormat::FullWidthSelection, true);
  }
  const int selection_start = std::min(anchor_, caret_);
  const int selection_end = std::max(anchor_, caret_);

  int index = top_.line;
  for (; index < line_count(); ++index) {
    const QPointF origin = origin_of_line(index);
    if (origin.y() >= viewport()->height()) break;
    const QTextLayout& layout = layout_.layout_of(index);
    const int line_start = text_.line_start(index);
    QList<QTextLayout::FormatRange> selections;
    const int start = std::max(selection_start, line_start) - line_start;
    // A selected line end is marked after the line's text, so that a selected empty line
    // shows too.
    const int end = std::min(selection_end, text_.line_end(index) + 1) - line_start;
    if (end > start) {
      selected.start = start;
      selected.length = end - start;
      selections << selected;
    }
    layout.draw(&painter, origin, selections, event->rect());
    if (caret_on_ && caret_ >= line_start && caret_ <= text_.line_end(index)) {
      layout.drawCursor(&painter, origin, caret_ - line_start, static_cast<int>(caret_width));
    }
  }
  // Only the lines in sight, and the caret's, keep their layout.
  layout_.keep_layouts(top_.line, index - 1, text_.line_of_offset(caret_));
}

void log_view::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  wrap_again_in_place(false);
}

void log_view::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) wrap_again_in_place(true);
}

void log_view::select(int anchor, int caret) {
  set_selection(anchor, caret);
  offer_primary_selection();
}

void log_view::set_selection(int anchor, int caret) {
  const int old_anchor = anchor_;
  const int old_caret = caret_;
  anchor_ = std::clamp(anchor, 0, character_count());
  caret_ = std::clamp(caret, 0, character_count());
  caret_x_ = -1;
  caret_changed(old_anchor, old_caret, true);
}

void log_view::select_all() {
  // The view stays where it is: the player selects everything to copy it, not to go anywhere.
  const int old_anchor = anchor_;
  const int old_caret = caret_;
  anchor_ = 0;
  caret_ = character_count();
  caret_x_ = -1;
  caret_changed(old_anchor, old_caret, false);
  offer_primary_selection();
}

void log_view::copy() const {
  if (anchor_ != caret_) QGuiApplication::clipboard()->setText(selected_text());
}

void log_view::offer_primary_selection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (anchor_ != caret_ && clipboard->supportsSelection()) {
    clipboard->setText(selected_text(), QClipboard::Selection);
  }
}

int log_view::moved(int offset, motion where) const {
  if (line_count() == 0) return 0;
  const int index = text_.line_of_offset(offset);
  const int line_start = text_.line_start(index);
  const int column = offset - line_start;
  const int length = text_.line_length(index);
  switch (where) {
    case motion::next_character:
    case motion::next_word:
      if (column < length) {
        const auto mode = where == motion::next_word ? QTextLayout::SkipWords
                                                     : QTextLayout::SkipCharacters;
        return text_.step_out_of_surrogate_pair(line_start + layout_.layout_of(index).nextCursorPosition(column, mode), 1);
      }
      return index + 1 < line_count() ? text_.line_start(index + 1) : offset;
    case motion::previous_character:
    case motion::previous_word:
      if (column > 0) {
        const auto mode = where == motion::previous_word ? QTextLayout::SkipWords
                                                         : QTextLayout::SkipCharacters;
        return text_.step_out_of_surrogate_pair(
            line_start + layout_.layout_of(index).previousCursorPosition(column, mode), -1);
      }
      return index > 0 ? text_.line_end(index - 1) : offset;
    case motion::row_start:
      return text_.step_out_of_surrogate_pair(line_start + layout_.layout_of(index).lineForTextPosition(column).textStart(),
                                        -1);
    case motion::row_end: {
      const QTextLayout& layout = layout_.layout_of(index);
      const QTextLine row = layout.lineForTextPosition(column);
      const int end = row.textStart() + row.textLength();
      // A row that wraps after a space ends before it, on the row; one broken inside a
      // word ends where the next row starts, as in a text box.
      const bool wraps_after_a_space =
          row.lineNumber() + 1 < layout.lineCount() && text_.line(index)[end - 1].isSpace();
      return text_.step_out_of_surrogate_pair(line_start + (wraps_after_a_space ? end - 1 : end), 1);
    }
    case motion::log_start:
      return 0;
    case motion::log_end:
      return character_count();
    case motion::next_row:
    case motion::previous_row: {
      const qreal x = caret_x_ >= 0 ? caret_x_ : x_in_row(offset);
      int rows_moved = 0;
      const row_place target =
          layout_.moved_by(layout_.place_of(offset), where == motion::next_row ? 1 : -1, &rows_moved);
      // Past the first or last row, the caret stays.
      if (rows_moved == 0) return offset;
      const QTextLine target_row = layout_.layout_of(target.line).lineAt(target.row);
      return text_.step_out_of_surrogate_pair(text_.line_start(target.line) + target_row.xToCursor(x), -1);
    }
  }
  return offset;
}

void log_view::move_caret(int offset, bool keep_anchor) {
  const int old_anchor = anchor_;
  const int old_caret = caret_;
  caret_ = offset;
  if (!keep_anchor) anchor_ = offset;
  caret_changed(old_anchor, old_caret, true);
}

void log_view::caret_changed(int old_anchor, int old_caret, bool scroll_to_caret) {
  if (scroll_to_caret) scroll_to_offset(caret_);
  // A caret moved otherwise starts the page keys afresh from wherever it is then.
  if (caret_ != old_caret) paged_caret_y_.reset();
  restart_caret_blink();
  viewport()->update();
  const bool caret_moved_on = caret_ != old_caret;
  const bool had_selection = old_anchor != old_caret;
  const bool has_selection = anchor_ != caret_;
  const bool selection_moved =
      (had_selection || has_selection) && (anchor_ != old_anchor || caret_ != old_caret);
  if (QAccessible::isActive()) {
    if (caret_moved_on) {
      QAccessibleTextCursorEvent moved_to(this, caret_);
      QAccessible::updateAccessibility(&moved_to);
    }
    if (selection_moved) {
      QAccessibleTextSelectionEvent selected(this, std::min(anchor_, caret_), std::max(anchor_, caret_));
      QAccessible::updateAccessibility(&selected);
    }
  }
  if (caret_moved_on) emit caret_moved(caret_);
  if (selection_moved) emit selection_changed();
}

std::pair<int, int> log_view::word_around(int offset) const {
  if (line_count() == 0) return {0, 0};
  const int index = text_.line_of_offset(offset);
  const int line_start = text_.line_start(index);
  const QString text_of_line = line(index);
  const int column = offset - line_start;
  QTextBoundaryFinder words(QTextBoundaryFinder::Word, text_of_line);
  words.setPosition(column);
  const bool between_pieces = words.isAtBoundary();
  const int before = column > 0 ? static_cast<int>(words.toPreviousBoundary()) : column;
  words.setPosition(column);
  const int after = column < text_of_line.size() ? static_cast<int>(words.toNextBoundary()) : column;
  if (!between_pieces) return {line_start + before, line_start + after};
  // Between two pieces, the mouse is on the edge of a character, nearer one side: a word
  // is what the player is after rather than what touches it, and anything rather than
  // blanks (an emoji after a space). Between two of a kind, the one to the right.
  const auto worth = [&](int start, int end) {
    if (start == end) return 0;
    words.setPosition(start);
    if (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem) return 3;
    return is_blank(QStringView(text_of_line).sliced(start, end - start)) ? 1 : 2;
  };
  if (worth(before, column) > worth(column, after)) return {line_start + before, line_start + column};
  return {line_start + column, line_start + after};
}

void log_view::restart_caret_blink() {
  caret_on_ = hasFocus();
  const int flash_time = QApplication::cursorFlashTime();
  if (hasFocus() && flash_time >= 2) {
    caret_blink_.start(flash_time / 2, this);
  } else {
    caret_blink_.stop();
  }
}

void log_view::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copy();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    select_all();
    return;
  }
  struct key_motion {
    QKeySequence::StandardKey key;
    motion where;
    bool selecting;
  };
  static constexpr key_motion key_motions[] = {
      {QKeySequence::MoveToNextChar, motion::next_character, false},
      {QKeySequence::SelectNextChar, motion::next_character, true},
      {QKeySequence::MoveToPreviousChar, motion::previous_character, false},
      {QKeySequence::SelectPreviousChar, motion::previous_character, true},
      {QKeySequence::MoveToNextWord, motion::next_word, false},
      {QKeySequence::SelectNextWord, motion::next_word, true},
      {QKeySequence::MoveToPreviousWord, motion::previous_word, false},
      {QKeySequence::SelectPreviousWord, motion::previous_word, true},
      {QKeySequence::MoveToNextLine, motion::next_row, false},
      {QKeySequence::SelectNextLine, motion::next_row, true},
      {QKeySequence::MoveToPreviousLine, motion::previous_row, false},
      {QKeySequence::SelectPreviousLine, motion::previous_row, true},
      {QKeySequence::MoveToStartOfLine, motion::row_start, false},
      {QKeySequence::SelectStartOfLine, motion::row_start, true},
      {QKeySequence::MoveToEndOfLine, motion::row_end, false},
      {QKeySequence::SelectEndOfLine, motion::row_end, true},
      {QKeySequence::MoveToStartOfDocument, motion::log_start, false},
      {QKeySequence::SelectStartOfDocument, motion::log_start, true},
      {QKeySequence::MoveToEndOfDocument, motion::log_end, false},
      {QKeySequence::SelectEndOfDocument, motion::log_end, true},
  };
  for (const key_motion& key : key_motions) {
    if (!event->matches(key.key)) continue;
    motion where = key.where;
    // In a line written right to left, the arrows go the way they point: left is on in
    // the text, right back.
    if (line_count() > 0 && text_.line(text_.line_of_offset(caret_)).isRightToLeft()) {
      if (where == motion::next_character) {
        where = motion::previous_character;
      } else if (where == motion::previous_character) {
        where = motion::next_character;
      } else if (where == motion::next_word) {
        where = motion::previous_word;
      } else if (where == motion::previous_word) {
        where = motion::next_word;
      }
    }
    const bool across_rows = where == motion::next_row || where == motion::previous_row;
    // Up and down keep to the column the caret started from.
    if (across_rows && caret_x_ < 0) caret_x_ = x_in_row(caret_);
    const qreal kept_x = across_rows ? caret_x_ : -1;
    int to = moved(caret_, where);
    if (across_rows && to == caret_) {
      // Up on the first row or down on the last leaves the caret and the selection; with
      // Shift, it selects on to the log's start or end.
      if (!key.selecting) {
        scroll_to_offset(caret_);
        return;
      }
      to = where == motion::next_row ? character_count() : 0;
    }
    // Left or right with a selection goes to its edge on that side, as in other text boxes.
    if (!key.selecting && anchor_ != caret_ && where == motion::next_character) {
      to = std::max(anchor_, caret_);
    } else if (!key.selecting && anchor_ != caret_ && where == motion::previous_character) {
      to = std::min(anchor_, caret_);
    }
    move_caret(to, key.selecting);
    caret_x_ = kept_x;
    if (key.selecting) offer_primary_selection();
    return;
  }
  struct key_page {
    QKeySequence::StandardKey key;
    bool down;
    bool selecting;
  };
  static constexpr key_page key_pages[] = {
      {QKeySequence::MoveToNextPage, true, false},
      {QKeySequence::SelectNextPage, true, true},
      {QKeySequence::MoveToPreviousPage, false, false},
      {QKeySequence::SelectPreviousPage, false, true},
  };
  for (const key_page& key : key_pages) {
    if (event->matches(key.key)) {
      page_with_the_caret(key.down, key.selecting);
      return;
    }
  }
  // Space pages down and Shift+Space up, as in a read-only page, leaving the caret.
  if (event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
    verticalScrollBar()->triggerAction(event->modifiers() & Qt::ShiftModifier
                                           ? QAbstractSlider::SliderPageStepSub
                                           : QAbstractSlider::SliderPageStepAdd);
    return;
  }
  // Up and down with other keys held (Ctrl, say) scroll the log a row, leaving the caret.
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    verticalScrollBar()->triggerAction(event->key() == Qt::Key_Up ? QAbstractSlider::SliderSingleStepSub
                                                                  : QAbstractSlider::SliderSingleStepAdd);
    return;
  }
  // Typing, deleting and the rest are not the log's to take.
  event->ignore();
}

void log_view::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // Ctrl and the wheel make the letters larger or smaller, a pixel a notch.
  wheel_zoom_ += event->angleDelta().y();
  const int notches = wheel_zoom_ / QWheelEvent::DefaultDeltasPerStep;
  wheel_zoom_ -= notches * QWheelEvent::DefaultDeltasPerStep;
  if (notches != 0) {
    QFont zoomed = font();
    zoomed.setPixelSize(std::clamp(QFontInfo(zoomed).pixelSize() + notches, smallest_zoom, largest_zoom));
    setFont(zoomed);
  }
  event->accept();
}

void log_view::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const QPoint point = event->position().toPoint();
  drag_may_start_ = false;
  selecting_with_mouse_ = true;
  if (triple_click_wait_.isActive() &&
      (point - triple_click_point_).manhattanLength() < QApplication::startDragDistance()) {
    // A third click selects the whole line, its line end with it.
    triple_click_wait_.stop();
    mouse_unit_ = mouse_unit::line;
    clicked_unit_ = line_around(offset_at(point));
    set_selection(clicked_unit_.first, clicked_unit_.second);
    return;
  }
  if (event->modifiers() & Qt::ShiftModifier) {
    select_with_mouse(point);
    return;
  }
  const int offset = offset_at(point);
  if (anchor_ != caret_ && offset >= std::min(anchor_, caret_) && offset <= std::max(anchor_, caret_)) {
    // The selection stays, to be dragged away if the mouse moves on before the release.
    selecting_with_mouse_ = false;
    drag_may_start_ = true;
    press_point_ = point;
    return;
  }
  mouse_unit_ = mouse_unit::character;
  caret_x_ = -1;
  move_caret(offset, false);
}

void log_view::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint point = event->position().toPoint();
  if (drag_may_start_) {
    if ((point - press_point_).manhattanLength() > QApplication::startDragDistance()) drag_selection();
    return;
  }
  if (!selecting_with_mouse_) return;
  mouse_point_ = point;
  // Past the top or bottom, the caret goes to the row beyond, which scrolls the log, and
  // goes on doing so while the mouse stays there.
  select_with_mouse(mouse_point_);
  const int y = mouse_point_.y();
  if (y < 0 || y >= viewport()->height()) {
    if (!drag_scroll_.isActive()) drag_scroll_.start(drag_scroll_interval, this);
  } else {
    drag_scroll_.stop();
  }
}

void log_view::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (drag_may_start_) {
    // Let go inside the selection without dragging it: a click there.
    drag_may_start_ = false;
    mouse_unit_ = mouse_unit::character;
    caret_x_ = -1;
    move_caret(offset_at(event->position().toPoint()), false);
    return;
  }
  if (!selecting_with_mouse_) return;
  selecting_with_mouse_ = false;
  drag_scroll_.stop();
  offer_primary_selection();
}

void log_view::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  drag_may_start_ = false;
  clicked_unit_ = word_around(offset_at(point));
  // On an empty line there is no word to hold on to, and the mouse goes on to select nothing.
  const bool on_a_word = clicked_unit_.first != clicked_unit_.second;
  mouse_unit_ = on_a_word ? mouse_unit::word : mouse_unit::character;
  selecting_with_mouse_ = on_a_word;
  set_selection(clicked_unit_.first, clicked_unit_.second);
  triple_click_point_ = point;
  triple_click_wait_.start(QApplication::doubleClickInterval(), this);
}

void log_view::select_with_mouse(QPoint point) {
  const int offset = offset_at(point);
  switch (mouse_unit_) {
    case mouse_unit::character:
      caret_x_ = -1;
      move_caret(offset, true);
      break;
    case mouse_unit::word:
      select_by_words_to(offset, point.x() - page_margin);
      break;
    case mouse_unit::line:
      select_by_lines_to(offset);
      break;
  }
}

void log_view::select_by_words_to(int offset, qreal x) {
  const auto [clicked_start, clicked_end] = clicked_unit_;
  if (offset >= clicked_start && offset <= clicked_end) {
    set_selection(clicked_start, clicked_end);
    return;
  }
  const auto [start, end] = word_around(offset);
  const int index = text_.line_of_offset(start);
  const int line_start = text_.line_start(index);
  // The selection's end goes to the nearer edge of the word under the mouse; over blanks,
  // past a line's end or on a word cut in two by the end of a row, it stays as it was.
  if (start == end || is_blank(text_.line(index).sliced(start - line_start, end - start))) return;
  const QTextLayout& layout = layout_.layout_of(index);
  const QTextLine row = layout.lineForTextPosition(start - line_start);
  if (layout.lineForTextPosition(end - line_start).lineNumber() != row.lineNumber()) return;
  const qreal start_x = row.cursorToX(start - line_start);
  const qreal end_x = row.cursorToX(end - line_start);
  if (x < std::min(start_x, end_x) || x > std::max(start_x, end_x)) return;
  // The word first clicked stays selected whichever way the mouse goes from it.
  const int anchor = offset < clicked_start ? clicked_end : clicked_start;
  set_selection(anchor, std::abs(x - start_x) < std::abs(end_x - x) ? start : end);
}

void log_view::select_by_lines_to(int offset) {
  const auto [clicked_start, clicked_end] = clicked_unit_;
  if (offset >= clicked_start && offset <= clicked_end) {
    set_selection(clicked_start, clicked_end);
    return;
  }
  const auto [start, end] = line_around(offset);
  if (offset < clicked_start) {
    set_selection(clicked_end, start);
  } else {
    set_selection(clicked_start, end);
  }
}

void log_view::drag_selection() {
  drag_may_start_ = false;
  auto* drag = new QDrag(this);
  auto* dragged = new QMimeData;
  dragged->setText(selected_text());
  drag->setMimeData(dragged);
  // The log is read-only: its text is copied where it is dropped, never moved out of it.
  // Nothing of the log is touched after the drop: the drag runs until it, and a game window
  // closed meanwhile takes the log with it.
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void log_view::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copy_action = menu.addAction(tr("&Copy"), this, [this] { copy(); });
  copy_action->setShortcut(QKeySequence::Copy);
  copy_action->setEnabled(anchor_ != caret_);
  menu.addSeparator();
  QAction* select_all_action = menu.addAction(tr("Select All"), this, [this] { select_all(); });
  select_all_action->setShortcut(QKeySequence::SelectAll);
  select_all_action->setEnabled(character_count() > 0);
  QPoint at = event->globalPos();
  if (event->reason() == QContextMenuEvent::Keyboard) {
    // The Menu key brings the menu up at the caret, where the player is reading; inside
    // the log when the caret is scrolled out of sight.
    const QRect caret = character_rect(caret_);
    const QRect inside = viewport()->rect();
    at = viewport()->mapToGlobal(QPoint(std::clamp(caret.left(), inside.left(), inside.right()),
                                        std::clamp(caret.center().y(), inside.top(), inside.bottom())));
  }
  menu.exec(at);
}

void log_view::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  restart_caret_blink();
  viewport()->update();
}

void log_view::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  caret_blink_.stop();
  caret_on_ = false;
  viewport()->update();
}

void log_view::timerEvent(QTimerEvent* event) {
  if (event->timerId() == caret_blink_.timerId()) {
    caret_on_ = !caret_on_;
    viewport()->update(character_rect(caret_));
  } else if (event->timerId() == drag_scroll_.timerId()) {
    select_with_mouse(mouse_point_);
  } else if (event->timerId() == triple_click_wait_.timerId()) {
    triple_click_wait_.stop();
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}
