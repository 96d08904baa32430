// The log's text: its lines, where each starts, and how many of them are shown.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// The log only ever grows at its end, so it keeps its text in one string with the start of
// each line beside it: adding a line costs the same however many lines the log holds. Lines
// come in out of sight and are shown in batches, so a command's lines appear together.
//
// A line holds no line end: the game splits its text into lines before they come here.
// Offsets count UTF-16 units from the start of the shown text, each line end counting as
// one, as a screen reader counts them.
class log_text {
 public:
  // The lines a batch brought into view: their indices run from `first` for `count`.
  struct line_range {
    int first = 0;
    int count = 0;
  };

  // Adds a line at the end, out of sight until show_added_lines.
  void append_line(QStringView line);
  // Shows the lines added since the last call.
  line_range show_added_lines();
  // Empties the log, the lines not yet shown with it.
  void clear();

  // How many characters the log holds, the lines not yet shown and each line's end
  // included: more than character_count(), the length of the shown text.
  qsizetype held_characters() const { return text_.size(); }
  bool has_unshown_lines() const { return line_count() < static_cast<int>(line_starts_.size()); }

  // The shown lines.
  int line_count() const { return shown_lines_; }
  QStringView line(int index) const;
  int line_start(int index) const { return line_starts_[static_cast<std::size_t>(index)]; }
  // Where the line's end is, just past its last character.
  int line_end(int index) const;
  int line_length(int index) const { return line_end(index) - line_start(index); }
  // The shown line holding the offset; a line end belongs to the line it ends.
  int line_of_offset(int offset) const;

  // The shown text: the lines joined by line ends, with none after the last.
  int character_count() const { return shown_lines_ == 0 ? 0 : line_end(shown_lines_ - 1); }
  // The shown text from `start` to `end`, both clamped to it; a negative end is its end.
  QString text(int start, int end) const;
  // The offset, or where a step the way `direction` points (+1 or -1) takes it when it
  // falls between the halves of a surrogate pair: the caret never splits an emoji, even
  // where the text's shaping steps through one a unit at a time.
  int step_out_of_surrogate_pair(int offset, int direction) const;

 private:
  // Every line, shown or not, each followed by a line end.
  QString text_;
  std::vector<int> line_starts_;
  int shown_lines_ = 0;
};
