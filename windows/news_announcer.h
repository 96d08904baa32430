// Tells screen readers the lines the log has just shown, wherever the keyboard focus is.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>

class log_view;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
class news_notice;
#endif

// Screen readers speak what is typed into a text box, but not lines that appear in a box
// the player is not in: a blind player would hear nothing of a turn until they went into
// the log and searched for its end. So each time the log shows new lines they are also
// announced, as one message, to whatever screen reader is listening, before any dialog
// that opens at once after them: Orca 43 speaks them first; Orca 48 speaks a window that
// opens ahead of anything that came with it, and so the news right after the dialog's
// first words.
//
// Only while the game is the application the player is in: news that comes while the
// player is elsewhere (or before the window has first come up) waits until they come back.
class news_announcer : public QObject {
  Q_OBJECT

 public:
  // Announces what `log` shows from now on; owned by the log. `instruction_lines_printed`
  // tells how many lines of instructions have been written into the log so far: they are
  // too long to be heard whole each time.
  news_announcer(log_view& log, std::function<std::size_t()> instruction_lines_printed);

 private:
  void take_news(int first_line, int count);
  void keep_for_the_player(const QString& message, int lines);
  void announce_waiting_news();
  void announce(const QString& message);

  log_view& log_;
  std::function<std::size_t()> instruction_lines_printed_;
  std::size_t instruction_lines_announced_ = 0;
  // What has been shown while the player was elsewhere, and how many lines came; beyond
  // what anyone would listen to, only the number of lines.
  QStringList waiting_news_;
  qsizetype waiting_size_ = 0;
  int lines_while_away_ = 0;
  bool too_much_while_away_ = false;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  // The object screen readers are shown the news in.
  QPointer<news_notice> notice_;
#endif
};

// What the player hears for `count` lines, read by `line` from 0 on, of which the first
// `instruction_lines` are the instructions: every line that says something, in order, each
// on a line of its own; but instructions too long to hear whole are only said to be in the
// log, with their number of lines, and more news than anyone would listen to is only told
// by its number of lines. Empty when nothing is to be said. Reads no more lines than it needs.
QString news_message(int count, int instruction_lines, const std::function<QString(int)>& line);
