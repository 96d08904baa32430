// The log pane's caret and selection, moved by the keys and the mouse, and copying.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QWheelEvent>
#include <algorithm>

#include "log_view.h"

namespace {

// How often a selection dragged past the top or bottom scrolls on by a row, in ms.
constexpr int drag_scroll_interval = 50;
// How small and how large Ctrl and the wheel make the letters, in pixels.
constexpr int smallest_zoom = 6;
constexpr int largest_zoom = 72;

}  // namespace

// Sets both ends at once, unlike move_caret, and brings them within 0 to character_count(), so a
// range beyond the log selects up to its end. The old ends are kept first because caret_moved
// compares them with the new ones. A caret_x_ of -1 means no column is being kept, so the next Up
// or Down measures afresh.
void log_view::select(int anchor, int caret) {
  const int old_anchor = anchor_;
  const int old_caret = caret_;
  anchor_ = std::clamp(anchor, 0, character_count());
  caret_ = std::clamp(caret, 0, character_count());
  caret_x_ = -1;
  caret_moved(old_anchor, old_caret);
  offer_primary_selection();
}

void log_view::select_all() { select(0, character_count()); }

// With anchor and caret at the same offset nothing is selected, and the clipboard keeps what it
// held.
void log_view::copy() const {
  if (anchor_ != caret_) QGuiApplication::clipboard()->setText(selected_text());
}

// Fills the separate selection clipboard that X11 pastes with the middle button. Platforms without
// one are passed over, and an empty selection leaves the earlier text in place.
void log_view::offer_primary_selection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (anchor_ != caret_ && clipboard->supportsSelection()) {
    clipboard->setText(selected_text(), QClipboard::Selection);
  }
}

// Works out where a motion from the offset would land and changes nothing; keyPressEvent hands the
// result to move_caret. A line is one entry of the log and may wrap into several rows, so the
// character and word motions go by line, the row and page motions by row. A motion with nowhere to
// go returns the offset it was given.
int log_view::moved(int offset, motion where) const {
  if (shown_lines_ == 0) return 0;
  const int index = line_of_offset(offset);
  // The layout counts from the start of its own line, so offsets lose line_start(index) on the way
  // in and gain it again on the way out.
  const int column = offset - line_start(index);
  const int length = line_end(index) - line_start(index);
  const QTextLayout& layout = layout_of(index);
  switch (where) {
    case motion::next_character:
    case motion::next_word:
      if (column < length) {
        const auto mode = where == motion::next_word ? QTextLayout::SkipWords
                                                     : QTextLayout::SkipCharacters;
        return line_start(index) + layout.nextCursorPosition(column, mode);
      }
      // At the end of a line the layout has no further position, so the caret crosses to the start
      // of the next line, or stays put on the last one.
      return index + 1 < shown_lines_ ? line_start(index + 1) : offset;
    case motion::previous_character:
    case motion::previous_word:
      if (column > 0) {
        const auto mode = where == motion::previous_word ? QTextLayout::SkipWords
                                                         : QTextLayout::SkipCharacters;
        return line_start(index) + layout.previousCursorPosition(column, mode);
      }
      return index > 0 ? line_end(index - 1) : offset;
    case motion::row_start:
      return line_start(index) + layout.lineForTextPosition(column).textStart();
    case motion::row_end: {
      const QTextLine row = layout.lineForTextPosition(column);
      // For a line starting at offset 100 whose first row holds 10 characters, end is 110. If the
      // line wraps, 110 already belongs to the second row, so the result is 109; on the line's
      // last row it is 110.
      const int end = line_start(index) + row.textStart() + row.textLength();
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
      const int row = row_of_offset(offset);
      const int step = where == motion::next_row || where == motion::previous_row ? 1 : rows_in_view();
      const bool down = where == motion::next_row || where == motion::next_page;
      const int target = row + (down ? step : -step);
      // Beyond the first or last row, a page key goes to the very start or end of the log while an
      // arrow stays put. With 20 rows and 8 in view, Page Down from row 15 aims at row 23 and
      // lands at the end; Down from row 19 aims at 20 and does not move.
      if (target < 0) return where == motion::previous_page ? 0 : offset;
      if (target >= rows_) return where == motion::next_page ? character_count() : offset;
      const int target_line = line_of_row(target);
      // Rows are numbered through the whole log but lineAt counts within one line: if the line's
      // first row is 7, target 9 is its row 2.
      const QTextLine target_row = layout_of(target_line).lineAt(target - first_row_of_line(target_line));
      // The kept x wins over the caret's present one, so passing through a short row does not pull
      // the caret leftwards for good.
      const qreal x = caret_x_ >= 0 ? caret_x_ : x_in_row(offset);
      return line_start(target_line) + target_row.xToCursor(x);
    }
  }
  return offset;
}

// Without keep_anchor the anchor follows the caret and the selection collapses; with it, the
// selection stretches from the anchor. The offset is not clamped here, so callers must pass one
// within the log. caret_x_ is left alone, for the caller to set.
void log_view::move_caret(int offset, bool keep_anchor) {
  const int old_anchor = anchor_;
  const int old_caret = caret_;
  caret_ = offset;
  if (!keep_anchor) anchor_ = offset;
  caret_moved(old_anchor, old_caret);
}

