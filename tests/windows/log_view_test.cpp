// The log pane on its own: lines shown in batches, wrapped to its width, read, selected
// and copied with the keys and the mouse, and read out through its text interface.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "form_look.h"
#include "log_view.h"
#include "screen_reader_listener.h"
#include "window_driver.h"

namespace {

// The log pane at the main window's size and font, shown and taking the keyboard.
class log_view_test : public ::testing::Test {
 protected:
  // The size and font are set before the view is shown, so no test sees lines wrapped at another
  // width. The view must also be activated, because several tests send it keys or ask whether it
  // has the focus; if that fails, the test stops here.
  void SetUp() override {
    view.setFont(fixed_pitch_font(small_font_pixels));
    view.resize(593, 305);
    view.show();
    ASSERT_TRUE(activate(view));
  }

  // However many lines are given, they are shown by one call, so they make up a single batch.
  // Tests that count signals or screen reader events rely on that: two lines written here bring
  // one insertion, not two.
  void write(const QStringList& lines) {
    for (const QString& line : lines) view.append_line(line);
    view.show_new_lines();
  }

  // Reads the log back line by line, not through text(), so that a line and its place in the order
  // can be checked apart from the line ends that text() puts between lines.
  QStringList shown_lines() const {
    QStringList lines;
    for (int index = 0; index < view.line_count(); ++index) lines << view.line(index);
    return lines;
  }

  int offset_of_line(int index) const {
    int offset = 0;
    for (int before = 0; before < index; ++before) offset += view.line(before).size() + 1;
    return offset;
  }

  // A point just inside the left edge of the character at the offset.
  QPoint point_at(int offset) const {
    // One pixel in from the left edge is nearer to the position before the character than to the
    // one after it, so a click there puts the caret at the offset itself. The middle of the height
    // keeps the point clear of the rows above and below.
    const QRect character = view.character_rect(offset);
    return {character.left() + 1, character.center().y()};
  }

  // Sends the sequence one key at a time, each pressed and released with its own modifiers. A
  // QKeySequence holds at most four keys, so a longer run needs more than one call.
  void press_keys(const QKeySequence& keys) {
    for (int key = 0; key < keys.count(); ++key) QTest::keyClick(&view, keys[key].key(), keys[key].keyboardModifiers());
  }

  // Sends the event straight to the viewport, so it is handled by the time this returns, and
  // `where` may lie outside the view, as a drag past its edge needs. `held` is the state after the
  // event: the left button for a press or a drag, none for a release. A move names no button of
  // its own, as in Qt's own move events.
  void mouse(QEvent::Type type, QPoint where, Qt::MouseButtons held,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, where, view.viewport()->mapToGlobal(where),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(view.viewport(), &event);
  }

