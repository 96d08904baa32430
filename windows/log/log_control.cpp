// The log pane's caret and selection, as the player moves them with the keys and the mouse.
#include "log_control.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

#include "log_layout.h"
#include "log_text.h"
#include "log_view.h"

namespace {

// How often a selection dragged past the top or bottom scrolls on by a row, in ms.
constexpr int drag_scroll_interval = 50;

// The keys that move the caret, without Shift and with it (selecting).
struct key_motion {
  QKeySequence::StandardKey move;
  QKeySequence::StandardKey select;
  log_motion where;
};
constexpr key_motion key_motions[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, log_motion::next_character},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, log_motion::previous_character},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, log_motion::next_word},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, log_motion::previous_word},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, log_motion::next_row},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, log_motion::previous_row},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, log_motion::row_start},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, log_motion::row_end},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, log_motion::log_start},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, log_motion::log_end},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, log_motion::page_down},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, log_motion::page_up},
};

// In a line written right to left, the arrows go the way they point: left is on in the
// text, right back.
log_motion as_arrows_point_right_to_left(log_motion where) {
  switch (where) {
    case log_motion::next_character: return log_motion::previous_character;
    case log_motion::previous_character: return log_motion::next_character;
    case log_motion::next_word: return log_motion::previous_word;
    case log_motion::previous_word: return log_motion::next_word;
    default: return where;
  }
}

bool is_blank(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar character) { return character.isSpace(); });
}

}  // namespace

int moved_offset(const log_text& text, const log_layout& layout, int offset, log_motion where,
                 qreal column) {
  if (text.line_count() == 0) return 0;
  const int index = text.line_of_offset(offset);
  const int line_start = text.line_start(index);
  const int column_in_line = offset - line_start;
  const int length = text.line_length(index);
  switch (where) {
    case log_motion::next_character:
    case log_motion::next_word:
      if (column_in_line < length) {
        const auto mode = where == log_motion::next_word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
        return text.step_out_of_surrogate_pair(
            line_start + layout.layout_of(index).nextCursorPosition(column_in_line, mode), 1);
      }
      return index + 1 < text.line_count() ? text.line_start(index + 1) : offset;
    case log_motion::previous_character:
    case log_motion::previous_word:
      if (column_in_line > 0) {
        const auto mode = where == log_motion::previous_word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
        return text.step_out_of_surrogate_pair(
            line_start + layout.layout_of(index).previousCursorPosition(column_in_line, mode), -1);
      }
      return index > 0 ? text.line_end(index - 1) : offset;
    case log_motion::row_start:
      return text.step_out_of_surrogate_pair(
          line_start + layout.layout_of(index).lineForTextPosition(column_in_line).textStart(), -1);
    case log_motion::row_end: {
      const QTextLayout& line_layout = layout.layout_of(index);
      const QTextLine row = line_layout.lineForTextPosition(column_in_line);
      const int end = row.textStart() + row.textLength();
      // A row that wraps after a space ends before it, on the row; one broken inside a
      // word ends where the next row starts, as in a text box.
      const bool wraps_after_a_space =
          row.lineNumber() + 1 < line_layout.lineCount() && text.line(index)[end - 1].isSpace();
      return text.step_out_of_surrogate_pair(line_start + (wraps_after_a_space ? end - 1 : end), 1);
    }
    case log_motion::log_start:
      return 0;
    case log_motion::log_end:
      return text.character_count();
    case log_motion::next_row:
    case log_motion::previous_row: {
      int rows_moved = 0;
      const log_layout::row_place target =
          layout.moved_by(layout.place_of(offset), where == log_motion::next_row ? 1 : -1, &rows_moved);
      if (rows_moved == 0) return offset;
      const QTextLine target_row = layout.layout_of(target.line).lineAt(target.row);
      return text.step_out_of_surrogate_pair(text.line_start(target.line) + target_row.xToCursor(column), -1);
    }
    case log_motion::page_down:
    case log_motion::page_up:
      break;
  }
  return offset;
}

log_control::log_control(log_view& view, const log_text& text, const log_layout& layout)
    : view_(view), text_(text), layout_(layout) {}

QString log_control::selected_text() const {
  // Line ends inside the selection are the characters between the lines.
  return text_.text(std::min(anchor_, caret_), std::max(anchor_, caret_));
}

qreal log_control::column() const { return column_ ? *column_ : layout_.x_of(caret_); }