// Shared by select and move_caret once the new ends are stored. It needs the ends from before the
// change to tell what a screen reader should hear.
void log_view::caret_moved(int old_anchor, int old_caret) {
  scroll_to_offset(caret_);
  restart_caret_blink();
  viewport()->update();
  if (!QAccessible::isActive()) return;
  if (caret_ != old_caret) {
    QAccessibleTextCursorEvent moved_to(this, caret_);
    QAccessible::updateAccessibility(&moved_to);
  }
  const bool had_selection = old_anchor != old_caret;
  const bool has_selection = anchor_ != caret_;
  // A selection that has just collapsed is reported too, with equal ends, so the screen reader
  // learns that it is gone. A plain caret move with no selection before or after sends no
  // selection event.
  if ((had_selection || has_selection) && (anchor_ != old_anchor || caret_ != old_caret)) {
    QAccessibleTextSelectionEvent selected(this, std::min(anchor_, caret_), std::max(anchor_, caret_));
    QAccessible::updateAccessibility(&selected);
  }
}

std::pair<int, int> log_view::word_around(int offset) const {
  if (shown_lines_ == 0) return {0, 0};
  const int index = line_of_offset(offset);
  const QString text_of_line = line(index);
  const int column = offset - line_start(index);
  QTextBoundaryFinder words(QTextBoundaryFinder::Word, text_of_line);
  words.setPosition(column);
  int start = column;
  // Right after a word counts as belonging to it. In "go north", column 2 ends "go" and starts no
  // word, so start steps back to 0; column 3 starts "north" and stays.
  if (!words.isAtBoundary() || !(words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)) {
    start = std::max(0, static_cast<int>(words.toPreviousBoundary()));
  }
  words.setPosition(start);
  // toNextBoundary gives -1 when there is no boundary left, as on an empty line; the maximum then
  // keeps the end at the column instead of before the start.
  const int end = std::max(column, static_cast<int>(words.toNextBoundary()));
  return {line_start(index) + start, line_start(index) + end};
}

// Starts from the visible phase, so the caret can be seen throughout a run of moves.
void log_view::restart_caret_blink() {
  caret_on_ = hasFocus();
  const int flash_time = QApplication::cursorFlashTime();
  // The flash time covers one showing and one hiding, so 1000 ms toggles the caret every 500.
  // Below 2 the half would be 0, a timer firing without pause, so the caret stays lit instead.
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
    // moved reads caret_x_, so the column has to be stored before this call.
    int to = moved(caret_, key.where);
    // Left or right with a selection goes to its edge on that side, as in other text boxes.
    if (!key.selecting && anchor_ != caret_ && key.where == motion::next_character) {
      // With anchor 12 and caret 5, Right goes to 12 and Left to 5, whichever end the caret was
      // on.
      to = std::max(anchor_, caret_);
    } else if (!key.selecting && anchor_ != caret_ && key.where == motion::previous_character) {
      to = std::min(anchor_, caret_);
    }
    move_caret(to, key.selecting);
    // Up, down and page keys carry their column on to the next press; another motion puts -1 here
    // and forgets it.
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
  // Fine wheels send parts of a notch, which add up here. A total of 150 with 120 to a notch gives
  // one pixel and leaves 30 for later; -150 gives -1 and leaves -30.
  const int notches = wheel_zoom_ / QWheelEvent::DefaultDeltasPerStep;
  wheel_zoom_ -= notches * QWheelEvent::DefaultDeltasPerStep;
  if (notches != 0) {
    QFont zoomed = font();
    // QFontInfo gives a size in pixels even for a font set in points, where the font's own
    // pixelSize() would be -1.
    zoomed.setPixelSize(std::clamp(QFontInfo(zoomed).pixelSize() + notches, smallest_zoom, largest_zoom));
    setFont(zoomed);
  }
  event->accept();
}

void log_view::mousePressEvent(QMouseEvent* event) {
  // Other buttons leave the selection alone, so a right click can open the menu on it and copy.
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
  // Shift keeps the old anchor, so the click extends the selection to the mouse.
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
    // A timer already running is left to run, since restarting it at each mouse move would put off
    // the next scroll.
    if (!drag_scroll_.isActive()) drag_scroll_.start(drag_scroll_interval, this);
  } else {
    drag_scroll_.stop();
  }
}

void log_view::mouseReleaseEvent(QMouseEvent* event) {
  // After a double or triple click no drag is under way, and select has already offered the text.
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
  // Qt delivers a third click as an ordinary press, so its place and a time limit are noted for
  // mousePressEvent to recognise it.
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
  // Blocks until the menu closes, so the menu can live on the stack.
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
    // A still mouse sends no move events, so the last point seen is used again; each tick can
    // reach one row further as the log scrolls.
    move_caret(offset_at(mouse_point_), true);
  } else if (event->timerId() == triple_click_wait_.timerId()) {
    // Basic timers repeat, so this one is stopped at its first tick, which ends the wait for a
    // third click.
    triple_click_wait_.stop();
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}