  log_view view;
};

// The offsets written out in many tests below (44, 48, 62, 74 and others) are counted from exactly
// these lines, so changing a letter here means counting all of those again.
const QStringList three_lines = {"Beware the pits: a draft warns of each one.", "You feel a draft.",
                                 "Bats nearby!"};

// An empty first line is part of the check: it has no characters, but it must still count as a
// line and put its line end at offset 0, which is why "Let" is found from 1 to 4 and not from 0 to
// 3.
TEST_F(log_view_test, lines_come_into_the_log_in_order_only_when_shown) {
  view.append_line("");
  view.append_line("Let the Hunt begin...");
  EXPECT_EQ(view.line_count(), 0);
  EXPECT_EQ(view.character_count(), 0);
  view.show_new_lines();
  write({"You are in room 1"});
  EXPECT_EQ(shown_lines(), QStringList({"", "Let the Hunt begin...", "You are in room 1"}));
  // An end of -1 stands for the end of the text.
  EXPECT_EQ(view.text(0, -1), "\nLet the Hunt begin...\nYou are in room 1");
  EXPECT_EQ(view.text(1, 4), "Let");

  // This line is still waiting when the log is cleared. If clearing dropped only the lines shown,
  // it would turn up ahead of "afresh" in the next batch.
  view.append_line("not yet shown");
  view.clear();
  EXPECT_EQ(view.line_count(), 0);
  write({"afresh"});
  EXPECT_EQ(shown_lines(), QStringList({"afresh"}));
}

// Lines of every kind, around the width where they start to wrap.
QStringList lines_around_the_width() {
  // The runs of x, from 60 to 100 characters, have no space to wrap at, while the repeated words,
  // 8 to 14 times 8 characters, do. After them come accented and wide letters, tabs, a run of 300
  // characters that takes several rows, an empty line and a lone space.
  QStringList lines;
  for (int length = 60; length <= 100; ++length) lines << QString(length, 'x');
  for (int words = 8; words <= 14; ++words) lines << QString("passage ").repeated(words);
  lines << QString("é").repeated(75) << QString("洞").repeated(50) << "\ttab\tstops\t" + QString(60, 'y')
        << QString(300, '#') << "" << " ";
  return lines;
}

// Compares the rows a line is said to take with the rows its characters are drawn in, found by
// counting the different tops among their rectangles. If the two differed, scrolling and drawing
// would disagree about where the later lines are.
TEST_F(log_view_test, each_line_takes_the_rows_it_is_drawn_in) {
  const QStringList lines = lines_around_the_width();
  write(lines);
  bool some_wrapped = false;
  bool some_did_not = false;
  for (int index = 0; index < lines.size(); ++index) {
    SCOPED_TRACE(lines[index].toStdString());
    // A set, so that characters side by side on a row, which share a top, count once.
    QSet<int> row_tops;
    const int start = offset_of_line(index);
    // An empty line has no character to ask about, but it still takes a row. The maximum of 1
    // makes the loop look at the position of its line end, so that it finds one top and not none.
    for (int offset = start; offset < start + std::max<int>(1, lines[index].size()); ++offset) {
      row_tops << view.character_rect(offset).top();
    }
    EXPECT_EQ(view.rows_of_line(index), row_tops.size());
    (view.rows_of_line(index) > 1 ? some_wrapped : some_did_not) = true;
  }
  // Without lines on both sides of the width, the comparison above could pass while only one of
  // the two cases had been tried.
  EXPECT_TRUE(some_wrapped && some_did_not) << "the lines should reach both sides of the width";
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << "nothing should need scrolling sideways";
  EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
}

// Goes from row to row by taking the end of one as the start of the next, and stops at the row
// that reaches the end of the text, since that one ends there and not by wrapping.
TEST_F(log_view_test, long_lines_wrap_after_a_space) {
  write({QString("passage ").repeated(30)});
  ASSERT_GT(view.rows_of_line(0), 1);
  for (int offset = 0; view.row_around(offset).second < view.character_count();) {
    const auto [start, end] = view.row_around(offset);
    // A row's end is the offset just past its last character, so the piece from end - 1 to end is
    // that last character: the space belongs to the row it closes, not to the next one.
    EXPECT_EQ(view.text(end - 1, end), " ") << "the row from " << start << " ends inside a word";
    offset = end;
  }
}

// The view is at its end when it is narrowed. The same lines then take more rows, so a scroll
// position kept as a plain number would leave the newest rows below the view.
TEST_F(log_view_test, narrowing_the_log_wraps_its_lines_again_with_the_newest_still_in_view) {
  write(QStringList(60, "The gronax sleeps in a cave not far from here, it is said."));
  const int rows_before = view.rows_of_line(0);
  view.resize(300, 305);
  EXPECT_TRUE(eventually([&] { return view.rows_of_line(0) > rows_before; }));
  EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
  // The offset equal to the character count is the place after the last character, so its
  // rectangle shows where the newest row is drawn.
  EXPECT_TRUE(view.viewport()->rect().contains(view.character_rect(view.character_count())));
}

TEST_F(log_view_test, the_newest_line_comes_into_view_even_when_the_player_scrolled_away) {
  QStringList lines;
  for (int line = 1; line <= 200; ++line) lines << "Line " + QString::number(line);
  write(lines);
  // Scrolled right up to the top, so that only the new line can bring the view back to its end.
  view.verticalScrollBar()->setValue(0);
  write({"Line 201"});
  EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
  EXPECT_TRUE(view.viewport()->rect().contains(view.character_rect(view.character_count())));
  view.show_new_lines();  // nothing new: the log stays where it is
  // Scrolled away from the end first, since in a view already at its end a wrongly repeated scroll
  // to the newest line would not show.
  view.verticalScrollBar()->setValue(3);
  view.show_new_lines();
  EXPECT_EQ(view.verticalScrollBar()->value(), 3);
}

// A long log of lines that wrap, of every kind, more than the layout lays out at once.
QStringList long_wrapped_log() {
  // Makes 400 rounds of 5 lines, 2000 in all. The sentence of 44 characters is repeated 1 to 4
  // times, the run of x is 90 to 129 long, and the wide letters with an emoji, 6 UTF-16 units,
  // come 8 to 16 times. The lengths vary so that lines wrap into different numbers of rows. The
  // last line is empty.
  QStringList lines;
  for (int round = 0; round < 400; ++round) {
    lines << QString("Beware the pits: a draft warns of each one. ").repeated(1 + round % 4)
          << "Bats nearby!" << QString(90 + round % 40, 'x')
          << QString::fromUtf16(u"洞穴 🦇 ").repeated(8 + round % 9) << "";
  }
  return lines;
}

// The offset where the row at the top of the view starts.
int top_row_start(const log_view& view) { return view.row_around(view.offset_at(QPoint(10, 6))).first; }

// Whether the rows from the top of the view down are drawn each right below the one above
// it, following it in the text, at least as tall as the font's letters, until the view is
// full or the log ends.
::testing::AssertionResult rows_in_sight_drawn_one_below_another(const log_view& view) {
  // Follows two things at once and demands that they agree: the place in the text, from a row's
  // start to the next row's start, and the place on the screen, from a row's bottom to the top
  // expected next. A gap, an overlap or a row drawn out of order gives a top other than the
  // expected one.
  const qreal letters_height = QFontMetricsF(view.font()).height();
  int start = top_row_start(view);
  int expected = view.character_rect(start).top();
  for (int row = 0; expected < view.viewport()->height(); ++row) {
    const QRect drawn = view.character_rect(start);
    if (drawn.top() != expected || drawn.height() < letters_height) {
      return ::testing::AssertionFailure() << "row " << row << " of the view, from offset " << start
                                           << ", is drawn " << drawn.height() << " px high at "
                                           << drawn.top() << ", not at " << expected;
    }
    // QRect's bottom is the last pixel inside it, so the next row begins one further down: a row
    // 13 high from 4 has its bottom at 16, and the next starts at 17.
    expected = drawn.bottom() + 1;
    const int next = view.row_around(start).second;
    // The text ends here. An empty last line starts at the character count itself, so the walk
    // stops before its row.
    if (next >= view.character_count()) break;
    start = next;
  }
  return ::testing::AssertionSuccess();
}

// Whether the newest row is the lowest whole row in the view, with the scroll bar at its end.
// As in a text box scrolled to its end, the rows in view, the border of 4 pixels below the
// last and the border above the first and a pixel more take no more than the view's height.
::testing::AssertionResult newest_row_at_the_bottom(const log_view& view) {
  // Checks from both sides: the newest row must be wholly in the view, and there must be no space
  // left below it for one more. The scroll bar is checked as well, since a row can be in sight
  // while the bar still has some way to go.
  const QRect newest = view.character_rect(view.character_count());
  const QScrollBar& scroll_bar = *view.verticalScrollBar();
  if (scroll_bar.value() != scroll_bar.maximum()) {
    return ::testing::AssertionFailure() << "the scroll bar is at " << scroll_bar.value() << " of "
                                         << scroll_bar.maximum();
  }
  if (!view.viewport()->rect().contains(newest)) {
    return ::testing::AssertionFailure() << "the newest row is drawn at " << newest.top()
                                         << " in a view " << view.viewport()->height() << " high";
  }
  constexpr int border = 4;
  // The two borders and the extra pixel make 9. With rows 13 high in a view of 305, a newest row
  // that ends 283 pixels down would fail, as 283 + 13 + 9 = 305 still fits; one that ends at 284
  // passes.
  if (newest.bottom() + 1 + newest.height() + 2 * border + 1 <= view.viewport()->height()) {
    return ::testing::AssertionFailure() << "room for another row below the newest, at " << newest.top();
  }
  return ::testing::AssertionSuccess();
}

// The view starts at 593, so the widths make it narrower, wider and narrower again, and the rows
// of the lines grow and shrink in number. The checks come right after each change, with no
// waiting: the view must have its new place by the time it is asked.
TEST_F(log_view_test, a_long_wrapped_log_keeps_its_newest_row_at_the_bottom_through_changes_of_width_and_font) {
  write(long_wrapped_log());
  EXPECT_TRUE(newest_row_at_the_bottom(view));
  for (const int width : {300, 593, 451}) {
    view.resize(width, 305);
    EXPECT_TRUE(newest_row_at_the_bottom(view)) << "at width " << width;
    EXPECT_TRUE(rows_in_sight_drawn_one_below_another(view));
  }
  QFont larger = view.font();
  larger.setPixelSize(small_font_pixels + 5);
  view.setFont(larger);
  EXPECT_TRUE(newest_row_at_the_bottom(view)) << "in larger letters";
  EXPECT_TRUE(rows_in_sight_drawn_one_below_another(view));
}

// The top row is one inside a line that wraps at every width, so that the view must keep
// its place within the line, not merely the line.
TEST_F(log_view_test, a_rewrap_while_scrolled_up_keeps_the_top_row_s_first_character_at_the_top) {
  // The line replaced is number 1000 of 2000, so there is plenty of log on both sides and the view
  // is held by neither end. The new text is 30 times 36 characters, 1080 in all, and offset 300
  // within it is well inside.
  QStringList lines = long_wrapped_log();
  const int long_line = lines.size() / 2;
  lines[long_line] = QString("The passage winds on into the dark. ").repeated(30);
  write(lines);
  const int line_start = offset_of_line(long_line);
  // Brought into view from below, the row holding the offset becomes the top row.
  view.select(line_start + 300, line_start + 300);
  QScrollBar& scroll_bar = *view.verticalScrollBar();
  for (const int width : {300, 593, 451}) {
    // Taken afresh for each width, because a rewrap moves the starts of the rows: the character
    // that was first on the top row may now be in the middle of it.
    const int at_the_top = top_row_start(view);
    ASSERT_GT(at_the_top, line_start) << "the top row should start inside the line, at width " << view.width();
    view.resize(width, 305);
    // The old first character must be somewhere in the new top row, not necessarily at its start.
    // If the top row began at 250 and now runs from 200 to 260, that passes; a row from 260 on
    // does not.
    const auto [start, end] = view.row_around(top_row_start(view));
    EXPECT_TRUE(start <= at_the_top && at_the_top < end)
        << "at width " << width << ", the row from " << at_the_top << " was at the top, now the row "
        << start << ".." << end << " is";
    EXPECT_TRUE(rows_in_sight_drawn_one_below_another(view));
    // A rewrap brings the newest line into view only when the view was at its end, and here it was
    // not.
    EXPECT_LT(scroll_bar.value(), scroll_bar.maximum());
  }
}

// Whether the rows from the top of the view down to the row that starts at `old_top` fill
// the view as fully as whole rows can: a page up from `old_top`.
::testing::AssertionResult a_page_above(const log_view& view, int old_top) {
  // Measured after the scroll, so the top of the old first row is also the height of the page
  // above it. It may be as large as the view's height, with the old row just out of sight, but no
  // larger, or a row between the two pages would be passed over unseen.
  const int below_the_page = view.character_rect(old_top).top();
  if (below_the_page > view.viewport()->height()) {
    return ::testing::AssertionFailure() << "the rows of the page take " << below_the_page << " px";
  }
  const int top = top_row_start(view);
  // The offset before the top row's start is in the row above, whose height is the one that
  // matters, as rows may differ. With 290 pixels taken in a view of 297, a row above of 13 would
  // not fit, since 303 is over 297. At the start of the log there is no row above to look for.
  if (top > 0 && below_the_page + view.character_rect(top - 1).height() <= view.viewport()->height()) {
    return ::testing::AssertionFailure() << "room in the view for the row above, with the page at "
                                         << below_the_page << " px";
  }
  return ::testing::AssertionSuccess();
}

// The scroll bar's own actions are used, as its arrows and its groove do, so this checks what a
// single step and a page step really move the view by, not only where a set value leads.
TEST_F(log_view_test, scrolling_a_rewrapped_log_by_rows_and_pages_passes_each_row_once) {
  write(long_wrapped_log());
  view.resize(420, 305);
  QScrollBar& scroll_bar = *view.verticalScrollBar();
  // Up through the rows above, laid out only as they come into view.
  // (The rows expected are found after each step: finding them lays their lines out.)
  for (int step = 0; step < 120; ++step) {
    // Steps 9, 19 and so on up to 119 go by a page, which makes 12 pages among 108 single rows.
    const bool by_page = step % 10 == 9;
    const int was_at_the_top = top_row_start(view);
    scroll_bar.triggerAction(by_page ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderSingleStepSub);
    if (by_page) {
      ASSERT_TRUE(a_page_above(view, was_at_the_top)) << "step " << step;
    } else {
      // The last character before the old top row belongs to the row above, so the start of that
      // character's row is where one step up must land. A row skipped or shown twice gives another
      // offset.
      ASSERT_EQ(top_row_start(view), view.row_around(was_at_the_top - 1).first) << "step " << step;
    }
  }
  EXPECT_TRUE(rows_in_sight_drawn_one_below_another(view));
  // And down again, from a place far up the log.
  scroll_bar.setValue(scroll_bar.maximum() / 3);
  EXPECT_TRUE(rows_in_sight_drawn_one_below_another(view));
  for (int step = 0; step < 60; ++step) {
    const int was_at_the_top = top_row_start(view);
    scroll_bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const int now_at_the_top = top_row_start(view);
    // Going down, the old top row's end is the start of the next row, and so the new top.
    ASSERT_EQ(now_at_the_top, view.row_around(was_at_the_top).second) << "step " << step;
  }
}

// Laying out lines above the view can change how many rows they are known to take, and with that
// the rows counted above it. The view must make up for the change, or the text in sight would jump
// while somebody reads elsewhere.
TEST_F(log_view_test, lines_laid_out_far_above_the_view_leave_it_and_its_scrolling_as_they_were) {
  write(long_wrapped_log());
  view.resize(420, 305);
  QScrollBar& scroll_bar = *view.verticalScrollBar();
  scroll_bar.setValue(scroll_bar.maximum() / 2);
  const int at_the_top = top_row_start(view);
  // A screen reader reading the log from its start has the lines it reads laid out.
  for (int offset = 0; offset < at_the_top / 2; offset = view.line_around(offset).second) {
    // The result is not needed: asking for the row is what gets the line laid out. The loop goes
    // line by line through the first half of the text above the view.
    view.row_around(offset);
  }
  EXPECT_EQ(top_row_start(view), at_the_top);
  EXPECT_TRUE(rows_in_sight_drawn_one_below_another(view));
  // One step up and one down must meet the same rows as before, which shows that the scroll bar's
  // value was corrected along with the drawing.
  scroll_bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(top_row_start(view), view.row_around(at_the_top - 1).first) << "a row up";
  scroll_bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(top_row_start(view), at_the_top) << "and down again";
}

struct news_case {
  const char* what;
  bool log_has_the_focus;
};

// GoogleTest finds this by the parameter's type and prints the case's name in its messages;
// without it, it would print the bytes of the struct.
void PrintTo(const news_case& news, std::ostream* out) { *out << news.what; }

// The fixture is already a test class, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class log_view_news : public log_view_test, public ::testing::WithParamInterface<news_case> {};

// Away from the log, the caret waits at the start of the news for a screen reader to read
// on from; in the log, it stays where the player put it.
TEST_P(log_view_news, moves_the_caret_to_its_first_line_only_while_the_log_lacks_the_focus) {
  QStringList lines;
  for (int line = 1; line <= 60; ++line) lines << "Line " + QString::number(line);
  write(lines);
  if (GetParam().log_has_the_focus) {
    ASSERT_TRUE(view.hasFocus());
  } else {
    view.clearFocus();
    ASSERT_FALSE(view.hasFocus());
  }
  // Selected before the signals are connected, so that this move is not counted with those the
  // news causes.
  view.select(7, 12);
  int caret_moves = 0;
  int selection_changes = 0;
  QObject::connect(&view, &log_view::caret_moved, [&](int caret) {
    ++caret_moves;
    // The signal must come after the caret has been moved, so that whoever hears it and asks the
    // view gets the same place.
    EXPECT_EQ(caret, view.caret());
  });
  QObject::connect(&view, &log_view::selection_changed, [&] { ++selection_changes; });
  // The 60 lines and their 59 line ends make 411 + 59 = 470 characters. The news is joined on by
  // one more line end, so its first letter is at 471, one past the old end.
  const int news_start = view.character_count() + 1;
  write({"You feel a draft.", "Bats nearby!"});
  if (GetParam().log_has_the_focus) {
    EXPECT_EQ(view.anchor(), 7);
    EXPECT_EQ(view.caret(), 12);
    EXPECT_EQ(caret_moves + selection_changes, 0);
  } else {
    EXPECT_EQ(view.anchor(), news_start);
    EXPECT_EQ(view.caret(), news_start);
    EXPECT_EQ(view.text(news_start, news_start + 17), "You feel a draft.");
    // Two lines came in one batch, so the caret moves once, to the first of them, and not once for
    // each line. Anchor and caret go together, which also ends the old selection from 7 to 12.
    EXPECT_EQ(caret_moves, 1);
    EXPECT_EQ(selection_changes, 1);
  }
  EXPECT_TRUE(newest_row_at_the_bottom(view)) << "the newest line comes into view either way";
}

INSTANTIATE_TEST_SUITE_P(log_view, log_view_news,
                         ::testing::Values(news_case{"with_the_focus_in_the_log", true},
                                           news_case{"with_the_focus_elsewhere", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A run of keys, pressed from the start of the log, and where they should leave the selection's
// two ends.
struct key_case {
  const char* what;
  QKeySequence keys;
  int anchor;  // where the selection starts, -1: at the caret
  int caret;
};

void PrintTo(const key_case& tried, std::ostream* out) {
  *out << tried.what << " (" << tried.keys.toString().toStdString() << ")";
}

class log_view_keys : public log_view_test, public ::testing::WithParamInterface<key_case> {};

// "Beware the pits: a draft warns of each one." starts at 0, "You feel a draft." at 44,
// "Bats nearby!" at 62, and the text ends at 74.
TEST_P(log_view_keys, move_the_caret_and_select_from_the_start_of_the_log) {
  write(three_lines);
  // Puts the caret at 0 whatever writing the lines did with it, so that the expected offsets count
  // from a known place.
  press_keys(QKeySequence(Qt::CTRL | Qt::Key_Home));
  press_keys(GetParam().keys);
  EXPECT_EQ(view.caret(), GetParam().caret);
  EXPECT_EQ(view.anchor(), GetParam().anchor < 0 ? GetParam().caret : GetParam().anchor);
  EXPECT_EQ(view.text(0, -1), three_lines.join('\n')) << "the keys must never change the log";
}

// Up and Down aim for the column they set out from. End goes to 43, and Down to a row of only 17
// characters stops at its end, 44 + 17 = 61. Left then goes to 60, column 16, and makes that the
// column to keep, so Up lands on 16 and not 43. Right goes from 61 over the line end to 62, column
// 0, so Up lands on 44. Page Up from 61 keeps column 17 and gives 17.
INSTANTIATE_TEST_SUITE_P(
    log_view, log_view_keys,
    ::testing::Values(
        key_case{"right", QKeySequence(Qt::Key_Right), -1, 1},
        key_case{"word_right", QKeySequence(Qt::CTRL | Qt::Key_Right), -1, 7},
        key_case{"end", QKeySequence(Qt::Key_End), -1, 43},
        key_case{"end_right_crosses_the_line_end", QKeySequence(Qt::Key_End, Qt::Key_Right), -1, 44},
        key_case{"down", QKeySequence(Qt::Key_Down), -1, 44},
        key_case{"down_keeps_the_column", QKeySequence(Qt::Key_End, Qt::Key_Down), -1, 61},
        key_case{"down_down_up", QKeySequence(Qt::Key_Down, Qt::Key_Down, Qt::Key_Up), -1, 44},
        key_case{"left_forgets_the_column_up_and_down_kept",
                 QKeySequence(Qt::Key_End, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up), -1, 16},
        key_case{"right_forgets_the_column_up_and_down_kept",
                 QKeySequence(Qt::Key_End, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up), -1, 44},
        key_case{"left_at_the_start_stays", QKeySequence(Qt::Key_Left), -1, 0},
        key_case{"up_at_the_top_stays", QKeySequence(Qt::Key_Up), -1, 0},
        key_case{"end_of_log", QKeySequence(Qt::CTRL | Qt::Key_End), -1, 74},
        key_case{"page_down_with_the_end_in_view_goes_to_the_last_row", QKeySequence(Qt::Key_PageDown), -1, 62},
        key_case{"page_up_at_the_top_goes_to_the_first_row",
                 QKeySequence(Qt::Key_Down, Qt::Key_End, Qt::Key_PageUp), -1, 17},
        key_case{"shift_right_selects", QKeySequence(Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right), 0, 2},
        key_case{"shift_down_selects_a_line", QKeySequence(Qt::SHIFT | Qt::Key_Down), 0, 44},
        key_case{"right_ends_a_selection_at_its_end", QKeySequence(Qt::SHIFT | Qt::Key_Down, QKeyCombination(Qt::Key_Right)), -1, 44},
        key_case{"left_ends_a_selection_at_its_start", QKeySequence(Qt::SHIFT | Qt::Key_Down, QKeyCombination(Qt::Key_Left)), -1, 0},
        key_case{"a_move_drops_the_selection", QKeySequence(Qt::SHIFT | Qt::Key_Down, QKeyCombination(Qt::Key_Down)), -1, 62},
        key_case{"select_all", QKeySequence(Qt::CTRL | Qt::Key_A), 0, 74},
        key_case{"typing_and_deleting_change_nothing",
                 QKeySequence(Qt::Key_X, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return), -1, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// The first Down enters the wrapped line, the next ones go through its rows, and one more leaves
// it: rows + 1 in all, which is why the loop includes `rows`. A Down that went by lines would
// reach the last line on the second press and fail the check on the text there.
TEST_F(log_view_test, up_and_down_go_row_by_row_through_a_wrapped_line_in_the_same_column) {
  write({"Above", QString("passage ").repeated(30), "Below"});
  const int rows = view.rows_of_line(1);
  ASSERT_GT(rows, 2);
  view.select(3, 3);
  std::vector<int> lefts;
  for (int row = 0; row <= rows; ++row) {
    press_keys(QKeySequence(Qt::Key_Down));
    lefts.push_back(view.character_rect(view.caret()).left());
  }
  EXPECT_EQ(view.text(view.caret(), view.caret() + 2), "ow") << "the last Down reaches \"Below\"";
  // With letters all of one width, the same column in different rows has the same left edge.
  for (int left : lefts) EXPECT_EQ(left, lefts.front());
}

// The offset where a row ends is also where the next row starts, and the caret is drawn there on
// the next row. So End must stop one character earlier, before the space, to stay on the row it
// was pressed in.
TEST_F(log_view_test, end_stops_on_a_wrapped_row_before_the_space_it_wraps_after) {
  write({QString("passage ").repeated(30)});
  QAccessibleTextInterface& text = *QAccessible::queryAccessibleInterface(&view)->textInterface();
  int row_start = -1;
  int row_end = -1;
  text.textAtOffset(3, QAccessible::LineBoundary, &row_start, &row_end);
  ASSERT_LT(row_end, view.character_count()) << "the line should wrap";
  ASSERT_EQ(view.text(row_end - 1, row_end), " ");
  view.select(row_start + 3, row_start + 3);
  press_keys(QKeySequence(Qt::Key_End));
  EXPECT_EQ(view.caret(), row_end - 1) << "the caret should stay on its row, before the space";
  // Shows that Home too takes the caret to belong to the row End left it on: the selection runs
  // back to that row's start, not to another's.
  press_keys(QKeySequence(Qt::SHIFT | Qt::Key_Home));
  EXPECT_EQ(view.selected_text(), view.text(row_start, row_end - 1));
}

// Letters zoomed larger or smaller while the player has scrolled up (the rows wrapping
// again at a new width are the test above's).
class log_view_new_letter_size : public log_view_test, public ::testing::WithParamInterface<int> {
 protected:
  // The line in the top row of the view, as the mouse finds it there.
  int line_at_the_top() {
    // Goes through the text interface's point lookup, which takes places on the screen, then finds
    // the first line whose end is not before the offset. The line end counts as part of its line,
    // so a point to the right of a short line still gives that line.
    QAccessibleTextInterface& text = *QAccessible::queryAccessibleInterface(&view)->textInterface();
    const int offset = text.offsetAtPoint(view.viewport()->mapToGlobal(QPoint(6, 6)));
    for (int index = 0; index < view.line_count(); ++index) {
      if (offset <= offset_of_line(index) + view.line(index).size()) return index;
    }
    return -1;
  }
};

TEST_P(log_view_new_letter_size, keeps_the_line_the_player_scrolled_to_at_the_top) {
  QStringList lines;
  for (int line = 0; line < 150; ++line) {
    // The numbers are padded to three digits, so the lines are equally long and wrap alike; the
    // line at the top is told by its index alone.
    lines << QString("Line %1: the passage winds on, and the gronax may be near.").arg(line, 3, 10, QChar('0'));
  }
  write(lines);
  view.verticalScrollBar()->setValue(60);
  const int top_line = line_at_the_top();
  ASSERT_GT(top_line, 0);
  // A new letter size changes how many rows there are, and with that the scroll bar's maximum, so
  // a change in it shows that the lines have been wrapped again before the top line is looked up.
  const int rows_before = view.verticalScrollBar()->maximum();
  view.setFont(fixed_pitch_font(GetParam()));
  ASSERT_TRUE(eventually([&] { return view.verticalScrollBar()->maximum() != rows_before; }))
      << "the lines should wrap to other rows";
  EXPECT_EQ(line_at_the_top(), top_line);
  EXPECT_NE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
}

INSTANTIATE_TEST_SUITE_P(log_view, log_view_new_letter_size, ::testing::Values(16, 8),
                         [](const auto& info) { return "to_" + std::to_string(info.param) + "_pixels"; });

TEST_F(log_view_test, clearing_the_log_brings_the_caret_and_anchor_back_to_its_start) {
  write(three_lines);
  // Neither end of the selection is at 0, so that both have to be brought back. A caret left at 20
  // would lie beyond the empty log.
  view.select(5, 20);
  view.clear();
  EXPECT_EQ(view.caret(), 0);
  EXPECT_EQ(view.anchor(), 0);
  write({"Let the Hunt begin..."});
  press_keys(QKeySequence(Qt::SHIFT | Qt::Key_Right));
  EXPECT_EQ(view.selected_text(), QString("L")) << "the caret should start the log afresh";
}

// Text put on the clipboard beforehand shows whether an empty selection leaves it alone. From 55
// to 66 the selection covers "draft.", the line end at 61 and "Bats" from 62, so the copy must
// have the line end in it.
TEST_F(log_view_test, ctrl_c_copies_the_selection_with_line_ends_between_the_lines) {
  write(three_lines);
  QApplication::clipboard()->setText("before");
  press_keys(QKeySequence(Qt::CTRL | Qt::Key_C));
  EXPECT_EQ(QApplication::clipboard()->text(), "before") << "nothing selected, nothing copied";
  view.select(55, 66);
  press_keys(QKeySequence(Qt::CTRL | Qt::Key_C));
  EXPECT_EQ(QApplication::clipboard()->text(), "draft.\nBats");
  press_keys(QKeySequence(Qt::CTRL | Qt::Key_A));
  press_keys(QKeySequence(Qt::CTRL | Qt::Key_C));
  EXPECT_EQ(QApplication::clipboard()->text(), three_lines.join('\n'));
}

TEST_F(log_view_test, the_mouse_places_the_caret_and_drags_shift_clicks_and_double_and_triple_clicks_select) {
  write(three_lines);
  // The press sets the anchor at 48, the f of "feel", and the drag takes the caret to 66, just
  // after "Bats", so the selection crosses a line end.
  mouse(QEvent::MouseButtonPress, point_at(48), Qt::LeftButton);
  mouse(QEvent::MouseMove, point_at(66), Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, point_at(66), Qt::NoButton);
  EXPECT_EQ(view.selected_text(), "feel a draft.\nBats");

  mouse(QEvent::MouseButtonPress, point_at(2), Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, point_at(2), Qt::NoButton);
  EXPECT_EQ(view.caret(), 2);
  EXPECT_EQ(view.anchor(), 2);
  // With Shift held the press moves only the caret: the anchor stays at 2 from the click before,
  // which gives the text from 2 to 10.
  mouse(QEvent::MouseButtonPress, point_at(10), Qt::LeftButton, Qt::ShiftModifier);
  mouse(QEvent::MouseButtonRelease, point_at(10), Qt::NoButton, Qt::ShiftModifier);
  EXPECT_EQ(view.selected_text(), "ware the");

  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, point_at(49));
  EXPECT_EQ(view.selected_text(), "feel");
  // One more click at the same point, straight after the double-click, makes it a triple one. It
  // selects the whole line with its line end, unlike the double-click, which stops at the word.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point_at(49));
  EXPECT_EQ(view.selected_text(), "You feel a draft.\n");
}

// A double-click lands on one half of a character, so nearer the edge before or after it:
// the word the character belongs to is selected, whichever half, never the blank or the
// punctuation beside it.
struct double_click_case {
  const char* what;
  // The character clicked, from its first UTF-16 unit to the next character's.
  int start;
  int end;
  bool right_half;
  const char* selected;
};

void PrintTo(const double_click_case& tried, std::ostream* out) { *out << tried.what; }

class log_view_double_click : public log_view_test, public ::testing::WithParamInterface<double_click_case> {};

// "Bats nearby! A bat " runs from 0 to 19, then the emoji (two UTF-16 units) and " here".
TEST_P(log_view_double_click, selects_the_word_of_the_character_clicked) {
  write({QString::fromUtf16(u"Bats nearby! A bat \U0001f987 here")});
  const double_click_case& tried = GetParam();
  const QRect row = view.character_rect(tried.start);
  // Two pixels in from the character's own edge. For the right half that edge is the left of the
  // next character, so for the emoji it is found from offset 21, not from 20, which is inside its
  // pair. There the nearest caret position is already past the character, yet its word must be the
  // one selected.
  const int x = tried.right_half ? view.character_rect(tried.end).left() - 2 : row.left() + 2;
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(x, row.center().y()));
  EXPECT_EQ(view.selected_text(), QString::fromUtf8(tried.selected));
}

INSTANTIATE_TEST_SUITE_P(
    log_view, log_view_double_click,
    ::testing::Values(double_click_case{"right_half_of_a_last_letter_before_a_space", 3, 4, true, "Bats"},
                      double_click_case{"left_half_of_a_first_letter_after_a_space", 5, 6, false, "nearby"},
                      double_click_case{"right_half_of_a_last_letter_before_punctuation", 10, 11, true, "nearby"},
                      double_click_case{"left_half_of_an_emoji_after_a_space", 19, 21, false, "\U0001f987"},
                      double_click_case{"right_half_of_an_emoji_before_a_space", 19, 21, true, "\U0001f987"}),
    [](const auto& info) { return std::string(info.param.what); });

// The mouse is moved below the view once and then stays still, so the further rows can only come
// from the view scrolling by itself while the button is held.
TEST_F(log_view_test, a_selection_dragged_below_the_log_scrolls_on_while_the_mouse_stays_there) {
  QStringList lines;
  for (int line = 1; line <= 200; ++line) lines << "Line " + QString::number(line);
  write(lines);
  QScrollBar& scroll_bar = *view.verticalScrollBar();
  scroll_bar.setValue(0);
  mouse(QEvent::MouseButtonPress, point_at(0), Qt::LeftButton);
  mouse(QEvent::MouseMove, QPoint(10, view.viewport()->height() + 5), Qt::LeftButton);
  const int scrolled_by_the_move = scroll_bar.value();
  EXPECT_TRUE(eventually([&] { return scroll_bar.value() >= scrolled_by_the_move + 3; }));
  mouse(QEvent::MouseButtonRelease, QPoint(10, view.viewport()->height() + 5), Qt::NoButton);
  // Read after the release, since rows may have gone by until then. Each of these short lines
  // takes one row, so the value is also the index of the line at the top, and the caret must be
  // further on than that line's start.
  const int stopped_at = scroll_bar.value();
  EXPECT_TRUE(view.selected_text().startsWith("Line 1\nLine 2\n"));
  EXPECT_EQ(view.anchor(), 0);
  EXPECT_GT(view.caret(), offset_of_line(stopped_at));
  QTest::qWait(200);  // time for a few more rows, had the release not stopped the scrolling
  EXPECT_EQ(scroll_bar.value(), stopped_at);
}

TEST_F(log_view_test, down_onto_the_partly_shown_bottom_row_scrolls_it_wholly_into_view) {
  QStringList lines;
  for (int line = 1; line <= 200; ++line) lines << "Line " + QString::number(line);
  write(lines);
  view.verticalScrollBar()->setValue(0);
  // A view twenty rows and a half high, the half row cut off at the bottom.
  const QRect first_row = view.character_rect(0);
  // With a top border of 4 and rows 13 high, for example, this gives 4 + 260 + 6 = 270: rows 0 to
  // 19 whole and row 20 cut after 6 pixels.
  const int viewport_height = first_row.top() + 20 * first_row.height() + first_row.height() / 2;
  // The difference between the view's height and its viewport's is the frame around it, which has
  // to be added for the viewport to get the wanted height.
  view.resize(view.width(), view.height() - view.viewport()->height() + viewport_height);
  ASSERT_TRUE(eventually([&] { return view.viewport()->height() == viewport_height; }));
  const int first_cut_off = 20;
  // The row must start inside the view and end below it. Were it wholly in or wholly out, Down
  // would be tested on another case.
  ASSERT_LT(view.character_rect(offset_of_line(first_cut_off)).top(), viewport_height);
  ASSERT_GT(view.character_rect(offset_of_line(first_cut_off)).bottom(), viewport_height);
  view.select(offset_of_line(first_cut_off - 1), offset_of_line(first_cut_off - 1));
  // Row 19 is wholly in sight, so putting the caret on it must not scroll; otherwise the 1
  // expected at the end would not be the doing of the Down key alone.
  ASSERT_EQ(view.verticalScrollBar()->value(), 0);
  press_keys(QKeySequence(Qt::Key_Down));
  ASSERT_EQ(view.caret(), offset_of_line(first_cut_off));
  EXPECT_TRUE(view.viewport()->rect().contains(view.character_rect(view.caret())))
      << "the caret's row is drawn at " << view.character_rect(view.caret()).top() << " in a view "
      << view.viewport()->height() << " high";
  EXPECT_EQ(view.verticalScrollBar()->value(), 1) << "a row is all it takes";
}

TEST_F(log_view_test, space_pages_down_and_shift_space_up_leaving_the_caret_where_it_was) {
  QStringList lines;
  for (int line = 1; line <= 200; ++line) lines << "Line " + QString::number(line);
  write(lines);
  QScrollBar& scroll_bar = *view.verticalScrollBar();
  view.select(5, 5);
  scroll_bar.setValue(0);
  // A page on: the row cut off at the bottom comes to the top.
  int first_cut_off = 0;
  while (view.character_rect(offset_of_line(first_cut_off)).bottom() < view.viewport()->height()) ++first_cut_off;
  press_keys(QKeySequence(Qt::Key_Space));
  // With one row to a line, the scroll bar's value is the index of the top line, so it can be
  // compared with the first line cut off.
  EXPECT_EQ(scroll_bar.value(), first_cut_off);
  press_keys(QKeySequence(Qt::SHIFT | Qt::Key_Space));
  EXPECT_EQ(scroll_bar.value(), 0);
  EXPECT_EQ(view.caret(), 5);
  EXPECT_EQ(view.text(0, -1), lines.join('\n'));
}

// A positive number of notches turns the wheel away from the user. One notch is 120 in Qt's units,
// so 3 notches make 360. No movement in pixels is given, as with a plain wheel and unlike a
// touchpad.
void turn_wheel(log_view& view, int notches, Qt::KeyboardModifiers modifiers) {
  const QPoint middle = view.viewport()->rect().center();
  QWheelEvent turned(middle, view.viewport()->mapToGlobal(middle), QPoint(),
                     QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, modifiers,
                     Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &turned);
}

TEST_F(log_view_test, ctrl_and_the_wheel_zoom_the_letters_and_wrap_the_lines_again_and_the_wheel_alone_scrolls) {
  QStringList lines(100, "The gronax sleeps in a cave not far from here, or so the old hunters say.");
  write(lines);
  ASSERT_EQ(view.rows_of_line(0), 1);
  QScrollBar& scroll_bar = *view.verticalScrollBar();
  // The size the font really has, which is found even when the font was not set in pixels.
  const int pixels = QFontInfo(view.font()).pixelSize();
  turn_wheel(view, 3, Qt::ControlModifier);
  EXPECT_EQ(QFontInfo(view.font()).pixelSize(), pixels + 3);
  EXPECT_GT(view.rows_of_line(0), 1) << "the larger letters should wrap the line";
  EXPECT_EQ(scroll_bar.value(), scroll_bar.maximum()) << "the newest line should stay in view";
  // Each notch is a pixel, counted from the size now reached: 3 up and 5 down leave the letters 2
  // smaller than at first.
  turn_wheel(view, -5, Qt::ControlModifier);
  EXPECT_EQ(QFontInfo(view.font()).pixelSize(), pixels - 2);
  EXPECT_EQ(view.text(0, -1), lines.join('\n'));

  const int at_the_end = scroll_bar.value();
  turn_wheel(view, 1, Qt::NoModifier);
  EXPECT_LT(scroll_bar.value(), at_the_end) << "the wheel turned away should scroll up";
}

// Opens the context menu over the log and, once it shows, reads its actions and triggers
// the one named `choice`.
QStringList context_menu_choosing(log_view& view, const QString& choice) {
  // The menu keeps the event from returning while it is open, so the timer is set first and fires
  // inside the menu's own event loop. It must close the menu, or the sending below would not
  // return. If no menu comes up, the list stays empty.
  QStringList seen;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      // The ampersand marks the letter to press for an action and is not part of its name.
      const QString name = action->text().remove('&');
      seen << name + (action->isEnabled() ? "" : " (disabled)");
      if (name == choice) action->trigger();
    }
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), view.viewport()->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(view.viewport(), &event);
  return seen;
}

// The menu is opened twice to see Copy in both states: disabled while nothing is selected, enabled
// once Select All, chosen from the first menu, has selected the text.
TEST_F(log_view_test, context_menu_copies_the_selection_and_selects_everything) {
  write(three_lines);
  EXPECT_EQ(context_menu_choosing(view, "Select All"), QStringList({"Copy (disabled)", "Select All"}));
  EXPECT_EQ(view.selected_text(), three_lines.join('\n'));
  QApplication::clipboard()->setText("before");
  EXPECT_EQ(context_menu_choosing(view, "Copy"), QStringList({"Copy", "Select All"}));
  EXPECT_EQ(QApplication::clipboard()->text(), three_lines.join('\n'));
}

// The window system sends the Menu key's event to the middle of the log; the menu comes up
// at the caret instead, and inside the log while the caret is scrolled out of sight, rather
// than off it on the screen.
TEST_F(log_view_test, the_menu_key_brings_the_menu_up_inside_the_log_when_the_caret_is_scrolled_away) {
  // Small and away from the screen's edges, so that the menu fits below the log's top.
  view.resize(300, 150);
  view.move(50, 100);
  QStringList lines;
  for (int line = 1; line <= 200; ++line) lines << "Line " + QString::number(line);
  write(lines);
  view.select(3, 3);
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
  // Stays empty if no menu comes up, so that case is told apart from a menu at the wrong place.
  std::optional<QPoint> menu_at;
  QTimer::singleShot(0, [&] {
    if (QWidget* menu = QApplication::activePopupWidget()) {
      menu_at = view.viewport()->mapFromGlobal(menu->pos());
      menu->close();
    }
  });
  const QPoint middle = view.rect().center();
  // Sent to the view itself and not to its viewport, with a point given in the view's own
  // coordinates; the point is one the menu should not use.
  QContextMenuEvent menu_key(QContextMenuEvent::Keyboard, middle, view.mapToGlobal(middle));
  QApplication::sendEvent(&view, &menu_key);
  ASSERT_TRUE(menu_at) << "no context menu came up";
  EXPECT_EQ(menu_at->x(), view.character_rect(3).left()) << "the caret's column";
  // The caret's row is far above the view. Its height down the screen is brought in to the nearest
  // edge, 0, while its column, which is in sight, stays as it is.
  EXPECT_EQ(menu_at->y(), 0) << "the log's top row";
}

TEST_F(log_view_test, draws_each_line_and_the_selection_where_the_characters_are) {
  write(three_lines);
  view.select(44, 47);  // "You"
  const QImage drawn = view.viewport()->grab().toImage();
  // The picture has the screen's pixels, which on a scaled screen are smaller than the
  // view's own.
  const qreal scale = drawn.devicePixelRatio();
  // Counts the pixels that match, in the view's own pixels. At a scale of 1.5, a rectangle from 10
  // to 16 covers 15 to 25 in the picture, and one starting at 17 begins at 26, so neighbours
  // neither overlap nor leave a gap. The count is divided by the square of the scale to be
  // comparable with a width times a height.
  const auto count_of = [&](QRect where, auto matches) {
    const QRect in_pixels(QPoint(qRound(where.left() * scale), qRound(where.top() * scale)),
                          QPoint(qRound((where.right() + 1) * scale) - 1, qRound((where.bottom() + 1) * scale) - 1));
    int found = 0;
    for (int y = in_pixels.top(); y <= in_pixels.bottom(); ++y) {
      for (int x = in_pixels.left(); x <= in_pixels.right(); ++x) found += matches(drawn.pixelColor(x, y));
    }
    return found / (scale * scale);
  };
  const QColor highlight = view.palette().color(QPalette::Highlight);
  const QColor base = view.palette().color(QPalette::Base);
  const auto highlighted = [&](QColor colour) { return colour == highlight; };
  const auto inked = [&](QColor colour) { return colour != base; };
  const QRect you = view.character_rect(44).united(view.character_rect(46));
  // More than half and not all of it, because the letters are drawn over the highlight and their
  // pixels have other colours.
  EXPECT_GT(count_of(you, highlighted), you.width() * you.height() / 2);
  EXPECT_GT(count_of(view.character_rect(0), inked), 0) << "the B of Beware";
  EXPECT_EQ(count_of(view.character_rect(6), inked), 0) << "the space after Beware";
  EXPECT_EQ(count_of(view.character_rect(48), highlighted), 0) << "the f of feel is not selected";
}

// What a screen reader reads of the log through its text interface, and hears from it as
// it changes.
class log_view_read_aloud : public log_view_test {
 protected:
  // Qt keeps and owns the interface it hands out for a widget, so callers use the reference and
  // never delete it.
  QAccessibleTextInterface& text_interface() {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    EXPECT_NE(accessible, nullptr);
    EXPECT_NE(accessible->textInterface(), nullptr);
    return *accessible->textInterface();
  }
};

// The caret is placed before the listener starts, so only later moves are heard: Right to 1, End
// to 43, Down to the shorter row's end at 61, Ctrl+End to 74, and the click to 48. Releasing the
// button moves nothing and must add nothing.
TEST_F(log_view_read_aloud, tells_a_listening_screen_reader_each_place_the_caret_moves_to) {
  write(three_lines);
  view.select(0, 0);
  screen_reader_listener reader;
  press_keys(QKeySequence(QKeyCombination(Qt::Key_Right), QKeyCombination(Qt::Key_End), QKeyCombination(Qt::Key_Down),
                          Qt::CTRL | Qt::Key_End));
  mouse(QEvent::MouseButtonPress, point_at(48), Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, point_at(48), Qt::NoButton);
  std::vector<int> heard;
  for (const auto& moved : reader.heard_from(view, QAccessible::TextCaretMoved)) heard.push_back(moved.position);
  EXPECT_EQ(heard, (std::vector<int>{1, 43, 61, 74, 48}));
}

// The first batch is a line of 17 characters and an empty one, so 18 characters with the line end
// between them. The second starts at 18 with the line end that joins it on, and both of its lines
// come in one event.
TEST_F(log_view_read_aloud, tells_a_listening_screen_reader_the_text_each_batch_of_lines_brings) {
  screen_reader_listener reader;
  view.append_line("You are in room 1");
  EXPECT_TRUE(reader.heard_from(view, QAccessible::TextInserted).empty()) << "nothing is shown yet";
  view.append_line("");
  view.show_new_lines();
  write({"Bats nearby!", "You feel a draft."});
  const auto inserted = reader.heard_from(view, QAccessible::TextInserted);
  ASSERT_EQ(inserted.size(), 2u);
  EXPECT_EQ(inserted[0].position, 0);
  EXPECT_EQ(inserted[0].text, "You are in room 1\n");
  // The line end before a batch comes with it, where the log already had lines.
  EXPECT_EQ(inserted[1].position, 18);
  EXPECT_EQ(inserted[1].text, "\nBats nearby!\nYou feel a draft.");
  EXPECT_EQ(view.text(0, -1), "You are in room 1\n\nBats nearby!\nYou feel a draft.");
}

TEST_F(log_view_read_aloud, reads_the_whole_text_and_follows_and_moves_the_caret_and_selection) {
  write(three_lines);
  QAccessibleTextInterface& text = text_interface();
  EXPECT_EQ(text.characterCount(), 74);
  EXPECT_EQ(text.text(0, text.characterCount()), three_lines.join('\n'));
  press_keys(QKeySequence(Qt::CTRL | Qt::Key_End));
  EXPECT_EQ(text.cursorPosition(), 74);

  // The first argument is the number of the selection, and the log has just the one, 0.
  text.setSelection(0, 44, 52);
  EXPECT_EQ(view.selected_text(), "You feel");
  EXPECT_EQ(text.selectionCount(), 1);
  // Placing the caret moves the anchor with it, so no selection is left.
  text.setCursorPosition(5);
  EXPECT_EQ(text.selectionCount(), 0);
  EXPECT_EQ(view.caret(), 5);
}

// However the player selects backwards, towards the start of the log, the caret ends up
// before the anchor; a screen reader is given the selection's ends in order all the same,
// start before end, as other text boxes give them, whether it asks or is told.
TEST_F(log_view_read_aloud, gives_the_ends_of_a_backwards_selection_in_order) {
  write(three_lines);
  // `from` is where anchor and caret start, and `select` the action that takes the caret back from
  // there.
  struct backwards {
    const char* how;
    int from;
    std::function<void()> select;
  };
  // Shift+Left three times goes from 52 to 49. Shift+Up from 70, column 8, goes to column 8 of the
  // line above, 44 + 8 = 52. The drag goes from 60 to 46 in two moves, so that the selection
  // changes while it already runs backwards.
  const std::vector<backwards> ways = {
      {"Shift+Left", 52, [&] { press_keys(QKeySequence(Qt::SHIFT | Qt::Key_Left, Qt::SHIFT | Qt::Key_Left,
                                                       Qt::SHIFT | Qt::Key_Left)); }},
      {"Shift+Up", 70, [&] { press_keys(QKeySequence(Qt::SHIFT | Qt::Key_Up)); }},
      {"a drag to the left", 60, [&] {
         mouse(QEvent::MouseButtonPress, point_at(60), Qt::LeftButton);
         mouse(QEvent::MouseMove, point_at(53), Qt::LeftButton);
         mouse(QEvent::MouseMove, point_at(46), Qt::LeftButton);
         mouse(QEvent::MouseButtonRelease, point_at(46), Qt::NoButton);
       }},
  };
  for (const backwards& way : ways) {
    SCOPED_TRACE(way.how);
    // Ends the selection the way before left, and does so before the listener starts, so its
    // changes are not among those heard.
    view.select(way.from, way.from);
    screen_reader_listener reader;
    way.select();
    ASSERT_EQ(view.anchor(), way.from);
    ASSERT_LT(view.caret(), view.anchor()) << "the selection should run backwards";
    int start = -1;
    int end = -1;
    text_interface().selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(view.caret(), view.anchor())) << "asked";
    const auto told = reader.heard_from(view, QAccessible::TextSelectionChanged);
    ASSERT_FALSE(told.empty()) << "no selection change was told";
    // Holds for the changes on the way as well as for the last one, and leaves no room for an
    // event with both ends in one place.
    for (const auto& selection : told) EXPECT_LT(selection.position, selection.end) << "told";
    EXPECT_EQ(std::pair(told.back().position, told.back().end), std::pair(view.caret(), view.anchor()))
        << "told last";
  }
}

TEST_F(log_view_read_aloud, tells_a_listening_screen_reader_the_text_clearing_removes) {
  write(three_lines);
  screen_reader_listener reader;
  view.clear();
  const auto removed = reader.heard_from(view, QAccessible::TextRemoved);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].position, 0);
  EXPECT_EQ(removed[0].text, three_lines.join('\n'));
  EXPECT_EQ(text_interface().characterCount(), 0);
  view.clear();
  // The listener still holds the event from the first clearing, so the count stays at 1 and does
  // not fall to 0.
  EXPECT_EQ(reader.heard_from(view, QAccessible::TextRemoved).size(), 1u) << "an empty log has nothing to remove";
}

