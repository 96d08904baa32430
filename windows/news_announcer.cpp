// Tells screen readers the lines the log has just shown, wherever the keyboard focus is.
#include "news_announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "log_view.h"

namespace {

// Screen readers pass over a text much longer than this (Orca over a thousand characters),
// and nobody wants the whole instructions read out after each press of Instructions.
constexpr qsizetype longest_spoken_instructions = 1000;
// More news than anyone would listen to at once: only its number of lines is told. The game
// writes nothing like it in a turn; and a window that never becomes active, or a player who
// stays away, does not make the news waiting for them grow for ever.
constexpr qsizetype most_news_heard_at_once = 10'000;

bool says_something(const QString& line) {
  return std::any_of(line.begin(), line.end(), [](QChar c) { return !c.isSpace(); });
}

// Gathers the lines that say something, each on a line of its own, until they come to more
// than the longest text wanted.
class spoken_text {
 public:
  explicit spoken_text(qsizetype longest) : longest_(longest) {}

  // Returns false once the text has become too long: there is no need to read on.
  bool add(const QString& line) {
    if (too_long()) return false;
    if (!says_something(line)) return true;
    size_ += (lines_.isEmpty() ? 0 : 1) + line.size();
    lines_ << line;
    return !too_long();
  }
  bool too_long() const { return size_ > longest_; }
  QString text() const { return lines_.join(u'\n'); }

 private:
  const qsizetype longest_;
  qsizetype size_ = 0;
  QStringList lines_;
};

QString with_line_count(const QString& what, int lines) {
  return lines == 1 ? what.arg(QStringLiteral("1 line")) : what.arg(QString::number(lines) + " lines");
}

bool player_is_here() { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

}  // namespace

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Before Qt had announcements of its own, the way to have a screen reader speak something
// the focus is not on: an object of the notification role, which Orca reads out (its name)
// each time it is shown. Orca starts with the word "notification" unless the notification
// is part of a status bar, as an application's passing messages are; so it is, in a status
// bar of its own. Neither shows on the screen, takes room in the window or has the focus.
namespace {

QAccessibleInterface* accessible_news(const QString&, QObject* object);

class news_bar : public QWidget {
 public:
  explicit news_bar(QWidget& window) : QWidget(&window) {
    // Before anything asks for the bar's accessible object, which is made only once.
    static const bool installed = (QAccessible::installFactory(accessible_news), true);
    (void)installed;
    setObjectName("news_bar");
    setAccessibleName("News");
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
  }
};

}  // namespace

class news_notice : public QWidget {
 public:
  explicit news_notice(QWidget& window) : QWidget(new news_bar(window)) {
    setObjectName("news_notice");
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
  }

  void show_anew(const QString& message) {
    hide();
    setAccessibleName(message);
    show();
  }
};

namespace {

QAccessibleInterface* accessible_news(const QString&, QObject* object) {
  if (auto* notice = dynamic_cast<news_notice*>(object)) {
    return new QAccessibleWidget(notice, QAccessible::Notification);
  }
  if (auto* bar = dynamic_cast<news_bar*>(object)) return new QAccessibleWidget(bar, QAccessible::StatusBar);
  return nullptr;
}

}  // namespace
#endif

news_announcer::news_announcer(log_view& log, std::function<std::size_t()> instruction_lines_printed)
    : QObject(&log),
      log_(log),
      instruction_lines_printed_(std::move(instruction_lines_printed)) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  notice_ = new news_notice(*log.window());
#endif
  connect(&log, &log_view::lines_shown, this, &news_announcer::take_news);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) announce_waiting_news();
  });
}

void news_announcer::take_news(int first_line, int count) {
  // The instructions are written first in their command, so any written since the last
  // news are at the start of this.
  const std::size_t printed = instruction_lines_printed_();
  const auto new_instructions = static_cast<int>(
      std::min<std::size_t>(static_cast<std::size_t>(count), printed - instruction_lines_announced_));
  instruction_lines_announced_ = printed;

  const QString message =
      news_message(count, new_instructions, [&](int index) { return log_.line(first_line + index); });
  if (message.isEmpty()) return;
  // Nothing waits while the player is here: it was told as they came back.
  if (player_is_here()) {
    announce(message);
  } else {
    keep_for_the_player(message, count);
  }
}

void news_announcer::keep_for_the_player(const QString& message, int lines) {
  lines_while_away_ += lines;
  if (too_much_while_away_) return;
  // The player hears it as one message, the news of each command on lines of its own: as
  // long as that, line ends between them and none after.
  waiting_size_ += (waiting_news_.isEmpty() ? 0 : 1) + message.size();
  waiting_news_ << message;
  if (waiting_size_ > most_news_heard_at_once) {
    too_much_while_away_ = true;
    waiting_news_.clear();
  }
}

void news_announcer::announce_waiting_news() {
  if (waiting_news_.isEmpty() && !too_much_while_away_) return;
  const QString message = too_much_while_away_
                              ? with_line_count(QStringLiteral("%1 came into the log."), lines_while_away_)
                              : waiting_news_.join(u'\n');
  waiting_news_.clear();
  waiting_size_ = 0;
  lines_while_away_ = 0;
  too_much_while_away_ = false;
  announce(message);
}

void news_announcer::announce(const QString& message) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // The news of a turn answers what the player just did, so it goes before whatever the
  // screen reader was still saying about it.
  QAccessibleAnnouncementEvent announcement(&log_, message);
  announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
  QAccessible::updateAccessibility(&announcement);
#else
  if (notice_) notice_->show_anew(message);
#endif
}

QString news_message(int count, int instruction_lines, const std::function<QString(int)>& line) {
  spoken_text instructions(longest_spoken_instructions);
  for (int index = 0; index < instruction_lines && instructions.add(line(index)); ++index) {
  }
  spoken_text news(most_news_heard_at_once);
  news.add(instructions.too_long()
               ? with_line_count(QStringLiteral("The instructions are in the log, %1."), instruction_lines)
               : instructions.text());
  for (int index = instruction_lines; index < count && news.add(line(index)); ++index) {
  }
  return news.too_long() ? with_line_count(QStringLiteral("%1 came into the log."), count) : news.text();
}
