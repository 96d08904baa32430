// The log pane's writer: keeps the log within its capacity, and shows the lines written
// whenever the player could look at the log.
#include "log_pane_writer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "game_failure.h"
#include "log_capacity.h"
#include "log_view.h"

log_pane_writer::log_pane_writer(log_view& pane, std::size_t capacity)
    : pane_(pane), capacity_(capacity) {
  QCoreApplication::instance()->installEventFilter(this);
}

void log_pane_writer::append_line(const QString& line) {
  // The line and its line end, against what the log holds, shown or not.
  const auto held = static_cast<std::size_t>(pane_.document().held_characters());
  if (full_ || !line_fits(static_cast<std::size_t>(line.size()), held, capacity_)) {
    full_ = true;
    throw game_failure(log_full_failure);
  }
  pane_.append_line(line);
}

void log_pane_writer::clear() {
  pane_.clear();
  full_ = false;
}

void log_pane_writer::show_news() { pane_.show_new_lines(); }

bool log_pane_writer::eventFilter(QObject* watched, QEvent* event) {
  // A window is sent its show event before it appears on the screen. The log's own window
  // shows the news itself, once it is on its way there (see show_news).
  if (event->type() == QEvent::Show && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow() && watched != pane_.window()) {
    show_news();
  }
  return false;
}
