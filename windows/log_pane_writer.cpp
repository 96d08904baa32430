// The log pane's writer: keeps the log within its capacity and shows its lines in batches.
#include "log_pane_writer.h"

#include "game_failure.h"
#include "log_view.h"

log_pane_writer::log_pane_writer(log_view& pane, std::size_t capacity)
    : pane_(pane), capacity_(capacity) {}

void log_pane_writer::append_line(const QString& line) {
  // The line and its line end, against what the log holds, shown or not.
  const auto needed = static_cast<std::size_t>(line.size()) + 1;
  const auto held = static_cast<std::size_t>(pane_.document().size());
  if (needed > capacity_ - held) throw game_failure("RichEdit line insertion error");
  pane_.append_line(line);
}

void log_pane_writer::clear() { pane_.clear(); }

void log_pane_writer::flush() { pane_.show_new_lines(); }
