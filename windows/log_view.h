// The log pane: a read-only view of lines added at the end, wrapped to its width.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// A text document slows down as it grows: each line added costs more the more lines it
// holds. The log only ever grows at its end, so it keeps its text in one string with the
// start of each line beside it, and how many rows each line wraps to, and adding a line
// costs the same in a long evening's log as in a new one. Only the lines in sight are
// laid out.
//
// The player reads, selects and copies the log as in any read-only text box: a caret
// moved by the keys, selection with the mouse or Shift, Ctrl+A, Ctrl+C and a context
// menu, Space to page on and Ctrl with the wheel to zoom (log_view_interaction.cpp).
// Screen readers read it through its text interface (log_view_accessible).
//
// A line holds no line end: the game splits its text into lines before they come here.
//
// Offsets count characters from the start of the log, each line end counting as one, as
// a screen reader counts them.
class log_view : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit log_view(QWidget* parent = nullptr);

  // Adds a line at the end, out of sight until show_new_lines. Costs the same however
  // many lines the log holds.
  void append_line(const QString& line);
  // Brings the lines added since the last call into the log and the newest into view.
  // Unless the player is in the log (it is its window's focus widget), its caret goes to
  // the start of the first of them, so that going into the log starts at the news; then
  // lines_shown tells of them.
  void show_new_lines();
  // Empties the log, the lines not yet shown with it.
  void clear();

  // The shown lines.
  int line_count() const { return shown_lines_; }
  QString line(int index) const;
  // How many rows the line takes at the log's present width.
  int rows_of_line(int index) const;

  // The shown text, lines joined by line ends.
  int character_count() const;
  QString text(int start, int end) const;
  QString selected_text() const;
  int caret() const { return caret_; }
  // The selection runs from the anchor to the caret; both are the caret when none.
  int anchor() const { return anchor_; }
  // Moves the caret to `caret`, selecting from `anchor` (clamped to the text).
  void select(int anchor, int caret);
  void select_all();
  // Puts the selection on the clipboard, if there is one.
  void copy() const;

  // Where the character at the offset is drawn, in the viewport; an empty log's or an
  // offset past the end's is where the next character would go.
  QRect character_rect(int offset) const;
  // The offset of the character edge nearest the point in the viewport.
  int offset_at(QPoint point) const;
  // The offsets of the row (as wrapped) holding `offset`, and of the line holding it,
  // each up to the start of the next, its line end included.
  std::pair<int, int> row_around(int offset) const;
  std::pair<int, int> line_around(int offset) const;
  // Scrolls the least that brings the offset into view.
  void scroll_to_offset(int offset);

 signals:
  // The lines from `first_line` on, `count` of them, have just come into the log.
  void lines_shown(int first_line, int count);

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
  void timerEvent(QTimerEvent* event) override;

 private:
  enum class motion {
    next_character, previous_character, next_word, previous_word, next_row, previous_row,
    row_start, row_end, next_page, previous_page, log_start, log_end
  };

  int line_start(int index) const { return line_starts_[static_cast<std::size_t>(index)]; }
  QStringView line_text(int index) const;
  // The offset of the line's end, just past its last character.
  int line_end(int index) const;
  int line_of_offset(int offset) const;
  int line_of_row(int row) const;
  int first_row_of_line(int index) const { return row_starts_[static_cast<std::size_t>(index)]; }
  int row_of_offset(int offset) const;

  // Width and row height follow the font and the viewport.
  void measure_font();
  // Returns whether the lines must wrap again: their width, or how many characters surely
  // fit in it, has changed.
  bool measure_width();
  void lay_out(QTextLayout& layout) const;
  int rows_for(QStringView text) const;
  void wrap_shown_lines();
  // Wraps the lines again if the width or the font has changed, keeping the newest line in
  // view if it was, else the line at the top.
  void wrap_again_in_place(bool font_changed);
  void update_scroll_bar();
  int rows_in_view() const;
  // The line's text laid out in its rows, kept while the line is in sight.
  const QTextLayout& layout_of(int index) const;
  QPointF origin_of_line(int index) const;
  // How far into its row the offset is drawn.
  qreal x_in_row(int offset) const;

  int moved(int offset, motion where) const;
  void move_caret(int offset, bool keep_anchor);
  // Scrolls to the caret, shows it, and tells the selection's new reach where it is due.
  void caret_moved(int old_anchor, int old_caret);
  void offer_primary_selection() const;
  std::pair<int, int> word_around(int offset) const;
  void restart_caret_blink();

  // Every line, shown or not, each followed by a line end.
  QString text_;
  std::vector<int> line_starts_;
  int shown_lines_ = 0;
  // The first row of each shown line.
  std::vector<int> row_starts_;
  int rows_ = 0;

  qreal wrap_width_ = 0;
  qreal row_height_ = 1;
  qreal widest_character_ = 1;
  // Lines of printable ASCII no wider than this many characters take one row without
  // being laid out.
  int one_row_characters_ = 0;
  mutable std::map<int, std::unique_ptr<QTextLayout>> layouts_;

  int anchor_ = 0;
  int caret_ = 0;
  // Where up, down and the page keys keep the caret across rows.
  qreal caret_x_ = -1;
  bool caret_on_ = false;
  QBasicTimer caret_blink_;
  bool selecting_with_mouse_ = false;
  // Where the mouse selecting past the top or bottom last was.
  QPoint mouse_point_;
  QBasicTimer drag_scroll_;
  QBasicTimer triple_click_wait_;
  QPoint triple_click_point_;
  // The part of a wheel notch turned with Ctrl held and not yet acted on.
  int wheel_zoom_ = 0;
};
