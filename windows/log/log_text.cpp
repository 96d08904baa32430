// The log's text: its lines, where each starts, and how many of them are shown.
#include "log_text.h"

#include <algorithm>

// Text gathers in one string, each line's start recorded before its characters go in, and a count
// of shown lines parts what readers see from what still waits.
void log_text::append_line(QStringView line) {
  line_starts_.push_back(static_cast<int>(text_.size()));
  text_ += line;
  text_ += u'\n';
}

log_text::line_range log_text::show_added_lines() {
  const line_range shown{shown_lines_, static_cast<int>(line_starts_.size()) - shown_lines_};
  shown_lines_ = static_cast<int>(line_starts_.size());
  return shown;
}

void log_text::clear() {
  text_ = QString();
  line_starts_.clear();
  line_starts_.shrink_to_fit();
  shown_lines_ = 0;
}

// The view points into text_, so it must not be kept across append_line or clear.
QStringView log_text::line(int index) const {
  return QStringView(text_).mid(line_start(index), line_length(index));
}

int log_text::line_end(int index) const {
  const auto next = static_cast<std::size_t>(index) + 1;
  // With "ab" and "c" held, the starts are 0 and 3 and the size 5, so the ends are 2 and 4.
  return (next < line_starts_.size() ? line_starts_[next] : static_cast<int>(text_.size())) - 1;
}

int log_text::line_of_offset(int offset) const {
  const auto shown_end = line_starts_.begin() + shown_lines_;
  const auto after = std::upper_bound(line_starts_.begin(), shown_end, offset);
  // The line before the first start past the offset; with none shown, the max gives 0.
  return std::max(0, static_cast<int>(after - line_starts_.begin()) - 1);
}

QString log_text::text(int start, int end) const {
  const int count = character_count();
  start = std::clamp(start, 0, count);
  // Bounded below by the clamped start, so an earlier end gives empty text.
  end = end < 0 ? count : std::clamp(end, start, count);
  return text_.mid(start, end - start);
}

int log_text::step_out_of_surrogate_pair(int offset, int direction) const {
  const bool splits_a_pair = offset > 0 && offset < text_.size() && text_[offset - 1].isHighSurrogate() &&
                             text_[offset].isLowSurrogate();
  return splits_a_pair ? offset + (direction < 0 ? -1 : 1) : offset;
}
