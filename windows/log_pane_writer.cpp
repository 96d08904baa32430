// The log pane's writer: gathers the game's lines and writes them into the pane in batches.
#include "log_pane_writer.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "game_failure.h"

log_pane_writer::log_pane_writer(QPlainTextEdit& pane, std::size_t capacity)
    : pane_(pane), capacity_(capacity) {
  pane_.document()->setUndoRedoEnabled(false);
}

void log_pane_writer::append_line(const QString& line) {
  // The line and its line end.
  const auto needed = static_cast<std::size_t>(line.size()) + 1;
  if (needed > capacity_ - size_) throw game_failure("RichEdit line insertion error");
  // A paragraph separator rather than the pane's own append, which would drop an empty
  // first line by writing it into an empty log's one paragraph.
  if (size_ > 0) gathered_ += QChar::ParagraphSeparator;
  gathered_ += line;
  size_ += needed;
}

void log_pane_writer::clear() {
  gathered_.clear();
  pane_.clear();
  size_ = 0;
}

void log_pane_writer::flush() {
  // Nothing gathered, or only an empty first line, which the empty pane already shows.
  if (gathered_.isEmpty()) return;
  QTextCursor end_of_log(pane_.document());
  end_of_log.movePosition(QTextCursor::End);
  end_of_log.insertText(gathered_);
  gathered_.clear();
  // The newest line comes into view, whatever the player has scrolled to.
  QScrollBar* scroll_bar = pane_.verticalScrollBar();
  scroll_bar->setValue(scroll_bar->maximum());
}
