// The log pane beside Qt's own read-only text box, set up as the log was before the pane
// became a view of its own: the same lines, keys and mouse must leave the same caret,
// selection, scroll position, copied text and context menu, and the rows must be drawn
// alike, except where the pane does better on purpose (listed below, with the reasons).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFontInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "form_look.h"
#include "log_view.h"
#include "rows_read_aloud.h"
#include "window_driver.h"

namespace {

// The log's size in the main window.
constexpr QSize log_size(593, 305);

// The lines both are fed, one of each kind the log may hold. The first and last pages hold
// only rows of the log's own height, so that the page keys are compared apart from the
// taller rows that the fonts standing in for other scripts make.
enum fed_line {
  welcome, blank, report, wrapped_at_spaces, long_word, ideographs, emoji, tabs, apostrophes,
  blank_again, first_numbered,
  combining = first_numbered + 8, hebrew, arabic, mixed_directions, last_numbered = mixed_directions + 22
};

const QStringList& fed_lines() {
  static const QStringList lines = [] {
    QStringList fed{
        "Welcome to Hunt the Gronax!",
        "",
        "You are in room #5 and have 5 arrows left. Tunnels lead to 1, 4 and 6.",
        QString("The passage winds on into the dark. ").repeated(4),
        QString("Gronax").repeated(40),
        QString::fromUtf16(u"洞穴里有怪兽，小心脚下的深坑。").repeated(6),
        QString::fromUtf16(u"Bats 🦇 and a dragon 🐉 circle the cave: ") + QString::fromUtf16(u"🦇🐉🏹").repeated(40),
        "\tIndented\tby\ttabs",
        "You can't shoot the gronax's shadow at ten o'clock",
        "",
    };
    int number = 0;
    while (fed.size() < combining) fed << QString("Line %1 of the hunt").arg(++number);
    fed << QString::fromUtf16(u"Cafe\u0301 na\u0308ive re\u0301sume\u0301 o\u0302\u0323 a\u0300 la carte")
        << QString::fromUtf16(u"שלום עולם, המערה חשוכה מאוד")
        << QString::fromUtf16(u"مرحبا بالعالم في الكهف المظلم")
        << QString::fromUtf16(u"Room 12: שלום עולם 34 and back");
    while (fed.size() <= last_numbered) fed << QString("Line %1 of the hunt").arg(++number);
    return fed;
  }();
  return lines;
}

// A place in the fed text: a line and a column in it (-1: its end).
struct place {
  int line;
  int column = 0;
};

int offset_of(place where) {
  const QStringList& lines = fed_lines();
  int offset = 0;
  for (int line = 0; line < where.line; ++line) offset += static_cast<int>(lines[line].size()) + 1;
  return offset + (where.column < 0 ? static_cast<int>(lines[where.line].size()) : where.column);
}

// The log's own font and size, in a window of its own at the same place on screen.
void set_up_as_the_log(QWidget& widget) {
  widget.setFont(fixed_pitch_font(small_font_pixels));
  widget.resize(log_size);
  widget.move(40, 40);
  widget.show();
}

// What the test reads and drives in each of the two.
class side {
 public:
  virtual ~side() = default;
  virtual QAbstractScrollArea& widget() = 0;
  virtual int caret() = 0;
  virtual int anchor() = 0;
  virtual void select(int anchor, int caret) = 0;
  // Where the caret stands (or would) at the offset, in the viewport.
  virtual QRect caret_rect(int offset) = 0;
  // Shows the lines at the end, as the game's writer does after a command.
  virtual void show_news(const QStringList& lines) = 0;
  // The offset at which each row starts, as the lines are wrapped.
  virtual std::vector<int> row_starts() = 0;
};

// Qt's box as the log used to be: read-only, selectable by mouse and keyboard, wrapped at
// its width at word boundaries else anywhere, with the text document's 4-pixel margin.
class text_box_side : public side {
 public:
  text_box_side() {
    box_.setReadOnly(true);
    box_.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box_.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box_.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box_.setTabChangesFocus(true);
    box_.document()->setUndoRedoEnabled(false);
    set_up_as_the_log(box_);
  }