void log_control::set_selection(int anchor, int caret, bool scroll_to_caret, std::optional<qreal> column) {
  const int old_anchor = anchor_;
  const int old_caret = caret_;
  anchor_ = std::clamp(anchor, 0, text_.character_count());
  caret_ = std::clamp(caret, 0, text_.character_count());
  column_ = column;
  if (scroll_to_caret) view_.scroll_to_offset(caret_);
  restart_caret_blink();
  view_.viewport()->update();
  const bool caret_moved_on = caret_ != old_caret;
  const bool had_selection = old_anchor != old_caret;
  const bool selection_moved = (had_selection || has_selection()) && (anchor_ != old_anchor || caret_moved_on);
  if (QAccessible::isActive()) {
    if (caret_moved_on) {
      QAccessibleTextCursorEvent moved_to(&view_, caret_);
      QAccessible::updateAccessibility(&moved_to);
    }
    if (selection_moved) {
      QAccessibleTextSelectionEvent selected(&view_, std::min(anchor_, caret_), std::max(anchor_, caret_));
      QAccessible::updateAccessibility(&selected);
    }
  }
  if (caret_moved_on) emit caret_moved(caret_);
  if (selection_moved) emit selection_changed();
}

void log_control::select_all() {
  // The view stays where it is: the player selects everything to copy it, not to go anywhere.
  set_selection(0, text_.character_count(), false);
  offer_primary_selection();
}

void log_control::copy() const {
  if (has_selection()) QGuiApplication::clipboard()->setText(selected_text());
}

void log_control::offer_primary_selection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (has_selection() && clipboard->supportsSelection()) {
    clipboard->setText(selected_text(), QClipboard::Selection);
  }
}

void log_control::forget_mouse() {
  mouse_unit_ = mouse_unit::character;
  drag_may_start_ = false;
}

bool log_control::take_key(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copy();
    return true;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    select_all();
    return true;
  }
  for (const key_motion& key : key_motions) {
    const bool moving = event->matches(key.move);
    if (!moving && !event->matches(key.select)) continue;
    if (key.where == log_motion::page_down || key.where == log_motion::page_up) {
      view_.page_with_the_caret(key.where == log_motion::page_down, !moving);
    } else {
      move_by_key(key.where, !moving);
    }
    return true;
  }
  return false;
}

void log_control::move_by_key(log_motion where, bool selecting) {
  if (text_.line_count() > 0 && text_.line(text_.line_of_offset(caret_)).isRightToLeft()) {
    where = as_arrows_point_right_to_left(where);
  }
  const bool across_rows = where == log_motion::next_row || where == log_motion::previous_row;
  // Up and down keep to the column the caret started from.
  const std::optional<qreal> kept_column = across_rows ? std::optional(column()) : std::nullopt;
  int to = moved_offset(text_, layout_, caret_, where, kept_column.value_or(0));
  if (across_rows && to == caret_) {
    // Up on the first row or down on the last leaves the caret and the selection; with
    // Shift, it selects on to the log's start or end.
    if (!selecting) {
      column_ = kept_column;
      view_.scroll_to_offset(caret_);
      return;
    }
    to = where == log_motion::next_row ? text_.character_count() : 0;
  }
  // Left or right with a selection goes to its edge on that side, as in other text boxes.
  if (!selecting && has_selection() && where == log_motion::next_character) {
    to = std::max(anchor_, caret_);
  } else if (!selecting && has_selection() && where == log_motion::previous_character) {
    to = std::min(anchor_, caret_);
  }
  set_selection(selecting ? anchor_ : to, to, true, kept_column);
  if (selecting) offer_primary_selection();
}

void log_control::mouse_press(QMouseEvent* event) {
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
    clicked_unit_ = view_.line_around(view_.offset_at(point));
    set_selection(clicked_unit_.first, clicked_unit_.second, true);
    return;
  }
  if (event->modifiers() & Qt::ShiftModifier) {
    select_with_mouse(point);
    return;
  }
  const int offset = view_.offset_at(point);
  if (has_selection() && offset >= std::min(anchor_, caret_) && offset <= std::max(anchor_, caret_)) {
    // The selection stays, to be dragged away if the mouse moves on before the release.
    selecting_with_mouse_ = false;
    drag_may_start_ = true;
    press_point_ = point;
    return;
  }
  mouse_unit_ = mouse_unit::character;
  set_selection(offset, offset, true);
}

void log_control::mouse_move(QMouseEvent* event) {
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
  if (y < 0 || y >= view_.viewport()->height()) {
    if (!drag_scroll_.isActive()) drag_scroll_.start(drag_scroll_interval, this);
  } else {
    drag_scroll_.stop();
  }
}

void log_control::mouse_release(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (drag_may_start_) {
    // Let go inside the selection without dragging it: a click there.
    drag_may_start_ = false;
    mouse_unit_ = mouse_unit::character;
    const int offset = view_.offset_at(event->position().toPoint());
    set_selection(offset, offset, true);
    return;
  }
  if (!selecting_with_mouse_) return;
  selecting_with_mouse_ = false;
  drag_scroll_.stop();
  offer_primary_selection();
}

void log_control::mouse_double_click(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  drag_may_start_ = false;
  clicked_unit_ = word_around(view_.offset_at(point));
  // On an empty line there is no word to hold on to, and the mouse goes on to select nothing.
  const bool on_a_word = clicked_unit_.first != clicked_unit_.second;
  mouse_unit_ = on_a_word ? mouse_unit::word : mouse_unit::character;
  selecting_with_mouse_ = on_a_word;
  set_selection(clicked_unit_.first, clicked_unit_.second, true);
  triple_click_point_ = point;
  triple_click_wait_.start(QApplication::doubleClickInterval(), this);
}