struct boundary_case {
  const char* what;
  QAccessible::TextBoundaryType boundary;
  int offset;
  // The pieces expected before, at and after the offset; an empty one means that there is no text
  // on that side.
  QString before, at, after;
};

void PrintTo(const boundary_case& tried, std::ostream* out) {
  *out << tried.what << " at offset " << tried.offset;
}

class log_view_boundaries : public log_view_read_aloud,
                            public ::testing::WithParamInterface<boundary_case> {};

TEST_P(log_view_boundaries, give_the_piece_of_text_at_before_and_after_an_offset) {
  write(three_lines);
  QAccessibleTextInterface& text = text_interface();
  const boundary_case& expected = GetParam();
  // Filled in anew by each of the three calls. Reading the text between them must give the same
  // piece again, as a screen reader may use the offsets and not the string.
  int start = -1;
  int end = -1;
  EXPECT_EQ(text.textBeforeOffset(expected.offset, expected.boundary, &start, &end), expected.before);
  EXPECT_EQ(text.text(start, end), expected.before);
  EXPECT_EQ(text.textAtOffset(expected.offset, expected.boundary, &start, &end), expected.at);
  EXPECT_EQ(text.text(start, end), expected.at);
  EXPECT_EQ(text.textAfterOffset(expected.offset, expected.boundary, &start, &end), expected.after);
  EXPECT_EQ(text.text(start, end), expected.after);
}