  QAbstractScrollArea& widget() override { return box_; }
  int caret() override { return box_.textCursor().position(); }
  int anchor() override { return box_.textCursor().anchor(); }
  void select(int anchor, int caret) override {
    QTextCursor cursor(box_.document());
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    box_.setTextCursor(cursor);
  }
  QRect caret_rect(int offset) override {
    QTextCursor cursor(box_.document());
    cursor.setPosition(offset);
    return box_.cursorRect(cursor);
  }
  // As the log's writer did: the lines, each after a paragraph separator, inserted at the
  // end in one go, and the newest brought into view.
  void show_news(const QStringList& lines) override {
    QTextCursor end(box_.document());
    end.movePosition(QTextCursor::End);
    QString inserted = lines.join(QChar::ParagraphSeparator);
    if (!box_.document()->isEmpty()) inserted.prepend(QChar::ParagraphSeparator);
    end.insertText(inserted);
    lay_out_every_line();
    box_.verticalScrollBar()->setValue(box_.verticalScrollBar()->maximum());
  }
  std::vector<int> row_starts() override {
    std::vector<int> starts;
    for (QTextBlock block = box_.document()->begin(); block.isValid(); block = block.next()) {
      for (int row = 0; row < block.layout()->lineCount(); ++row) {
        starts.push_back(block.position() + block.layout()->lineAt(row).textStart());
      }
    }
    return starts;
  }
  // The box lays a line out only once it comes into view, and until then counts it as one
  // row, however many it wraps to. Laid out at once, its scroll bar counts rows as the
  // pane's does.
  void lay_out_every_line() {
    QCoreApplication::processEvents();
    QAbstractTextDocumentLayout& layout = *box_.document()->documentLayout();
    int rows = 0;
    for (QTextBlock block = box_.document()->begin(); block.isValid(); block = block.next()) {
      layout.blockBoundingRect(block);
      rows += block.layout()->lineCount();
    }
    const QScrollBar& scroll_bar = *box_.verticalScrollBar();
    EXPECT_EQ(scroll_bar.maximum() + scroll_bar.pageStep(), rows) << "the box's scroll bar should count rows";
  }

 private:
  QPlainTextEdit box_;
};

class log_pane_side : public side {
 public:
  log_pane_side() { set_up_as_the_log(pane_); }

  QAbstractScrollArea& widget() override { return pane_; }
  int caret() override { return pane_.caret(); }
  int anchor() override { return pane_.anchor(); }
  void select(int anchor, int caret) override { pane_.select(anchor, caret); }
  // As a screen reader finds it, which holds whatever the pane keeps inside.
  QRect caret_rect(int offset) override {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&pane_);
    const QRect on_screen = accessible->textInterface()->characterRect(offset);
    return {pane_.viewport()->mapFromGlobal(on_screen.topLeft()), QSize(1, on_screen.height())};
  }
  void show_news(const QStringList& lines) override {
    for (const QString& line : lines) pane_.append_line(line);
    pane_.show_new_lines();
  }
  // Row by row, as a screen reader reads it.
  std::vector<int> row_starts() override { return rows_read_aloud(pane_); }

 private:
  log_view pane_;
};

// One thing the player does.
struct step {
  enum kind { key, press, move, release, second_press, menu_key, wheel, news, focus_away, tab_back };
  kind what;
  QKeyCombination keys{};
  place where{0};
  // Pixels right of the caret's place at `where`, so that the mouse lands inside a
  // character rather than on the edge between two.
  int dx = 2;
  Qt::KeyboardModifiers modifiers{};
  // Wheel notches turned away from the player.
  int notches = 0;
};

using steps = std::vector<step>;

steps keys(std::initializer_list<QKeyCombination> pressed) {
  steps made;
  for (QKeyCombination key : pressed) made.push_back({step::key, key});
  return made;
}
steps operator+(steps first, const steps& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}
step press(place where, Qt::KeyboardModifiers modifiers = {}, int dx = 2) {
  return {step::press, {}, where, dx, modifiers};
}
step move_to(place where) { return {step::move, {}, where}; }
step release(place where, Qt::KeyboardModifiers modifiers = {}, int dx = 2) {
  return {step::release, {}, where, dx, modifiers};
}
steps click(place where, Qt::KeyboardModifiers modifiers = {}, int dx = 2) {
  return {press(where, modifiers, dx), release(where, modifiers, dx)};
}
// The press, release and second press that the window system turns into a double-click;
// the mouse may go on before its last release.
steps double_click(place where, int dx = 2) {
  return {press(where, {}, dx), release(where, {}, dx), {step::second_press, {}, where, dx}};
}
steps triple_click(place where) { return double_click(where) + steps{release(where), press(where)}; }
steps then_drag_to(place where) { return {move_to(where), release(where)}; }
steps wheel(int notches, Qt::KeyboardModifiers modifiers = {}) {
  return {{step::wheel, {}, {0}, 0, modifiers, notches}};
}

// Where a case starts: the selection, and the row the view is then scrolled to.
constexpr int bottom = -1;
// The lines in other scripts are in view from this row on.
constexpr int other_scripts_in_view = 12;

struct start {
  place anchor;
  place caret;
  int first_row_in_view = 0;  // or the bottom
};

start at(place caret, int first_row_in_view = 0) { return {caret, caret, first_row_in_view}; }

struct parity_case {
  const char* name;
  start from;
  steps done;
};

void PrintTo(const parity_case& tried, std::ostream* out) { *out << tried.name; }

const place top{welcome, 0};
const place end_of_log{last_numbered, -1};

