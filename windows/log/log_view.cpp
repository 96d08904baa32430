// The log pane: a read-only view of the log's lines, wrapped to its width, with a caret.
#include "log_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "log_view_accessible.h"

namespace {

// The blank border around the text, as a text box leaves it.
constexpr qreal page_margin = 4;
// Room at the end of a row for the caret.
constexpr qreal caret_width = 1;
// How often a selection dragged past the top or bottom scrolls on by a row, in ms.
constexpr int drag_scroll_interval = 50;
// How small and how large Ctrl and the wheel make the letters, in pixels.
constexpr int smallest_zoom = 6;
constexpr int largest_zoom = 72;

}  // namespace

log_view::log_view(QWidget* parent) : QAbstractScrollArea(parent) {
  install_log_view_accessibility();
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  // The rows wrap to the width, so nothing ever needs scrolling sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(1);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &log_view::follow_scroll_bar);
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
  return layout_.set_wrap_width(width - 2 * page_margin - caret_width);
}

int log_view::rows_in_view() const {
  return std::max(1, static_cast<int>((viewport()->height() - 2 * page_margin) / layout_.row_height()));
}

void log_view::settle() {
  const QScopedValueRollback<bool> settling(settling_, true);
  if (line_count() == 0) {
    top_ = {};
  } else {
    const int page = rows_in_view();
    const row_place last_top = layout_.moved_by(layout_.last_place(), 1 - page);
    if (top_.line > last_top.line || (top_.line == last_top.line && top_.row > last_top.row)) {
      top_ = last_top;
    }
    layout_.moved_by(top_, -page);
    layout_.moved_by(top_, 2 * page);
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
  scroll_bar->setPageStep(rows_in_view());
  scroll_bar->setRange(0, std::max(0, layout_.rows() - rows_in_view()));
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
  const int rows_above = layout_.first_row_of_line(index) - layout_.row_of(top_);
  return {page_margin, page_margin + rows_above * layout_.row_height()};
}

qreal log_view::x_in_row(int offset) const {
  if (line_count() == 0) return 0;
  const int index = text_.line_of_offset(offset);
  const int column = offset - text_.line_start(index);
  return layout_.layout_of(index).lineForTextPosition(column).cursorToX(column);
}

QRect log_view::character_rect(int offset) const {
  if (line_count() == 0) {
    return QRectF(page_margin, page_margin, caret_width, layout_.row_height()).toAlignedRect();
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
                layout_.row_height())
      .toAlignedRect();
}

int log_view::offset_at(QPoint point) const {
  if (line_count() == 0) return 0;
  const int row_in_view = static_cast<int>(std::floor((point.y() - page_margin) / layout_.row_height()));
  const row_place place = layout_.moved_by(top_, row_in_view);
  const QTextLine text_row = layout_.layout_of(place.line).lineAt(place.row);
  return text_.line_start(place.line) + text_row.xToCursor(point.x() - page_margin);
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
  const int row = layout_.row_of(place);
  const int top = layout_.row_of(top_);
  if (row < top) {
    top_ = place;
  } else if (row >= top + rows_in_view()) {
    top_ = layout_.moved_by(place, 1 - rows_in_view());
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
  QTextLayout::FormatRange selected;
  selected.format.setBackground(palette().brush(QPalette::Highlight));
  selected.format.setForeground(palette().brush(QPalette::HighlightedText));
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
    const int end = std::min(selection_end, text_.line_end(index)) - line_start;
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
  const int old_anchor = anchor_;
  const int old_caret = caret_;
  anchor_ = std::clamp(anchor, 0, character_count());
  caret_ = std::clamp(caret, 0, character_count());
  caret_x_ = -1;
  caret_changed(old_anchor, old_caret, true);
  offer_primary_selection();
}

void log_view::select_all() { select(0, character_count()); }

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
        return line_start + layout_.layout_of(index).nextCursorPosition(column, mode);
      }
      return index + 1 < line_count() ? text_.line_start(index + 1) : offset;
    case motion::previous_character:
    case motion::previous_word:
      if (column > 0) {
        const auto mode = where == motion::previous_word ? QTextLayout::SkipWords
                                                         : QTextLayout::SkipCharacters;
        return line_start + layout_.layout_of(index).previousCursorPosition(column, mode);
      }
      return index > 0 ? text_.line_end(index - 1) : offset;
    case motion::row_start:
      return line_start + layout_.layout_of(index).lineForTextPosition(column).textStart();
    case motion::row_end: {
      const QTextLayout& layout = layout_.layout_of(index);
      const QTextLine row = layout.lineForTextPosition(column);
      const int end = line_start + row.textStart() + row.textLength();
      // A row that wraps ends before the character that starts the next one.
      return row.lineNumber() + 1 < layout.lineCount() ? end - 1 : end;
    }
    case motion::log_start:
      return 0;
    case motion::log_end:
      return character_count();
    case motion::next_row:
    case motion::previous_row:
    case motion::next_page:
    case motion::previous_page: {
      const qreal x = caret_x_ >= 0 ? caret_x_ : x_in_row(offset);
      const int step = where == motion::next_row || where == motion::previous_row ? 1 : rows_in_view();
      const bool down = where == motion::next_row || where == motion::next_page;
      int rows_moved = 0;
      const row_place target = layout_.moved_by(layout_.place_of(offset), down ? step : -step, &rows_moved);
      // Past the first or last row, a page goes to the log's start or end; a row stays.
      if (rows_moved != (down ? step : -step)) {
        if (where == motion::previous_page) return 0;
        if (where == motion::next_page) return character_count();
        return offset;
      }
      const QTextLine target_row = layout_.layout_of(target.line).lineAt(target.row);
      return text_.line_start(target.line) + target_row.xToCursor(x);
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
  const QString text_of_line = line(index);
  const int column = offset - text_.line_start(index);
  QTextBoundaryFinder words(QTextBoundaryFinder::Word, text_of_line);
  words.setPosition(column);
  int start = column;
  if (!words.isAtBoundary() || !(words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)) {
    start = std::max(0, static_cast<int>(words.toPreviousBoundary()));
  }
  words.setPosition(start);
  const int end = std::max(column, static_cast<int>(words.toNextBoundary()));
  return {text_.line_start(index) + start, text_.line_start(index) + end};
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
      {QKeySequence::MoveToNextPage, motion::next_page, false},
      {QKeySequence::SelectNextPage, motion::next_page, true},
      {QKeySequence::MoveToPreviousPage, motion::previous_page, false},
      {QKeySequence::SelectPreviousPage, motion::previous_page, true},
      {QKeySequence::MoveToStartOfDocument, motion::log_start, false},
      {QKeySequence::SelectStartOfDocument, motion::log_start, true},
      {QKeySequence::MoveToEndOfDocument, motion::log_end, false},
      {QKeySequence::SelectEndOfDocument, motion::log_end, true},
  };
  for (const key_motion& key : key_motions) {
    if (!event->matches(key.key)) continue;
    const bool across_rows = key.where == motion::next_row || key.where == motion::previous_row ||
                             key.where == motion::next_page || key.where == motion::previous_page;
    // Up, down and the page keys keep to the column the caret started from.
    if (across_rows && caret_x_ < 0) caret_x_ = x_in_row(caret_);
    const qreal kept_x = across_rows ? caret_x_ : -1;
    int to = moved(caret_, key.where);
    // Left or right with a selection goes to its edge on that side, as in other text boxes.
    if (!key.selecting && anchor_ != caret_ && key.where == motion::next_character) {
      to = std::max(anchor_, caret_);
    } else if (!key.selecting && anchor_ != caret_ && key.where == motion::previous_character) {
      to = std::min(anchor_, caret_);
    }
    move_caret(to, key.selecting);
    caret_x_ = kept_x;
    if (key.selecting) offer_primary_selection();
    return;
  }
  // Space pages down and Shift+Space up, as in a read-only page, leaving the caret.
  if (event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
    verticalScrollBar()->triggerAction(event->modifiers() & Qt::ShiftModifier
                                           ? QAbstractSlider::SliderPageStepSub
                                           : QAbstractSlider::SliderPageStepAdd);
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
  if (triple_click_wait_.isActive() &&
      (point - triple_click_point_).manhattanLength() < QApplication::startDragDistance()) {
    // A third click selects the whole line, its line end with it.
    triple_click_wait_.stop();
    const auto [start, end] = line_around(offset_at(point));
    select(start, end);
    return;
  }
  selecting_with_mouse_ = true;
  caret_x_ = -1;
  move_caret(offset_at(point), event->modifiers() & Qt::ShiftModifier);
}

void log_view::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_with_mouse_ || !(event->buttons() & Qt::LeftButton)) return;
  mouse_point_ = event->position().toPoint();
  // Past the top or bottom, the caret goes to the row beyond, which scrolls the log, and
  // goes on doing so while the mouse stays there.
  move_caret(offset_at(mouse_point_), true);
  const int y = mouse_point_.y();
  if (y < 0 || y >= viewport()->height()) {
    if (!drag_scroll_.isActive()) drag_scroll_.start(drag_scroll_interval, this);
  } else {
    drag_scroll_.stop();
  }
}

void log_view::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !selecting_with_mouse_) return;
  selecting_with_mouse_ = false;
  drag_scroll_.stop();
  offer_primary_selection();
}

void log_view::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  const auto [start, end] = word_around(offset_at(point));
  select(start, end);
  triple_click_point_ = point;
  triple_click_wait_.start(QApplication::doubleClickInterval(), this);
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
  menu.exec(event->globalPos());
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
    move_caret(offset_at(mouse_point_), true);
  } else if (event->timerId() == triple_click_wait_.timerId()) {
    triple_click_wait_.stop();
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}
