// The log pane's writer: gathers the game's lines and writes them into the pane in batches.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <cstddef>

// Writing each line into the pane with a scroll of its own costs far more than the text
// itself, so the lines a command writes are gathered here and written together when the
// main window flushes them: whenever the player could look at the log, and when the
// command returns. The size count covers written and gathered lines alike, so the line
// that no longer fits fails as it comes.
class log_pane_writer {
 public:
  // The pane keeps no undo history: the player cannot change the log.
  log_pane_writer(QPlainTextEdit& pane, std::size_t capacity);

  // Gathers one line. Fails with "RichEdit line insertion error", gathering nothing,
  // once the line and its line end no longer fit in the capacity.
  void append_line(const QString& line);
  // Empties the log, the gathered lines with it.
  void clear();
  // Writes the gathered lines into the pane and brings the newest line into view.
  void flush();

 private:
  QPlainTextEdit& pane_;
  const std::size_t capacity_;
  // Characters in the log, written or gathered, each line end counting as one.
  std::size_t size_ = 0;
  // The gathered lines, each but the log's very first opening a paragraph of its own.
  QString gathered_;
};