// Keys are Qt's standard ones on this desktop.
const parity_case parity_cases[] = {
    // Characters, words and rows.
    {"right", at(top), keys({Qt::Key_Right})},
    {"left_at_the_start", at(top), keys({Qt::Key_Left})},
    {"right_across_a_line_end", at({welcome, -1}), keys({Qt::Key_Right})},
    {"left_across_a_line_end", at({report, 0}), keys({Qt::Key_Left})},
    {"right_over_emoji", at({emoji, 4}), keys({Qt::Key_Right, Qt::Key_Right})},
    {"left_over_an_emoji", at({emoji, 7}), keys({Qt::Key_Left})},
    {"right_over_combining_marks", at({combining, 3}, other_scripts_in_view), keys({Qt::Key_Right, Qt::Key_Right})},
    {"shift_right_over_combining_marks", at({combining, 3}, other_scripts_in_view), keys({Qt::SHIFT | Qt::Key_Right})},
    {"right_over_a_tab", at({tabs, 0}), keys({Qt::Key_Right, Qt::SHIFT | Qt::Key_Right})},
    {"right_in_hebrew", at({hebrew, 6}, other_scripts_in_view), keys({Qt::Key_Right, Qt::Key_Right})},
    {"left_in_hebrew", at({hebrew, 6}, other_scripts_in_view), keys({Qt::Key_Left})},
    {"shift_left_in_arabic", at({arabic, 3}, other_scripts_in_view), keys({Qt::SHIFT | Qt::Key_Left, Qt::SHIFT | Qt::Key_Left})},
    {"right_through_mixed_directions", at({mixed_directions, 8}, other_scripts_in_view),
     keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right})},
    {"ctrl_right", at(top), keys({Qt::CTRL | Qt::Key_Right, Qt::CTRL | Qt::Key_Right})},
    {"ctrl_left_from_a_line_start", at({report, 0}), keys({Qt::CTRL | Qt::Key_Left})},
    {"ctrl_shift_right_over_an_apostrophe", at({apostrophes, 4}),
     keys({Qt::CTRL | Qt::SHIFT | Qt::Key_Right, Qt::CTRL | Qt::SHIFT | Qt::Key_Right})},
    {"ctrl_right_through_ideographs", at({ideographs, 0}), keys({Qt::CTRL | Qt::Key_Right})},
    {"ctrl_left_in_hebrew", at({hebrew, 7}, other_scripts_in_view), keys({Qt::CTRL | Qt::Key_Left})},
    {"home_in_a_wrapped_line", at({wrapped_at_spaces, 100}), keys({Qt::Key_Home})},
    {"end_of_a_row_wrapped_after_a_space", at({wrapped_at_spaces, 3}), keys({Qt::Key_End})},
    {"shift_end_of_a_row_wrapped_after_a_space", at({wrapped_at_spaces, 3}), keys({Qt::SHIFT | Qt::Key_End})},
    {"end_of_a_row_broken_inside_a_word", at({long_word, 3}), keys({Qt::Key_End})},
    {"shift_end_of_a_row_broken_inside_a_word", at({long_word, 3}), keys({Qt::SHIFT | Qt::Key_End})},
    {"shift_end_of_a_row_of_ideographs", at({ideographs, 1}), keys({Qt::SHIFT | Qt::Key_End})},
    {"shift_end_of_a_row_of_emoji", at({emoji, 2}), keys({Qt::SHIFT | Qt::Key_End})},
    {"end_of_a_last_row", at({long_word, 230}), keys({Qt::Key_End})},
    {"shift_end_in_hebrew", at({hebrew, 3}, other_scripts_in_view), keys({Qt::SHIFT | Qt::Key_End})},
    {"shift_home_in_arabic", at({arabic, 5}, other_scripts_in_view), keys({Qt::SHIFT | Qt::Key_Home})},
    {"end_then_down_keeps_the_column", at({report, 0}), keys({Qt::Key_End, Qt::Key_Down, Qt::Key_Down})},
    {"down_through_wrapped_rows", at({wrapped_at_spaces, 20}),
     keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down})},
    {"up_into_ideographs", at({emoji, 61}), keys({Qt::Key_Up, Qt::Key_Up})},
    {"down_into_emoji", at({ideographs, 7}), keys({Qt::Key_Down, Qt::Key_Down})},
    {"down_into_tabs", at({emoji, 3}), keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down})},
    {"down_into_hebrew", at({combining, 6}, other_scripts_in_view), keys({Qt::Key_Down})},
    {"up_on_the_first_row", at({welcome, 5}), keys({Qt::Key_Up})},
    {"down_on_the_last_row", at({last_numbered, 3}, bottom), keys({Qt::Key_Down})},
    {"shift_up_on_the_first_row", at({welcome, 5}), keys({Qt::SHIFT | Qt::Key_Up})},
    {"shift_down_on_the_last_row", at({last_numbered, 3}, bottom), keys({Qt::SHIFT | Qt::Key_Down})},
    {"up_on_the_first_row_with_a_selection", {{welcome, 2}, {welcome, 5}}, keys({Qt::Key_Up})},
    {"down_on_the_last_row_with_a_selection", {{last_numbered, 1}, {last_numbered, 3}, bottom},
     keys({Qt::Key_Down})},
    {"shift_down_then_up", at({report, 4}),
     keys({Qt::SHIFT | Qt::Key_Down, Qt::SHIFT | Qt::Key_Down, Qt::SHIFT | Qt::Key_Up})},
    {"left_ends_a_selection", {{report, 4}, {report, 9}}, keys({Qt::Key_Left})},
    {"right_ends_a_selection", {{report, 9}, {report, 4}}, keys({Qt::Key_Right})},
    // Pages and the ends of the log.
    {"page_down_from_the_top_row", at({welcome, 3}), keys({Qt::Key_PageDown})},
    {"page_down_twice", at({welcome, 3}), keys({Qt::Key_PageDown, Qt::Key_PageDown})},
    {"shift_page_down", at({welcome, 3}), keys({Qt::SHIFT | Qt::Key_PageDown})},
    {"page_down_on_the_last_page", at({last_numbered - 5, 3}, bottom), keys({Qt::Key_PageDown})},
    {"page_up_from_the_bottom_row", at({last_numbered, 5}, bottom), keys({Qt::Key_PageUp})},
    {"page_up_twice", at({last_numbered, 5}, bottom), keys({Qt::Key_PageUp, Qt::Key_PageUp})},
    {"shift_page_up", at({last_numbered, 5}, bottom), keys({Qt::SHIFT | Qt::Key_PageUp})},
    // With no page above, Qt's box takes the caret to the first row, in its column.
    {"page_up_on_the_first_page", at({report, 6}), keys({Qt::Key_PageUp})},
    {"page_up_from_a_caret_scrolled_out_of_view", at({last_numbered, 5}), keys({Qt::Key_PageUp})},
    {"ctrl_end", at(top), keys({Qt::CTRL | Qt::Key_End})},
    {"ctrl_home", at(end_of_log, bottom), keys({Qt::CTRL | Qt::Key_Home})},
    {"ctrl_shift_end", at({report, 3}), keys({Qt::CTRL | Qt::SHIFT | Qt::Key_End})},
    {"ctrl_shift_home", at({last_numbered - 10, 3}, bottom), keys({Qt::CTRL | Qt::SHIFT | Qt::Key_Home})},
    {"ctrl_down_scrolls_a_row_leaving_the_caret", at(top), keys({Qt::CTRL | Qt::Key_Down, Qt::CTRL | Qt::Key_Down})},
    {"ctrl_up_scrolls_a_row_leaving_the_caret", at(top),
     keys({Qt::CTRL | Qt::Key_Down, Qt::CTRL | Qt::Key_Down, Qt::CTRL | Qt::Key_Down, Qt::CTRL | Qt::Key_Up})},
    {"ctrl_a_selects_all_where_the_view_is", at({report, 2}), keys({Qt::CTRL | Qt::Key_A})},
    {"space_pages_down_and_shift_space_up", at(top), keys({Qt::Key_Space, Qt::Key_Space, Qt::SHIFT | Qt::Key_Space})},
    {"typing_changes_nothing", at({report, 2}), keys({Qt::Key_X, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return})},
    {"menu_key_opens_the_menu_at_the_caret", {{report, 4}, {report, 9}}, {{step::menu_key}}},
    // The mouse.
    {"click", at(top), click({report, 7})},
    {"click_right_of_a_line", at(top), click({welcome, -1}, {}, 200)},
    {"click_right_of_a_row_wrapped_after_a_space", at(top), click({wrapped_at_spaces, 79}, {}, 30)},
    {"click_in_hebrew", at({combining, 0}, other_scripts_in_view), click({hebrew, 4})},
    {"drag", at(top), steps{press({welcome, 3})} + then_drag_to({report, 9})},
    {"drag_backwards", at(top), steps{press({report, 9})} + then_drag_to({welcome, 3})},
    {"shift_click_extends", {{welcome, 2}, {welcome, 4}}, click({report, 7}, Qt::ShiftModifier)},
    {"shift_click_before_the_anchor", {{report, 4}, {report, 9}}, click({welcome, 7}, Qt::ShiftModifier)},
    {"double_click_a_word", at(top), double_click({report, 9}) + steps{release({report, 9})}},
    {"double_click_a_number", at(top), double_click({report, 17}) + steps{release({report, 17})}},
    {"double_click_a_word_with_an_apostrophe", at(top), double_click({apostrophes, 6}) + steps{release({apostrophes, 6})}},
    {"double_click_ideographs", at(top), double_click({ideographs, 4}) + steps{release({ideographs, 4})}},
    {"double_click_the_left_half_of_an_emoji", at(top), double_click({emoji, 5}) + steps{release({emoji, 5})}},
    {"double_click_a_row_of_emoji", at(top), double_click({emoji, 49}) + steps{release({emoji, 49})}},
    {"double_click_combining_marks", at({combining, 0}, other_scripts_in_view), double_click({combining, 13}) + steps{release({combining, 13})}},
    {"double_click_hebrew", at({combining, 0}, other_scripts_in_view), double_click({hebrew, 6}) + steps{release({hebrew, 6})}},
    {"double_click_then_drag_right", at(top), double_click({report, 9}) + then_drag_to({report, 30})},
    {"double_click_then_drag_left", at(top), double_click({report, 30}) + then_drag_to({report, 9})},
    {"double_click_then_drag_to_another_line", at(top), double_click({report, 9}) + then_drag_to({welcome, 12})},
    {"triple_click", at(top), triple_click({report, 9}) + steps{release({report, 9})}},
    {"triple_click_then_drag", at(top), triple_click({report, 9}) + then_drag_to({apostrophes, 3})},
    {"triple_click_then_drag_up", at(top), triple_click({apostrophes, 3}) + then_drag_to({report, 9})},
    {"shift_click_after_a_double_click", at(top),
     double_click({report, 9}) + steps{release({report, 9})} + click({report, 30}, Qt::ShiftModifier)},
    {"press_inside_a_selection_and_drag", {{report, 4}, {report, 20}},
     steps{press({report, 8})} + then_drag_to({apostrophes, 3})},
    {"click_inside_a_selection", {{report, 4}, {report, 20}}, click({report, 8})},
    {"wheel_scrolls_three_rows", at(top), wheel(-1)},
    {"ctrl_and_the_wheel_zoom", at(top), wheel(2, Qt::ControlModifier)},
    // Lines arriving.
    {"news_while_the_log_has_the_focus", {{report, 4}, {report, 9}}, {{step::news}}},
    {"news_while_the_log_does_not_have_the_focus", at(end_of_log, bottom),
     steps{{step::focus_away}, {step::news}, {step::tab_back}} + keys({Qt::Key_Up})},
};

