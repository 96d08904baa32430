// The log pane's writer: keeps the log within its capacity and shows its lines in batches.
#pragma once

#include <QString>
#include <cstddef>

class log_view;

// The lines a command writes reach the pane at once, and are shown together when the
// main window flushes them: whenever the player could look at the log, and when the
// command returns. The capacity covers every line written, shown or not, so the line that
// no longer fits fails as it comes.
class log_pane_writer {
 public:
  log_pane_writer(log_view& pane, std::size_t capacity);

  // Adds one line, out of sight until the next flush. Fails with "RichEdit line
  // insertion error", adding nothing, once the line and its line end no longer fit in
  // the capacity.
  void append_line(const QString& line);
  // Empties the log, the lines not yet shown with it.
  void clear();
  // Shows the lines added since the last flush and brings the newest into view.
  void flush();

 private:
  log_view& pane_;
  const std::size_t capacity_;
};
