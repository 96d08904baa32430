// Hears, with no display, what the windows tell a screen reader as they change.
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <vector>

// While one lives, Qt counts a screen reader as listening and hands this one every
// accessibility event, as Qt's own accessibility tests listen: the headless platform has
// no screen reader of its own to turn the events on. One at a time.
class screen_reader_listener {
 public:
  struct heard {
    QAccessible::Event type;
    QObject* object;
    // Where the caret moved to, where text came in or went out, or where the selection
    // starts.
    int position = -1;
    // Where the selection ends.
    int end = -1;
    // The text that came in or went out.
    QString text;
  };

  screen_reader_listener();
  ~screen_reader_listener();
  screen_reader_listener(const screen_reader_listener&) = delete;
  screen_reader_listener& operator=(const screen_reader_listener&) = delete;

  // What `object` told, oldest first, of the given kind.
  std::vector<heard> heard_from(const QObject& object, QAccessible::Event type) const;
  // The messages announced to be spoken wherever the focus is, oldest first: an
  // announcement where Qt has them, else a notification shown.
  const QStringList& announcements() const { return announcements_; }
  void forget() {
    heard_.clear();
    announcements_.clear();
  }

 private:
  static void hear(QAccessibleEvent* event);

  std::vector<heard> heard_;
  QStringList announcements_;
  QAccessible::UpdateHandler earlier_handler_;
  static inline screen_reader_listener* listening_ = nullptr;
};