// A line's piece includes its line end, except for the last, which has none. Offset 74 is past the
// last character but still in the last line. At 49, inside "feel" from 48 to 52, the pieces beside
// the word are the single spaces and not the words beyond them. For characters, the line end at 61
// counts as one.
INSTANTIATE_TEST_SUITE_P(
    log_view, log_view_boundaries,
    ::testing::Values(
        boundary_case{"line_in_the_middle", QAccessible::LineBoundary, 50,
                      "Beware the pits: a draft warns of each one.\n", "You feel a draft.\n", "Bats nearby!"},
        boundary_case{"line_at_the_start", QAccessible::LineBoundary, 0, "",
                      "Beware the pits: a draft warns of each one.\n", "You feel a draft.\n"},
        boundary_case{"line_at_the_end", QAccessible::LineBoundary, 74, "You feel a draft.\n", "Bats nearby!", ""},
        boundary_case{"paragraph", QAccessible::ParagraphBoundary, 63, "You feel a draft.\n", "Bats nearby!", ""},
        boundary_case{"word", QAccessible::WordBoundary, 49, " ", "feel", " "},
        boundary_case{"character", QAccessible::CharBoundary, 62, "\n", "B", "a"},
        boundary_case{"everything", QAccessible::NoBoundary, 10, "", three_lines.join('\n'), ""}),
    [](const auto& info) { return std::string(info.param.what); });