std::pair<int, int> log_control::word_around(int offset) const {
  if (text_.line_count() == 0) return {0, 0};
  const int index = text_.line_of_offset(offset);
  const int line_start = text_.line_start(index);
  const QString text_of_line = text_.line(index).toString();
  const int column_in_line = offset - line_start;
  QTextBoundaryFinder words(QTextBoundaryFinder::Word, text_of_line);
  words.setPosition(column_in_line);
  const bool between_pieces = words.isAtBoundary();
  const int before = column_in_line > 0 ? static_cast<int>(words.toPreviousBoundary()) : column_in_line;
  words.setPosition(column_in_line);
  const int after =
      column_in_line < text_of_line.size() ? static_cast<int>(words.toNextBoundary()) : column_in_line;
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
  if (worth(before, column_in_line) > worth(column_in_line, after)) {
    return {line_start + before, line_start + column_in_line};
  }
  return {line_start + column_in_line, line_start + after};
}

void log_control::select_with_mouse(QPoint point) {
  const int offset = view_.offset_at(point);
  switch (mouse_unit_) {
    case mouse_unit::character:
      set_selection(anchor_, offset, true);
      break;
    case mouse_unit::word:
      select_by_words_to(offset, view_.x_in_rows(point));
      break;
    case mouse_unit::line:
      select_by_lines_to(offset);
      break;
  }
}

void log_control::select_by_words_to(int offset, qreal x) {
  const auto [clicked_start, clicked_end] = clicked_unit_;
  if (offset >= clicked_start && offset <= clicked_end) {
    set_selection(clicked_start, clicked_end, true);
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
  set_selection(anchor, std::abs(x - start_x) < std::abs(end_x - x) ? start : end, true);
}

void log_control::select_by_lines_to(int offset) {
  const auto [clicked_start, clicked_end] = clicked_unit_;
  if (offset >= clicked_start && offset <= clicked_end) {
    set_selection(clicked_start, clicked_end, true);
    return;
  }
  const auto [start, end] = view_.line_around(offset);
  if (offset < clicked_start) {
    set_selection(clicked_end, start, true);
  } else {
    set_selection(clicked_start, end, true);
  }
}

void log_control::drag_selection() {
  drag_may_start_ = false;
  auto* drag = new QDrag(&view_);
  auto* dragged = new QMimeData;
  dragged->setText(selected_text());
  drag->setMimeData(dragged);
  // The log is read-only: its text is copied where it is dropped, never moved out of it.
  // Nothing of the log is touched after the drop: the drag runs until it, and a game window
  // closed meanwhile takes the log with it.
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void log_control::show_context_menu(QContextMenuEvent* event) {
  QMenu menu(&view_);
  QAction* copy_action = menu.addAction(tr("&Copy"), this, [this] { copy(); });
  copy_action->setShortcut(QKeySequence::Copy);
  copy_action->setEnabled(has_selection());
  menu.addSeparator();
  QAction* select_all_action = menu.addAction(tr("Select All"), this, [this] { select_all(); });
  select_all_action->setShortcut(QKeySequence::SelectAll);
  select_all_action->setEnabled(text_.character_count() > 0);
  QPoint at = event->globalPos();
  if (event->reason() == QContextMenuEvent::Keyboard) {
    // The Menu key brings the menu up at the caret, where the player is reading; inside
    // the log when the caret is scrolled out of sight.
    const QRect caret = view_.character_rect(caret_);
    const QRect inside = view_.viewport()->rect();
    at = view_.viewport()->mapToGlobal(QPoint(std::clamp(caret.left(), inside.left(), inside.right()),
                                              std::clamp(caret.center().y(), inside.top(), inside.bottom())));
  }
  menu.exec(at);
}

void log_control::restart_caret_blink() {
  caret_shown_ = view_.hasFocus();
  const int flash_time = QApplication::cursorFlashTime();
  if (view_.hasFocus() && flash_time >= 2) {
    caret_blink_.start(flash_time / 2, this);
  } else {
    caret_blink_.stop();
  }
}

void log_control::hide_caret() {
  caret_blink_.stop();
  caret_shown_ = false;
}

void log_control::timerEvent(QTimerEvent* event) {
  if (event->timerId() == caret_blink_.timerId()) {
    caret_shown_ = !caret_shown_;
    view_.viewport()->update(view_.character_rect(caret_));
  } else if (event->timerId() == drag_scroll_.timerId()) {
    select_with_mouse(mouse_point_);
  } else if (event->timerId() == triple_click_wait_.timerId()) {
    triple_click_wait_.stop();
  } else {
    QObject::timerEvent(event);
  }
}
