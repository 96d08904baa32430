// The layout counts a line's rows only when the line is needed: whatever it has counted by
// then, in whatever order, after changes of width and font, agrees with every line laid out
// at once, and walking by rows passes each row once.
#include <gtest/gtest.h>

#include <QTextLayout>
#include <algorithm>
#include <random>
#include <vector>

#include "form_look.h"
#include "log_layout.h"
#include "log_text.h"

namespace {

// The rows a line takes wrapped at word boundaries, or anywhere in a word too long for a
// row, as the log pane wraps them.
int wrapped_rows(const QString& line, const QFont& font, qreal width) {
  QTextLayout layout(line, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) row.setLineWidth(width);
  layout.endLayout();
  return std::max(1, layout.lineCount());
}

// Lines of every kind, short and long, around the width where they start to wrap, `rounds`
// times over.
QStringList lines_of_every_kind(int rounds = 1) {
  QStringList lines;
  for (int length = 40; length <= 130; length += 3) lines << QString(length, 'x');
  for (int words = 3; words <= 30; words += 2) lines << QString("passage ").repeated(words);
  lines << QString("é").repeated(75) << QString("洞").repeated(50)
        << QString::fromUtf16(u"🦇 bats ").repeated(20) << "\ttab\tstops\t" + QString(60, 'y')
        << QString(300, '#') << "" << " " << QString::fromUtf16(u"غار الغرناق ").repeated(12);
  QStringList repeated;
  for (int round = 0; round < rounds; ++round) repeated += lines;
  return repeated;
}

class log_layout_test : public ::testing::Test {
 protected:
  void SetUp() override {
    layout.set_font(fixed_pitch_font(small_font_pixels));
    layout.set_wrap_width(500);
  }

  void show(const QStringList& lines) {
    for (const QString& line : lines) text.append_line(line);
    layout.add_shown_lines(text.show_added_lines().count);
  }

  // The rows of every line laid out at once, at the layout's present font and width.
  std::vector<int> every_line_laid_out() const {
    std::vector<int> rows;
    for (int index = 0; index < text.line_count(); ++index) {
      rows.push_back(wrapped_rows(text.line(index).toString(), layout.font(), layout.wrap_width()));
    }
    return rows;
  }

  // Whether the layout, asked about the lines in `order`, counts each as laid out at
  // once, and then starts each where those counts put it.
  ::testing::AssertionResult counts_as_laid_out_at_once(const std::vector<int>& order) const {
    const std::vector<int> expected = every_line_laid_out();
    for (int index : order) {
      if (layout.rows_of_line(index) != expected[index]) {
        return ::testing::AssertionFailure() << "line " << index << " takes " << expected[index]
                                             << " rows, not " << layout.rows_of_line(index);
      }
    }
    int row = 0;
    for (int index = 0; index < text.line_count(); ++index) {
      if (layout.first_row_of_line(index) != row) {
        return ::testing::AssertionFailure() << "line " << index << " starts at row "
                                             << layout.first_row_of_line(index) << ", not " << row;
      }
      if (layout.line_of_row(row + expected[index] - 1) != index) {
        return ::testing::AssertionFailure() << "the last row of line " << index << " is not found in it";
      }
      row += expected[index];
    }
    if (layout.rows() != row) return ::testing::AssertionFailure() << layout.rows() << " rows, not " << row;
    return ::testing::AssertionSuccess();
  }

  std::vector<int> shuffled_lines(unsigned seed) const {
    std::vector<int> order(static_cast<std::size_t>(text.line_count()));
    for (std::size_t index = 0; index < order.size(); ++index) order[index] = static_cast<int>(index);
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    return order;
  }