// What a case left behind.
struct outcome {
  int anchor = 0;
  int caret = 0;
  int first_row_in_view = 0;
  QString copied;
  // The text a drag took with it, if the mouse started one.
  QString dragged;
  // Where a context menu came up, in the viewport.
  std::optional<QPoint> menu_at;
  int letter_pixels = 0;
  bool operator==(const outcome&) const = default;
};

// Long texts shortened in the middle; line ends and lone surrogates (which another program
// pastes as "?") shown as escapes.
void print_text(const QString& text, std::ostream* out) {
  const auto escaped = [](QStringView part) {
    QString shown;
    for (qsizetype at = 0; at < part.size(); ++at) {
      const QChar character = part[at];
      if (character.isHighSurrogate() && at + 1 < part.size() && part[at + 1].isLowSurrogate()) {
        shown += part.mid(at++, 2);
      } else if (character.isSurrogate()) {
        shown += QString("\\u%1").arg(character.unicode(), 4, 16);
      } else if (character == u'\n') {
        shown += "\\n";
      } else {
        shown += character;
      }
    }
    return shown.toStdString();
  };
  constexpr qsizetype kept_at_each_end = 24;
  *out << '"';
  if (text.size() <= 3 * kept_at_each_end) {
    *out << escaped(text);
  } else {
    *out << escaped(QStringView(text).first(kept_at_each_end)) << "..."
         << escaped(QStringView(text).last(kept_at_each_end));
  }
  *out << "\" (" << text.size() << " UTF-16 units)";
}

