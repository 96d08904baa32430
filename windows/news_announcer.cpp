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

QString spoken_lines(const QStringList& lines) {
  QStringList said;
  for (const QString& line : lines) {
    if (!line.trimmed().isEmpty()) said << line;
  }
  return said.join(u'\n');
}

QString instructions_are_in_the_log(qsizetype lines) {
  return lines == 1 ? QStringLiteral("The instructions are in the log, 1 line.")
                    : QStringLiteral("The instructions are in the log, %1 lines.").arg(lines);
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

  QStringList lines;
  for (int index = first_line; index < first_line + count; ++index) lines << log_.line(index);
  const QString message = news_message(lines, new_instructions);
  if (message.isEmpty()) return;
  waiting_news_ << message;
  if (player_is_here()) announce_waiting_news();
}

void news_announcer::announce_waiting_news() {
  if (waiting_news_.isEmpty()) return;
  const QString message = waiting_news_.join(u'\n');
  waiting_news_.clear();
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

QString news_message(const QStringList& lines, int instruction_lines) {
  const QStringList instructions = lines.mid(0, instruction_lines);
  QString instructions_said = spoken_lines(instructions);
  if (instructions_said.size() > longest_spoken_instructions) {
    instructions_said = instructions_are_in_the_log(instructions.size());
  }
  return spoken_lines({instructions_said, spoken_lines(lines.mid(instruction_lines))});
}