  log_text text;
  log_layout layout{text};
};

TEST_F(log_layout_test, rows_counted_in_any_order_agree_with_every_line_laid_out_at_once) {
  show(lines_of_every_kind(4));
  EXPECT_TRUE(counts_as_laid_out_at_once(shuffled_lines(1)));
}

TEST_F(log_layout_test, a_change_of_width_counts_the_rows_again_in_any_order) {
  show(lines_of_every_kind(4));
  // Some lines counted at the first width, so stale counts would show.
  std::vector<int> order = shuffled_lines(2);
  for (std::size_t index = 0; index < order.size() / 2; ++index) layout.rows_of_line(order[index]);
  for (const qreal width : {300.0, 731.5, 120.0}) {
    SCOPED_TRACE(width);
    EXPECT_TRUE(layout.set_wrap_width(width));
    EXPECT_TRUE(counts_as_laid_out_at_once(shuffled_lines(static_cast<unsigned>(width))));
  }
  EXPECT_FALSE(layout.set_wrap_width(120.0)) << "the same width wraps nothing again";
}

TEST_F(log_layout_test, a_new_font_counts_the_rows_again) {
  show(lines_of_every_kind(2));
  EXPECT_TRUE(counts_as_laid_out_at_once(shuffled_lines(3)));
  layout.set_font(fixed_pitch_font(2 * small_font_pixels));
  EXPECT_TRUE(counts_as_laid_out_at_once(shuffled_lines(4)));
  EXPECT_GE(layout.row_height(), 2 * small_font_pixels);
}

TEST_F(log_layout_test, lines_shown_after_a_change_of_width_are_counted_at_the_new_width) {
  show(lines_of_every_kind());
  layout.set_wrap_width(260);
  show(lines_of_every_kind());
  EXPECT_TRUE(counts_as_laid_out_at_once(shuffled_lines(5)));
}

TEST_F(log_layout_test, every_change_of_the_rows_found_by_laying_out_is_told) {
  show(lines_of_every_kind(3));
  layout.set_wrap_width(333);
  int rows_when_told = layout.rows();
  layout.on_recount([&] { rows_when_told = layout.rows(); });
  for (int index : shuffled_lines(6)) {
    layout.rows_of_line(index);
    ASSERT_EQ(rows_when_told, layout.rows()) << "after counting line " << index;
  }
  layout.set_wrap_width(444);
  rows_when_told = layout.rows();
  for (int index : shuffled_lines(7)) {
    layout.layout_of(index);
    ASSERT_EQ(rows_when_told, layout.rows()) << "after laying out line " << index;
  }
}

TEST_F(log_layout_test, walking_by_rows_from_anywhere_passes_each_row_once_and_stops_at_the_ends) {
  show(lines_of_every_kind(3));
  const qreal widths[] = {410, 290};
  std::vector<log_layout::row_place> every_row[2];
  for (int width = 0; width < 2; ++width) {
    for (int index = 0; index < text.line_count(); ++index) {
      const int rows = wrapped_rows(text.line(index).toString(), layout.font(), widths[width]);
      for (int row = 0; row < rows; ++row) every_row[width].push_back({index, row});
    }
  }
  std::mt19937 random(8);
  for (int walk = 0; walk < 60; ++walk) {
    // Every walk starts on freshly estimated rows.
    layout.set_wrap_width(widths[walk % 2]);
    const std::vector<log_layout::row_place>& rows = every_row[walk % 2];
    const int last = static_cast<int>(rows.size()) - 1;
    const int from = std::uniform_int_distribution<int>(0, last)(random);
    const int by = std::uniform_int_distribution<int>(-150, 150)(random);
    const int to = std::clamp(from + by, 0, last);
    int moved = 0;
    SCOPED_TRACE(testing::Message() << "from row " << from << " by " << by);
    EXPECT_EQ(layout.moved_by(rows[from], by, &moved), rows[to]);
    EXPECT_EQ(moved, to - from);
    EXPECT_EQ(layout.last_place(), rows[last]);
  }
}

TEST_F(log_layout_test, finds_the_row_of_an_offset_and_the_place_of_a_row) {
  show({"Bats nearby!", QString("passage ").repeated(40), "I smell a gronax!"});
  layout.set_wrap_width(300);
  const int long_line_start = text.line_start(1);
  const int rows = layout.rows_of_line(1);
  ASSERT_GT(rows, 2);
  const QTextLine second_row = layout.layout_of(1).lineAt(1);
  const log_layout::row_place second{1, 1};
  EXPECT_EQ(layout.place_of(long_line_start + second_row.textStart()), second);
  EXPECT_EQ(layout.place_of(text.line_start(2) + 3), (log_layout::row_place{2, 0}));
  EXPECT_EQ(layout.place_of_row(layout.row_of(second)), second);
  EXPECT_EQ(layout.place_of_row(layout.rows() + 10), (log_layout::row_place{2, 0}));
}

}  // namespace