void PrintTo(const outcome& seen, std::ostream* out) {
  *out << "selection " << seen.anchor << ".." << seen.caret << ", first row in view "
       << seen.first_row_in_view << ", copied ";
  print_text(seen.copied, out);
  if (!seen.dragged.isEmpty()) {
    *out << ", dragging ";
    print_text(seen.dragged, out);
  }
  if (seen.menu_at) *out << ", menu at " << seen.menu_at->x() << "," << seen.menu_at->y();
  *out << ", letters " << seen.letter_pixels << " px";
}

// Where the pane does better than the box on purpose, and what it does instead.
struct intended_difference {
  const char* case_name;
  const char* reason;
  std::function<void(outcome&)> instead;
};

// Double-click selects a word as Unicode's word boundaries (UAX #29) find it; the box
// takes everything between spaces and punctuation.
void select_on_double_click(outcome& expected, place from, place to) {
  expected.anchor = offset_of(from);
  expected.caret = offset_of(to);
  expected.copied = fed_lines()[from.line].mid(from.column, to.column - from.column);
}

const intended_difference intended_differences[] = {
    {"double_click_a_word_with_an_apostrophe",
     "an apostrophe inside a word keeps it one word (can't), as Unicode's word boundaries "
     "say; the box stops at the apostrophe",
     [](outcome& expected) { select_on_double_click(expected, {apostrophes, 4}, {apostrophes, 9}); }},
    {"double_click_ideographs",
     "with Unicode's word boundaries each ideograph is a word of its own; the box takes "
     "the whole run up to the next space, here the whole line",
     [](outcome& expected) { select_on_double_click(expected, {ideographs, 4}, {ideographs, 5}); }},
    {"double_click_a_row_of_emoji",
     "with Unicode's word boundaries each emoji is a word of its own; the box takes the "
     "whole run of emoji, here two rows",
     [](outcome& expected) { select_on_double_click(expected, {emoji, 49}, {emoji, 51}); }},
    {"ctrl_and_the_wheel_zoom",
     "the log's letters are sized in pixels; Ctrl and the wheel make them a pixel larger a "
     "notch, where the box sets the font to 1 point",
     [](outcome& expected) { expected.letter_pixels = small_font_pixels + 2; }},
    {"news_while_the_log_does_not_have_the_focus",
     "news brings the caret to the start of the first new line while the log does not have "
     "the focus, so a screen reader reads from there; the box's caret stays at the end",
     [](outcome& expected) {
       expected.anchor = expected.caret = offset_of(end_of_log) - fed_lines()[last_numbered].size();
     }},
};

