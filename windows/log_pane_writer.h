// The log pane's writer: keeps the log within its capacity, and shows the lines written
// whenever the player could look at the log.
#pragma once

#include <QObject>
#include <QString>
#include <cstddef>

class log_view;

// The lines a command writes wait out of sight and come into the log together at a news
// point: just before any other window of the program is shown (a message box, a dialog,
// the map, the error report, or whatever window comes later), as soon as the log's own
// window has been shown, and when the command returns. Other windows reach the news point
// on their own, through an event filter on the application, so no window can come up over
// lines it should show. The log's own window calls show_news right after showing itself,
// before anything is drawn: its first frame holds the lines, and the letters are measured
// while the window manager puts the window on the screen rather than before.
//
// The capacity covers every line written, shown or not, so the line that no longer fits
// fails as it comes.
class log_pane_writer : public QObject {
 public:
  log_pane_writer(log_view& pane, std::size_t capacity);

  // Adds one line, out of sight until the next news point. Once a line and its line end no
  // longer fit in the capacity, fails with "RichEdit line insertion error", adding
  // nothing; so does every line after it, until the log is cleared.
  void append_line(const QString& line);
  // Empties the log, the lines not yet shown with it.
  void clear();
  // A news point: shows the lines written since the last one and brings the newest into
  // view. The main window calls it when it has been shown and when a command returns.
  void show_news();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  log_view& pane_;
  const std::size_t capacity_;
  bool full_ = false;
};