// The text interface and the view must give the same row. If the interface went by whole lines,
// the end would be the end of the text.
TEST_F(log_view_read_aloud, reads_a_wrapped_line_row_by_row_as_it_is_shown) {
  write({QString("passage ").repeated(30)});
  QAccessibleTextInterface& text = text_interface();
  int start = -1;
  int end = -1;
  text.textAtOffset(0, QAccessible::LineBoundary, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(std::pair(start, end), view.row_around(0));
  EXPECT_LT(end, view.character_count()) << "the first row should not hold the whole line";
}

TEST_F(log_view_read_aloud, finds_characters_on_the_screen_and_the_character_at_a_point) {
  write(three_lines);
  QAccessibleTextInterface& text = text_interface();
  // The first character of each line, one inside a line, and the last of the log at 73; 74 is the
  // place after it and no character.
  for (int offset : {0, 5, 44, 62, 73}) {
    const QRect on_screen = text.characterRect(offset);
    EXPECT_EQ(on_screen.topLeft(), view.viewport()->mapToGlobal(view.character_rect(offset).topLeft()));
    // Turns the rectangle back into an offset from a point just inside its left edge. The two must
    // agree, or a screen reader pointing at a character would read another.
    EXPECT_EQ(text.offsetAtPoint(on_screen.topLeft() + QPoint(1, on_screen.height() / 2)), offset);
  }
  EXPECT_EQ(text.offsetAtPoint(view.viewport()->mapToGlobal(QPoint(-5, -5))), -1);
}

TEST_F(log_view_test, never_leaves_the_caret_inside_an_emoji_in_a_line_no_font_here_fully_shapes) {
  // With Malayalam in the line, which no font here shapes, Qt's own text steps through an
  // emoji a unit at a time: the keys and the mouse must still step over it whole.
  const QString line = QString::fromUtf8("\u0d2e\u0d32\u0d2f\u0d3e\u0d33\u0d02 \U0001F987 bat");
  write({line});
  // Looks for the first half of the emoji's surrogate pair. It comes after six letters and a
  // space, so it is at 7, its second half at 8 and the next character at 9.
  const int emoji = static_cast<int>(line.indexOf(QChar(0xd83e)));
  ASSERT_GE(emoji, 0);
  // The one place neither end of the selection may be: between the two halves.
  const auto inside_the_emoji = [&] { return view.caret() == emoji + 1 || view.anchor() == emoji + 1; };
  view.select(0, 0);
  // One press for each UTF-16 unit, 13 in all, which is more than the line needs when the emoji
  // takes one step; the presses left over find the caret at the end.
  for (int step = 0; step < line.size(); ++step) {
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_FALSE(inside_the_emoji()) << "Right, step " << step;
  }
  // Goes back with Shift held, so this time the anchor stays behind and a selection grows over the
  // emoji. Stepping back is a case of its own: from 9 the caret must reach 7, not 8.
  for (int step = 0; step < line.size(); ++step) {
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_FALSE(inside_the_emoji()) << "Shift+Left, step " << step;
  }
  const QRect drawn = view.character_rect(emoji);
  // Clicks at each pixel across the emoji and two to either side, so that no spot, the middle
  // above all, puts the caret between the halves.
  for (int x = drawn.left() - 2; x <= drawn.right() + 2; ++x) {
    mouse(QEvent::MouseButtonPress, {x, drawn.center().y()}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {x, drawn.center().y()}, Qt::NoButton);
    EXPECT_FALSE(inside_the_emoji()) << "a click at x = " << x;
  }
}

}  // namespace
