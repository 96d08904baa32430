// The log pane: a read-only view of the log's lines, wrapped to its width, with a caret.
#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "log_control.h"
#include "log_layout.h"
#include "log_text.h"

// The pane is shaped as Qt shapes its own text boxes: the text (log_text) holds the lines,
// the layout (log_layout) wraps them to the width, laying out only the lines that are
// needed, and this view scrolls, pages and draws them, handing the keys and the mouse to its
// control (log_control), which keeps the caret and the selection. Screen readers read it
// through its text interface (log_view_accessible).
//
// The player reads, selects and copies the log as in any read-only text box: a caret moved
// by the keys, selection with the mouse or Shift, Ctrl+A, Ctrl+C and a context menu, Space
// to page on and Ctrl with the wheel to zoom.
//
// The vertical scroll bar counts rows. Offsets count UTF-16 units from the start of the
// log, each line end counting as one, as a screen reader counts them.
class log_view : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit log_view(QWidget* parent = nullptr);
  // A pane in letters of its own from the first, so that it never measures the default
  // ones: a start-up saves loading a font it would not show.
  explicit log_view(const QFont& font, QWidget* parent = nullptr);

  // Adds a line at the end, out of sight until show_new_lines. Costs the same however
  // many lines the log holds.
  void append_line(const QString& line);
  // Brings the lines added since the last call into the log and the newest into view, and
  // tells of them through lines_shown. Unless the player is in the log (it is its window's
  // focus widget, whether or not a dialog has the keyboard meanwhile), the caret goes to
  // the start of the first of them, with no selection left.
  void show_new_lines();
  // Empties the log, the lines not yet shown with it.
  void clear();

  // Every line, shown or not yet.
  const log_text& document() const { return text_; }

  // The shown lines.
  int line_count() const { return text_.line_count(); }
  QString line(int index) const { return text_.line(index).toString(); }
  // How many rows the line takes at the log's present width.
  int rows_of_line(int index) const { return layout_.rows_of_line(index); }

  // The shown text, lines joined by line ends.
  int character_count() const { return text_.character_count(); }
  QString text(int start, int end) const { return text_.text(start, end); }
  QString selected_text() const { return control_.selected_text(); }
  int caret() const { return control_.caret(); }
  // The selection runs from the anchor to the caret; both are the caret when none.
  int anchor() const { return control_.anchor(); }
  // Moves the caret to `caret`, selecting from `anchor` (clamped to the text).
  void select(int anchor, int caret);
  void select_all() { control_.select_all(); }
  // Puts the selection on the clipboard, if there is one.
  void copy() const { control_.copy(); }

  // Where the character at the offset is drawn, in the viewport; an empty log's or an
  // offset past the end's is where the next character would go.
  QRect character_rect(int offset) const;
  // The offset of the character edge nearest the point in the viewport.
  int offset_at(QPoint point) const;
  // The offsets of the row (as wrapped) holding `offset`, and of the line holding it,
  // each up to the start of the next, its line end included.
  std::pair<int, int> row_around(int offset) const;
  std::pair<int, int> line_around(int offset) const;
  // How far from the left edge of the rows the point in the viewport is.
  qreal x_in_rows(QPoint point) const;
  // Scrolls the least that brings the offset into view.
  void scroll_to_offset(int offset);
  // Scrolls a page, the caret going along to the row drawn where it was before, as far as
  // the log goes; with `selecting`, the anchor stays.
  void page_with_the_caret(bool down, bool selecting);

 signals:
  // New lines have come into the log: `count` lines from the line numbered `first_line`.
  void lines_shown(int first_line, int count);
  // The caret has moved to the offset.
  void caret_moved(int caret);
  // The selection has changed, or gone.
  void selection_changed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  log_view(QWidget* parent, const QFont* letters);

  using row_place = log_layout::row_place;

  // Returns whether the lines wrap again: the viewport's width has changed.
  bool measure_width();
  // Wraps the lines again after a change of width or font, keeping the newest line in view
  // if it was, else the row at the top.
  void wrap_again_in_place(bool font_changed);
  // The blank border above the rows: only above the log's first row.
  int top_margin() const;
  // Where the row is drawn, from the top of the viewport (above it, negative).
  int y_in_view(row_place place) const;
  // How many whole rows the viewport holds at the end of the log, below them the border.
  int rows_at_the_end() const;
  // The row a page down or up brings to the top: down, the first row not wholly in view;
  // up, the highest row from which the rows above the present top all fit in the view.
  // Down, `at_end` tells that the log's end is in view already, the border below it too.
  row_place top_a_page_down(bool* at_end) const;
  row_place top_a_page_up() const;
  // A page action of the scroll bar (or Space) scrolls by whole rows as a page key does.
  void page_by_scroll_bar(int action);
  // Moves the top row to where `new_top` finds it, if anywhere, then settles it: keeps it
  // within the last page, lays out a page above and two below it, so that scrolling by up to
  // a page lands on counted rows, sets the scroll bar by it and draws the rows in view. The
  // layout's recounts meanwhile leave the scroll bar alone: it is set once, at the end.
  void move_top(const std::function<std::optional<row_place>()>& new_top);
  // What move_top does after moving the top row.
  void settle();
  // Sets the scroll bar's range and value from the rows as counted now and the top row.
  void place_scroll_bar();
  // The player (or a screen reader) has moved the scroll bar.
  void follow_scroll_bar(int value);
  QPointF origin_of_line(int index) const;

  log_text text_;
  log_layout layout_{text_};
  log_control control_{*this, text_, layout_};
  // The row drawn at the top of the viewport.
  row_place top_;
  // Set while the top row is being moved, so that the scroll bar is set once, at the end.
  bool moving_top_ = false;
  // Where in the view the page keys keep the caret, from the first of them pressed in a row.
  std::optional<int> paged_caret_y_;
  // The part of a wheel notch turned with Ctrl held and not yet acted on.
  int wheel_zoom_ = 0;
};
