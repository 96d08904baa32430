// The log pane's caret and selection, as the player moves them with the keys and the mouse.
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>
#include <utility>

class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;
class log_layout;
class log_text;
class log_view;

// The caret's moves by the keys. The page keys' moves are the view's, which knows what a page
// holds.
enum class log_motion {
  next_character, previous_character, next_word, previous_word, next_row, previous_row,
  row_start, row_end, log_start, log_end, page_down, page_up
};

// Where the motion takes the caret from the offset in the log's shown text: never into the
// middle of a character, and to the row above or below at `column`, how far into the row it
// goes. Past the first or last row, and by a page, it stays.
int moved_offset(const log_text& text, const log_layout& layout, int offset, log_motion where,
                 qreal column);

// The pane is split as Qt splits its text boxes: the view (log_view) scrolls, pages and
// draws, and hands the player's keys and mouse to this control, which keeps the caret and
// the anchor, the column that up and down keep to, the mouse selecting by characters, words
// or lines, and copying and dragging the selection out; it brings up the context menu and
// blinks the caret. Every change of the selection goes through set_selection, which tells
// of it: to the view, to the listeners and to screen readers.
class log_control : public QObject {
  Q_OBJECT

 public:
  log_control(log_view& view, const log_text& text, const log_layout& layout);

  int caret() const { return caret_; }
  // The selection runs from the anchor to the caret; both are the caret when none.
  int anchor() const { return anchor_; }
  bool has_selection() const { return anchor_ != caret_; }
  QString selected_text() const;
  // Where up, down and the page keys take the caret across rows: the column remembered
  // from the first of them pressed in a row, or else the caret's own.
  qreal column() const;
  // Whether the blinking caret is drawn at the moment.
  bool caret_shown() const { return caret_shown_; }

  // Moves the caret to `caret`, selecting from `anchor` (both clamped to the text), and
  // tells of it. Up, down and the page keys pass the column they keep to; any other move
  // forgets it.
  void set_selection(int anchor, int caret, bool scroll_to_caret, std::optional<qreal> column = {});
  void select_all();
  // Puts the selection on the clipboard, if there is one.
  void copy() const;
  // Offers the selection to other programs, where the system has a selection of its own.
  void offer_primary_selection() const;
  // Lets go of the words or lines the mouse held on to and of a drag about to start: the
  // lines they were in have gone.
  void forget_mouse();

  // The player's input, handed on by the view. Returns whether the key was the control's.
  bool take_key(QKeyEvent* event);
  void mouse_press(QMouseEvent* event);
  void mouse_move(QMouseEvent* event);
  void mouse_release(QMouseEvent* event);
  void mouse_double_click(QMouseEvent* event);
  void show_context_menu(QContextMenuEvent* event);
  // The caret blinks while the log has the focus, and is hidden without it.
  void restart_caret_blink();
  void hide_caret();

 signals:
  // The caret has moved to the offset.
  void caret_moved(int caret);
  // The selection has changed, or gone.
  void selection_changed();

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  // After a double- or triple-click, the mouse selects by whole words or lines, never leaving
  // out the one clicked, until the next click without Shift.
  enum class mouse_unit { character, word, line };

  // Moves the caret as the key with Shift (`selecting`) or without asks.
  void move_by_key(log_motion where, bool selecting);
  std::pair<int, int> word_around(int offset) const;
  // Moves the selection's ends where the mouse, held down at the point in the viewport, takes
  // them: by characters, or by whole words or lines after a double- or triple-click.
  void select_with_mouse(QPoint point);
  void select_by_words_to(int offset, qreal x);
  void select_by_lines_to(int offset);
  // Drags the selected text away, for a drop in another program.
  void drag_selection();

  log_view& view_;
  const log_text& text_;
  const log_layout& layout_;

  int anchor_ = 0;
  int caret_ = 0;
  // Where up, down and the page keys keep the caret across rows, once one of them is pressed.
  std::optional<qreal> column_;
  bool caret_shown_ = false;
  QBasicTimer caret_blink_;

  bool selecting_with_mouse_ = false;
  // Where the mouse selecting past the top or bottom last was.
  QPoint mouse_point_;
  QBasicTimer drag_scroll_;
  // A third click there, before the timer runs out, selects the whole line.
  QBasicTimer triple_click_wait_;
  QPoint triple_click_point_;
  mouse_unit mouse_unit_ = mouse_unit::character;
  std::pair<int, int> clicked_unit_;
  // A press inside the selection, where moving the mouse on drags the selected text.
  bool drag_may_start_ = false;
  QPoint press_point_;
};
