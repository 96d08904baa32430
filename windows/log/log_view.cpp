// The log pane: a read-only view of the log's lines, wrapped to its width, with a caret.
#include "log_view.h"

#include <QAccessible>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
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
// How small and how large Ctrl and the wheel make the letters, in pixels.
constexpr int smallest_zoom = 6;
constexpr int largest_zoom = 72;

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
  // A caret moved otherwise starts the page keys afresh from wherever it is then.
  connect(&control_, &log_control::caret_moved, this, [this] { paged_caret_y_.reset(); });
  connect(&control_, &log_control::caret_moved, this, &log_view::caret_moved);
  connect(&control_, &log_control::selection_changed, this, &log_view::selection_changed);
  // A line found to take other rows than estimated moves the rows below it: the scroll bar
  // follows, keeping the row at the top where it is.
  layout_.on_recount([this] {
    if (!moving_top_) place_scroll_bar();
  });
  layout_.set_font(font());
  measure_width();
  move_top([this] { return top_; });
}

void log_view::append_line(const QString& line) { text_.append_line(line); }

void log_view::show_new_lines() {
  if (!text_.has_unshown_lines()) return;
  const int inserted_at = character_count();
  measure_width();
  const log_text::line_range shown = text_.show_added_lines();
  layout_.add_shown_lines(shown.count);
  move_top([this] { return layout_.last_place(); });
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
    const int start = text_.line_start(shown.first);
    control_.set_selection(start, start, false);
  }
  emit lines_shown(shown.first, shown.count);
}

void log_view::clear() {
  const QString removed = QAccessible::isActive() ? text(0, character_count()) : QString();
  text_.clear();
  layout_.clear();
  control_.forget_mouse();
  move_top([] { return row_place{}; });
  if (!removed.isEmpty()) {
    QAccessibleTextRemoveEvent removal(this, 0, removed);
    QAccessible::updateAccessibility(&removal);
  }
  control_.set_selection(0, 0, false);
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
  scroll_to_offset(caret());
  const qreal column = control_.column();
  row_place caret_row = layout_.place_of(caret());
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
      move_top([&] { return top; });
    }
  } else if (top_ == row_place{}) {
    caret_y = std::numeric_limits<int>::min();
  } else {
    move_top([this] { return top_a_page_up(); });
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
  const int to = text_.step_out_of_surrogate_pair(text_.line_start(caret_row.line) + row.xToCursor(column), -1);
  control_.set_selection(selecting ? anchor() : to, to, true, column);
  paged_caret_y_ = kept_y;
  if (selecting) control_.offer_primary_selection();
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

void log_view::move_top(const std::function<std::optional<row_place>()>& new_top) {
  const QScopedValueRollback<bool> moving(moving_top_, true);
  const std::optional<row_place> top = new_top();
  if (!top) return;
  top_ = *top;
  settle();
  viewport()->update();
}

void log_view::settle() {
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

void log_view::place_scroll_bar() {
  const QScopedValueRollback<bool> moving(moving_top_, true);
  QScrollBar* scroll_bar = verticalScrollBar();
  const int page = rows_at_the_end();
  scroll_bar->setPageStep(page);
  scroll_bar->setRange(0, std::max(0, layout_.rows() - page));
  scroll_bar->setValue(line_count() == 0 ? 0 : layout_.row_of(top_));
}

void log_view::follow_scroll_bar(int value) {
  if (moving_top_ || line_count() == 0) return;
  move_top([&] { return layout_.place_of_row(value); });
}

void log_view::wrap_again_in_place(bool font_changed) {
  move_top([&] {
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
    if (line_count() > 0 && at_newest) return layout_.last_place();
    if (line_count() > 0 && wrapped) return layout_.place_of(top_character);
    return top_;
  });
}

QPointF log_view::origin_of_line(int index) const {
  return {page_margin, static_cast<qreal>(y_in_view({index, 0}))};
}

qreal log_view::x_in_rows(QPoint point) const { return point.x() - page_margin; }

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
  return text_.step_out_of_surrogate_pair(text_.line_start(place.line) + text_row.xToCursor(x_in_rows(point)), -1);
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
  move_top([&]() -> std::optional<row_place> {
    const row_place place = layout_.place_of(std::clamp(offset, 0, character_count()));
    const int room = viewport()->height();
    if (layout_.row_of(place) < layout_.row_of(top_)) return place;
    if (y_in_view(place) + layout_.height_of(place) <= room) return std::nullopt;
    // The highest top that keeps the row in view, wholly.
    row_place top = place;
    int height = layout_.height_of(place);
    for (;;) {
      int moved = 0;
      const row_place above = layout_.moved_by(top, -1, &moved);
      if (moved == 0) break;
      height += layout_.height_of(above);
      if (height + (above == row_place{} ? static_cast<int>(page_margin) : 0) > room) break;
      top = above;
    }
    return top;
  });
}

void log_view::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  if (line_count() == 0) {
    if (control_.caret_shown()) painter.fillRect(character_rect(0), palette().color(QPalette::Text));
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
  const int caret_at = caret();
  const int selection_start = std::min(anchor(), caret_at);
  const int selection_end = std::max(anchor(), caret_at);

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
    if (control_.caret_shown() && caret_at >= line_start && caret_at <= text_.line_end(index)) {
      layout.drawCursor(&painter, origin, caret_at - line_start, static_cast<int>(caret_width));
    }
  }
  // Only the lines in sight, and the caret's, keep their layout.
  layout_.keep_layouts(top_.line, index - 1, text_.line_of_offset(caret_at));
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
  control_.set_selection(anchor, caret, true);
  control_.offer_primary_selection();
}

void log_view::keyPressEvent(QKeyEvent* event) {
  if (control_.take_key(event)) return;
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

void log_view::mousePressEvent(QMouseEvent* event) { control_.mouse_press(event); }

void log_view::mouseMoveEvent(QMouseEvent* event) { control_.mouse_move(event); }

void log_view::mouseReleaseEvent(QMouseEvent* event) { control_.mouse_release(event); }

void log_view::mouseDoubleClickEvent(QMouseEvent* event) { control_.mouse_double_click(event); }

void log_view::contextMenuEvent(QContextMenuEvent* event) { control_.show_context_menu(event); }

void log_view::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  control_.restart_caret_blink();
  viewport()->update();
}

void log_view::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  control_.hide_caret();
  viewport()->update();
}