const intended_difference* intended_difference_for(const parity_case& tried) {
  for (const intended_difference& difference : intended_differences) {
    if (QLatin1String(difference.case_name) == QLatin1String(tried.name)) return &difference;
  }
  return nullptr;
}

const QStringList news = {"", "You feel a draft.", "Bats nearby!"};

// The drag the widget started, if any, with the text it carries.
QString text_being_dragged(QWidget& widget) {
  for (QDrag* drag : widget.findChildren<QDrag*>()) {
    if (drag->mimeData()) return drag->mimeData()->text();
  }
  return {};
}

// Runs the case's steps on one side and reads what they left.
outcome run(side& tested, const parity_case& tried) {
  QAbstractScrollArea& widget = tested.widget();
  EXPECT_TRUE(activate(widget));
  widget.setFocus();
  tested.show_news(fed_lines());
  // The scroll bar that the lines bring up narrows the view only once the events are in.
  QCoreApplication::processEvents();
  tested.select(offset_of(tried.from.anchor), offset_of(tried.from.caret));
  QScrollBar& scroll_bar = *widget.verticalScrollBar();
  scroll_bar.setValue(tried.from.first_row_in_view == bottom ? scroll_bar.maximum() : tried.from.first_row_in_view);

  outcome seen;
  QWidget& viewport = *widget.viewport();
  bool dragging = false;
  for (const step& done : tried.done) {
    const QRect caret_there = tested.caret_rect(offset_of(done.where));
    const QPoint point(caret_there.left() + done.dx, caret_there.center().y());
    switch (done.what) {
      case step::key:
        QTest::keyClick(&widget, done.keys.key(), done.keys.keyboardModifiers());
        break;
      case step::press:
        QTest::mousePress(&viewport, Qt::LeftButton, done.modifiers, point);
        break;
      case step::move:
        QTest::mouseMove(&viewport, point);
        seen.dragged = text_being_dragged(widget);
        dragging = !seen.dragged.isEmpty();
        break;
      case step::release:
        // A drag takes the release with it, where the text is dropped.
        if (!dragging) QTest::mouseRelease(&viewport, Qt::LeftButton, done.modifiers, point);
        break;
      case step::second_press:
        QTest::mouseDClick(&viewport, Qt::LeftButton, done.modifiers, point);
        break;
      case step::menu_key: {
        // The window system turns the Menu key into this event, which the window gives to
        // the widget with the focus at the caret the widget reports.
        QTimer::singleShot(0, [&] {
          if (QWidget* menu = QApplication::activePopupWidget()) {
            seen.menu_at = viewport.mapFromGlobal(menu->pos());
            menu->close();
          }
        });
        QContextMenuEvent menu_key(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        QApplication::sendEvent(widget.windowHandle(), &menu_key);
        EXPECT_TRUE(eventually([&] { return QApplication::activePopupWidget() == nullptr && seen.menu_at; }))
            << "no context menu came up";
        break;
      }
      case step::wheel: {
        const QPoint middle = viewport.rect().center();
        QWheelEvent turned(middle, viewport.mapToGlobal(middle), QPoint(),
                           QPoint(0, done.notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                           done.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&viewport, &turned);
        break;
      }
      case step::news:
        tested.show_news(news);
        break;
      case step::focus_away:
        widget.clearFocus();
        break;
      case step::tab_back:
        widget.setFocus(Qt::TabFocusReason);
        break;
    }
  }
  seen.anchor = tested.anchor();
  seen.caret = tested.caret();
  seen.first_row_in_view = scroll_bar.value();
  seen.letter_pixels = QFontInfo(widget.font()).pixelSize();
  const QString nothing_copied = "(nothing copied)";
  QApplication::clipboard()->setText(nothing_copied);
  QTest::keyClick(&widget, Qt::Key_C, Qt::ControlModifier);
  seen.copied = QApplication::clipboard()->text();
  if (seen.copied == nothing_copied) seen.copied.clear();
  return seen;
}

class log_pane_beside_the_text_box : public ::testing::TestWithParam<parity_case> {};

TEST_P(log_pane_beside_the_text_box, leaves_the_same_caret_selection_view_and_copied_text) {
  text_box_side box;
  const outcome in_the_box = run(box, GetParam());
  log_pane_side pane;
  const outcome in_the_pane = run(pane, GetParam());
  outcome expected = in_the_box;
  const intended_difference* difference = intended_difference_for(GetParam());
  if (difference == nullptr) {
    EXPECT_EQ(in_the_pane, in_the_box) << "the pane should do as Qt's box does";
    return;
  }
  difference->instead(expected);
  ASSERT_NE(expected, in_the_box) << "the box does as the pane should: no difference is left to list";
  EXPECT_EQ(in_the_pane, expected) << "the pane differs from Qt's box on purpose: " << difference->reason
                                   << "\nQt's box: " << ::testing::PrintToString(in_the_box);
}

TEST(log_pane_beside_the_text_box, lists_each_difference_under_the_name_of_a_case) {
  for (const intended_difference& difference : intended_differences) {
    EXPECT_TRUE(std::any_of(std::begin(parity_cases), std::end(parity_cases), [&](const parity_case& tried) {
      return QLatin1String(tried.name) == QLatin1String(difference.case_name);
    })) << difference.case_name;
  }
}

INSTANTIATE_TEST_SUITE_P(log_pane, log_pane_beside_the_text_box, ::testing::ValuesIn(parity_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines of plain letters and of words just short of, at and just past the width of the
// log in the given letter size.
QStringList lines_around_the_width(int letter_pixels) {
  const qreal advance = QFontMetricsF(fixed_pitch_font(letter_pixels)).horizontalAdvance(u'x');
  const int fitting = static_cast<int>((log_size.width() - 2 * 4) / advance);
  QStringList lines;
  for (int length = fitting - 4; length <= fitting + 2; ++length) {
    lines << QString(length, u'x') << (QString("cave ").repeated(length / 5) + QString(length % 5, u'y'));
  }
  return lines;
}

// The differences between the two lists of rows, line by line.
::testing::AssertionResult same_rows(const std::vector<int>& in_the_pane, const std::vector<int>& in_the_box) {
  if (in_the_pane == in_the_box) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << in_the_pane.size() << " rows in the pane, " << in_the_box.size() << " in the box";
  for (std::size_t row = 0; row < std::min(in_the_pane.size(), in_the_box.size()); ++row) {
    if (in_the_pane[row] != in_the_box[row]) {
      failure << "; row " << row << " starts at " << in_the_pane[row] << " in the pane, at "
              << in_the_box[row] << " in the box";
      break;
    }
  }
  return failure;
}

void feed(side& fed, const QStringList& lines) {
  fed.show_news(lines);
  QCoreApplication::processEvents();
}

TEST(log_pane_drawn_beside_the_text_box, wraps_each_line_where_the_box_does_at_any_letter_size) {
  for (int letter_pixels : {8, small_font_pixels, 14, 17}) {
    SCOPED_TRACE(QString("letters of %1 pixels").arg(letter_pixels).toStdString());
    text_box_side box;
    log_pane_side pane;
    const QStringList lines = fed_lines() + lines_around_the_width(letter_pixels);
    for (side* fed : {static_cast<side*>(&box), static_cast<side*>(&pane)}) {
      fed->widget().setFont(fixed_pitch_font(letter_pixels));
      feed(*fed, lines);
    }
    EXPECT_TRUE(same_rows(pane.row_starts(), box.row_starts()));
  }
}

// The box lets a row's text run to the last pixel of its width, its caret then standing
// just past it.
TEST(log_pane_drawn_beside_the_text_box, fits_a_row_that_fills_the_width_to_the_pixel_as_the_box_does) {
  constexpr int letters_in_the_row = 60;
  for (int letter_pixels : {8, small_font_pixels, 14, 17}) {
    SCOPED_TRACE(QString("letters of %1 pixels").arg(letter_pixels).toStdString());
    const qreal advance = QFontMetricsF(fixed_pitch_font(letter_pixels)).horizontalAdvance(u'x');
    const int text_width = static_cast<int>(std::ceil(letters_in_the_row * advance));
    const QString filling(letters_in_the_row, u'x');
    text_box_side box;
    log_pane_side pane;
    for (side* fed : {static_cast<side*>(&box), static_cast<side*>(&pane)}) {
      QAbstractScrollArea& widget = fed->widget();
      widget.setFont(fixed_pitch_font(letter_pixels));
      feed(*fed, fed_lines() + QStringList{filling, filling + filling, filling + " and on"});
      const int viewport_width = text_width + 2 * 4;
      widget.resize(widget.width() - widget.viewport()->width() + viewport_width, widget.height());
      EXPECT_TRUE(eventually([&] { return widget.viewport()->width() == viewport_width; }));
    }
    box.lay_out_every_line();
    EXPECT_TRUE(same_rows(pane.row_starts(), box.row_starts()));
  }
}

TEST(log_pane_drawn_beside_the_text_box, draws_each_row_at_the_height_and_place_the_box_does) {
  text_box_side box;
  log_pane_side pane;
  feed(box, fed_lines());
  feed(pane, fed_lines());
  const std::vector<int> row_starts = box.row_starts();
  for (int first_row : {0, other_scripts_in_view, bottom}) {
    QStringList differences;
    for (side* drawn : {static_cast<side*>(&box), static_cast<side*>(&pane)}) {
      QScrollBar& scroll_bar = *drawn->widget().verticalScrollBar();
      scroll_bar.setValue(first_row == bottom ? scroll_bar.maximum() : first_row);
    }
    for (std::size_t row = 0; row < row_starts.size(); ++row) {
      const QRect in_the_box = box.caret_rect(row_starts[row]);
      if (!box.widget().viewport()->rect().contains(in_the_box)) continue;
      const QRect in_the_pane = pane.caret_rect(row_starts[row]);
      if (in_the_pane.top() != in_the_box.top() || in_the_pane.height() != in_the_box.height()) {
        differences << QString("row %1: %2 px high at %3 in the pane, %4 px high at %5 in the box")
                           .arg(row).arg(in_the_pane.height()).arg(in_the_pane.top())
                           .arg(in_the_box.height()).arg(in_the_box.top());
      }
    }
    EXPECT_TRUE(differences.isEmpty()) << "scrolled to row " << first_row << ":\n"
                                       << differences.join('\n').toStdString();
  }
}

// The pixels of the viewport as drawn, at the screen's scale.
class drawn_view {
 public:
  explicit drawn_view(QWidget& viewport)
      : image_(viewport.grab().toImage()), scale_(image_.devicePixelRatio()) {}

  QColor at(QPoint point) const { return image_.pixelColor(point * scale_); }
  // How many pixels of the colour the area holds, in the view's own pixels.
  qreal count_of(QColor colour, QRect area) const {
    const QRect in_pixels(area.topLeft() * scale_, area.size() * scale_);
    int found = 0;
    for (int y = in_pixels.top(); y <= in_pixels.bottom(); ++y) {
      for (int x = in_pixels.left(); x <= in_pixels.right(); ++x) found += image_.pixelColor(x, y) == colour;
    }
    return found / (scale_ * scale_);
  }

 private:
  QImage image_;
  qreal scale_;
};

// A desktop whose selection turns grey in a window part that does not have the focus.
QPalette with_distinct_selection_colours(QPalette palette) {
  palette.setColor(QPalette::Active, QPalette::Highlight, QColor(40, 90, 200));
  palette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(200, 200, 200));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
  return palette;
}

// What a selection from inside the welcome line over the empty line below it looks like:
// how much of the selection colour shows after the welcome line's text and on the empty
// line.
struct selected_line_ends {
  qreal after_the_text = 0;
  qreal on_the_empty_line = 0;
  bool operator==(const selected_line_ends&) const = default;
};

void PrintTo(const selected_line_ends& seen, std::ostream* out) {
  *out << seen.after_the_text << " px marked after the text, " << seen.on_the_empty_line
       << " px on the empty line";
}

selected_line_ends line_ends_drawn(side& drawn) {
  QAbstractScrollArea& widget = drawn.widget();
  widget.setPalette(with_distinct_selection_colours(widget.palette()));
  EXPECT_TRUE(activate(widget));
  widget.setFocus();
  feed(drawn, fed_lines());
  drawn.select(offset_of({welcome, 8}), offset_of({report, 0}));
  drawn.widget().verticalScrollBar()->setValue(0);
  const drawn_view view(*widget.viewport());
  const QColor highlight = widget.palette().color(QPalette::Active, QPalette::Highlight);
  const int right_edge = widget.viewport()->width();
  // The middle of each row, clear of the rows above and below.
  const auto middle_of_row = [&](int offset, int from_x) {
    const QRect row = drawn.caret_rect(offset);
    return QRect(QPoint(from_x, row.top() + 2), QPoint(right_edge - 1, row.bottom() - 2));
  };
  return {view.count_of(highlight, middle_of_row(offset_of({welcome, -1}), drawn.caret_rect(offset_of({welcome, -1})).left() + 1)),
          view.count_of(highlight, middle_of_row(offset_of({blank, 0}), 0))};
}

TEST(log_pane_drawn_beside_the_text_box, marks_the_selected_line_ends_as_the_box_does) {
  text_box_side box;
  const selected_line_ends in_the_box = line_ends_drawn(box);
  ASSERT_GT(in_the_box.on_the_empty_line, 0) << "the box should mark a selected empty line";
  log_pane_side pane;
  EXPECT_EQ(line_ends_drawn(pane), in_the_box);
}

// The colour of the selection behind a selected space, with the focus in the view and
// after it left.
struct selection_colours {
  QColor with_the_focus;
  QColor without;
  bool operator==(const selection_colours&) const = default;
};

void PrintTo(const selection_colours& seen, std::ostream* out) {
  *out << seen.with_the_focus.name().toStdString() << " with the focus, "
       << seen.without.name().toStdString() << " without";
}

selection_colours selection_drawn(side& drawn) {
  QAbstractScrollArea& widget = drawn.widget();
  widget.setPalette(with_distinct_selection_colours(widget.palette()));
  EXPECT_TRUE(activate(widget));
  widget.setFocus();
  feed(drawn, fed_lines());
  drawn.select(offset_of({report, 0}), offset_of({report, 20}));
  drawn.widget().verticalScrollBar()->setValue(0);
  const QRect space = drawn.caret_rect(offset_of({report, 3}));
  const QPoint inside_the_space(space.left() + 3, space.center().y());
  selection_colours seen;
  seen.with_the_focus = drawn_view(*widget.viewport()).at(inside_the_space);
  widget.clearFocus();
  EXPECT_TRUE(widget.isActiveWindow()) << "the window keeps its place on the desktop";
  seen.without = drawn_view(*widget.viewport()).at(inside_the_space);
  return seen;
}

TEST(log_pane_drawn_beside_the_text_box, greys_the_selection_as_the_box_does_once_the_focus_leaves) {
  text_box_side box;
  const selection_colours in_the_box = selection_drawn(box);
  ASSERT_NE(in_the_box.without, in_the_box.with_the_focus) << "the box should change the colour";
  log_pane_side pane;
  EXPECT_EQ(selection_drawn(pane), in_the_box);
}

}  // namespace
