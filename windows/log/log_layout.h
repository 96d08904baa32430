// The log's lines wrapped to the pane's width in its font, each laid out only when needed.
#pragma once

#include <QFont>
#include <QTextLayout>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "log_row_table.h"

class log_text;

// A change of width or font must not lay out every line again: a long log would freeze the
// window for seconds. So, as a text box does, the layout counts a line's rows only when the
// line is needed (drawn, or asked about) and estimates the rest from their length; an
// estimate is put right, and the rows below it move, as soon as its line is laid out. Short
// lines of plain characters need no laying out: they surely fit in one row.
//
// Each row is as tall as the letters in it need, whole pixels, as a text box stacks its rows:
// mostly the font's own row height, more where a stand-in font with taller letters draws
// some of them. Each row of a line is drawn right below the one before it, from the left
// edge of the wrap width.
class log_layout {
 public:
  // A row of the log, as its line and the row within that line.
  struct row_place {
    int line = 0;
    int row = 0;
    friend bool operator==(const row_place&, const row_place&) = default;
  };

  explicit log_layout(const log_text& text);

  // Told whenever laying out a line finds it takes other rows than were estimated for it, so
  // that whatever places things by row can follow.
  void on_recount(std::function<void()> recounted) { recounted_ = std::move(recounted); }

  // A new font wraps every line again. It is measured only once something needs its
  // measures, so that a pane made before its window shows loads no font until then.
  void set_font(const QFont& font);
  const QFont& font() const { return font_; }
  // The height of a row of the font's own letters.
  int plain_row_height() const { return measures().plain_row_height; }
  // Returns whether the lines wrap again: the width has changed.
  bool set_wrap_width(qreal width);
  qreal wrap_width() const { return wrap_width_; }

  // Takes in the text's newly shown lines, the last `count` of them.
  void add_shown_lines(int count);
  void clear();

  // The rows of all shown lines, counted or estimated, and their height.
  int rows() const { return table_.rows(); }
  int height() const { return table_.height(); }
  int first_row_of_line(int index) const { return table_.first_row(index); }
  // The line holding the row; rows past the last are the last line's. Needs a line.
  int line_of_row(int row) const { return table_.line_at_row(row); }
  // The rows the line takes, and their height, laying it out first if they are only
  // estimated.
  int rows_of_line(int index) const;
  int height_of_line(int index) const;

  // The line laid out in its rows. It stays valid until the layout changes width or font,
  // or many other lines have been laid out since.
  const QTextLayout& layout_of(int index) const;
  // Lets go of every laid out line but those from `first` to `last` and `kept`.
  void keep_layouts(int first, int last, int kept) const;

  // How far into its row the offset in the shown text is drawn; 0 in an empty log.
  qreal x_of(int offset) const;
  // The row holding the offset (which must be in the shown text).
  row_place place_of(int offset) const;
  // The place of the row numbered `row` among all rows as they are counted now.
  row_place place_of_row(int row) const;
  int row_of(row_place place) const { return first_row_of_line(place.line) + place.row; }
  // How far down the log the row starts, by the heights of the rows above it as counted or
  // estimated now, and how tall it is; the row's line is laid out if it wraps.
  int top_of(row_place place) const;
  int height_of(row_place place) const;
  // The row `rows` rows further down (up, when negative), as laid out, stopping at the first
  // and last rows; every line it passes is laid out. Sets `rows_moved`, if given, to how
  // many rows it went, up counting negative.
  row_place moved_by(row_place from, int rows, int* rows_moved = nullptr) const;
  // The last row of the log. Needs a line.
  row_place last_place() const;

 private:
  struct font_measures {
    int plain_row_height = 1;
    qreal widest_character = 1;
    qreal average_character = 1;
  };
  const font_measures& measures() const;
  // Lines of printable ASCII no longer than this many characters take one row without
  // being laid out.
  int one_row_characters() const;
  // The rows and height the line takes, and whether they are counted or only estimated.
  log_row_table::line_size first_guess(int index) const;
  void lay_out(QTextLayout& layout) const;
  void wrap_again();
  // Puts the rows and height of the line, as laid out in `layout`, in the table as counted,
  // and tells whatever places things by row if they differ from the estimate.
  void record_counted_rows(int index, const QTextLayout& layout) const;

  const log_text& text_;
  QFont font_;
  // The font's measures, once taken.
  mutable std::optional<font_measures> measures_;
  qreal wrap_width_ = 1;

  mutable log_row_table table_;
  struct laid_out_line {
    std::unique_ptr<QTextLayout> layout;
    std::uint64_t last_used = 0;
  };
  mutable std::unordered_map<int, laid_out_line> layouts_;
  mutable std::uint64_t layout_uses_ = 0;
  std::function<void()> recounted_;
};
