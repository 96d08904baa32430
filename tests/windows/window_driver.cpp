// Drives the real windows the way a player does.
#include "window_driver.h"

#include <algorithm>

#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QThread>

#include "main_unit.h"

// GoogleTest finds PrintTo by the argument's type, so these overloads must stay in the global
// namespace beside QString.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList& lines, std::ostream* out) {
  *out << "{";
  for (const QString& line : lines) {
    *out << "\n  ";
    PrintTo(line, out);
  }
  *out << " }";
}

// `families` must not be empty: with none installed the answer is front(), which an empty list
// does not have.
QString first_installed_family(const QStringList& families) {
  const auto installed = std::find_if(families.begin(), families.end(), QFontDatabase::hasFamily);
  return installed != families.end() ? *installed : families.front();
}

// Events are handled between checks, so timers and animated clicks can bring the condition about.
// The wait ends after 5000 ms.
bool eventually(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, 5000);
}

bool activate(QWidget& window) {
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

void click(QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

void press_alt(QWidget& window, Qt::Key key) { QTest::keyClick(&window, key, Qt::AltModifier); }

// focusWidget() is null when nothing in the window has taken the focus; the window itself then
// gets the key.
void press_key(QWidget& window, Qt::Key key) {
  QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
  QTest::keyClick(target, key);
}

// The target is chosen once, before the first character, so all the text goes to that control even
// if typing moves the focus.
void type_text(QWidget& window, const QString& text) {
  QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
  QTest::keyClicks(target, text);
}

QStringList log_lines(const QWidget& main_form) {
  const auto& log = control<log_view>(main_form, "RichEdit1");
  QStringList lines;
  for (int index = 0; index < log.line_count(); ++index) lines << log.line(index);
  return lines;
}

::testing::AssertionResult newest_line_in_view(const QWidget& main_form) {
  const auto& log = control<log_view>(main_form, "RichEdit1");
  const QScrollBar& scroll_bar = *log.verticalScrollBar();
  // The position just past the last character, where the newest line ends, is what has to lie in
  // the view.
  const QRect where = log.character_rect(log.character_count());
  if (!log.viewport()->rect().contains(where)) {
    return ::testing::AssertionFailure() << "the last line is at " << where.y() << " in a view "
                                         << log.viewport()->height() << " high";
  }
  if (scroll_bar.value() != scroll_bar.maximum()) {
    return ::testing::AssertionFailure() << "the scroll bar is at " << scroll_bar.value() << " of "
                                         << scroll_bar.maximum();
  }
  return ::testing::AssertionSuccess();
}

QList<QWidget*> visible_windows() {
  QList<QWidget*> visible;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) visible << window;
  }
  return visible;
}

// A modal window's exec() holds up the test's own code, but its event loop still fires this timer.
// That is how the steps get to run while the test waits inside a button press.
modal_script::modal_script(std::initializer_list<step> steps) : steps_(steps) {
  EXPECT_EQ(running_, nullptr) << "another modal script is still running";
  running_ = this;
  QObject::connect(&timer_, &QTimer::timeout, [this] { look_for_modal_window(); });
  timer_.start(10);
}

modal_script::~modal_script() {
  running_ = nullptr;
  EXPECT_TRUE(steps_.empty()) << steps_.size() << " modal window(s) never came up";
}

void modal_script::look_for_modal_window() {
  // A step may handle events itself, as qWaitForWindowActive() below does, and the timer then
  // fires again inside this call. busy_ turns those nested calls away.
  if (busy_) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible() || modal == last_handled_) return;
  busy_ = true;
  // Keeps later ticks from spending a second step on the same window. As a QPointer it turns null
  // when the window is deleted, so a new window at the same address is not mistaken for it.
  last_handled_ = modal;
  // A step may close the window and so delete it; the checks after the step go through this
  // pointer, which is null by then.
  QPointer<QWidget> window = modal;
  titles_ << modal->windowTitle();
  if (steps_.empty()) {
    ADD_FAILURE() << "unexpected modal window " << title_and_text(*modal);
  } else {
    // Taken off the queue before it runs, so a step can safely call add(). used_up() still says no
    // until the step returns, because busy_ is set.
    step next = std::move(steps_.front());
    steps_.pop_front();
    EXPECT_TRUE(QTest::qWaitForWindowActive(modal)) << modal->windowTitle().toStdString();
    // control() throws when it finds no such control. The exception is caught here, as it must not
    // pass through Qt's event loop.
    try {
      next(*modal);
    } catch (const std::exception& failure) {
      ADD_FAILURE() << failure.what();
    }
    if (window && window->isVisible()) {
      ADD_FAILURE() << "a step left " << window->windowTitle().toStdString() << " open";
    }
  }
  // Closing what is left open ends its event loop, so the blocked test goes on.
  if (window && window->isVisible()) window->close();
  busy_ = false;
}

// The step keeps a reference to `seen`, which must outlive the script. If the window is no message
// box, ASSERT_NE leaves the step early and look_for_modal_window() closes the window.
modal_script::step read_and_press_ok(message_box_seen& seen) {
  return [&seen](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr) << "expected a message box, got " << modal.windowTitle().toStdString();
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    // Has to be read before the click, which closes the box and lets the game go on.
    seen.main_form_visible = main_form_showing();
    click(*box->button(QMessageBox::Ok));
  };
}

// A window titled T that shows a and b gives "T": a | b. Empty texts are dropped, so they leave no
// stray separators.
std::string title_and_text(const QWidget& window) {
  QStringList shown;
  if (const auto* box = qobject_cast<const QMessageBox*>(&window)) {
    shown << box->text() << box->informativeText();
  } else {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
      if (label->isVisible()) shown << label->text();
    }
  }
  shown.removeAll(QString());
  return (QStringLiteral("\"") + window.windowTitle() + QStringLiteral("\": ") + shown.join(QStringLiteral(" | ")))
      .toStdString();
}

void watch_for_unexpected_modal_windows() {
  // Checked whenever events are handled: a modal window's own event loop handles them
  // while it waits for an answer.
  static QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [] {
    // Waiting in QTest handles events without entering an event loop, so the level stays 0 there.
    // It is above 0 when something like a modal exec() is holding the test.
    if (modal_script::running() || QThread::currentThread()->loopLevel() == 0) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    ADD_FAILURE() << "a modal window came up that the test did not expect: " << title_and_text(*modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  });
  watch.start(20);
}

bool main_form_showing() {
  const QList<QWidget*> windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [](QWidget* window) {
    return qobject_cast<Tmain_form*>(window) != nullptr && window->isVisible();
  });
}
