// Hears, with no display, what the windows tell a screen reader as they change.
#include "screen_reader_listener.h"

#include <gtest/gtest.h>

// Qt's platform layer: the one switch that tells Qt a screen reader is listening.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// A failed ASSERT_NE returns from this function alone, which is why the function returns void. The
// constructor or destructor that called it carries on, with the failure already recorded.
void set_screen_reader_listening(bool listening) {
  QPlatformAccessibility* accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility();
  ASSERT_NE(accessibility, nullptr) << "this platform cannot tell anything to a screen reader";
  accessibility->setActive(listening);
}

}  // namespace

// Installing a handler returns the one it replaces, which is kept so that the destructor can put
// it back. Events are switched on last, because hear() reaches the listener through listening_
// without checking it for null.
screen_reader_listener::screen_reader_listener()
    : earlier_handler_(QAccessible::installUpdateHandler(&screen_reader_listener::hear)) {
  EXPECT_EQ(listening_, nullptr) << "another listener is still listening";
  listening_ = this;
  set_screen_reader_listening(true);
}

// Goes backwards through the constructor's steps: events stop, the earlier handler returns, and
// only then is listening_ cleared, so hear() is no longer installed once there is no listener to
// write to.
screen_reader_listener::~screen_reader_listener() {
  set_screen_reader_listening(false);
  QAccessible::installUpdateHandler(earlier_handler_);
  listening_ = nullptr;
}

// Objects are matched by address alone and never looked into. The result holds copies, so it stays
// usable after forget().
std::vector<screen_reader_listener::heard> screen_reader_listener::heard_from(const QObject& object,
                                                                              QAccessible::Event type) const {
  std::vector<heard> found;
  for (const heard& event : heard_) {
    if (event.object == &object && event.type == type) found.push_back(event);
  }
  return found;
}

void screen_reader_listener::hear(QAccessibleEvent* event) {
  // An event that carries no position keeps -1 for both position and end. A caret move fills in
  // only position, a selection change fills in both.
  heard told{event->type(), event->object(), -1, -1, {}};
  switch (event->type()) {
    case QAccessible::TextCaretMoved:
      told.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
      break;
    case QAccessible::TextSelectionChanged: {
      const auto* selected = static_cast<QAccessibleTextSelectionEvent*>(event);
      told.position = selected->selectionStart();
      told.end = selected->selectionEnd();
      break;
    }
    case QAccessible::TextInserted: {
      const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
      told.position = inserted->changePosition();
      told.text = inserted->textInserted();
      break;
    }
    case QAccessible::TextRemoved: {
      const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
      told.position = removed->changePosition();
      told.text = removed->textRemoved();
      break;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    case QAccessible::Announcement:
      // Static hear() has no object of its own, so it stores through listening_.
      listening_->announcements_ << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
      break;
#else
    case QAccessible::ObjectShow:
      // Orca reads a notification out when it is shown.
      if (QAccessibleInterface* shown = event->accessibleInterface();
          shown != nullptr && shown->role() == QAccessible::Notification) {
        listening_->announcements_ << shown->text(QAccessible::Name);
      }
      break;
#endif
    default:
      break;
  }
  // Events of every kind are recorded, including those the switch takes nothing from, so
  // heard_from() can also find announcements and focus changes by their type.
  listening_->heard_.push_back(told);
}
