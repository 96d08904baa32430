// Drives the real windows the way a player does: finds controls by name, presses buttons
// by click and by access key, and answers the modal windows that commands open.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <stdexcept>
#include <ostream>
#include <string>

// Readable failure messages for Qt's strings.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QStringList& lines, std::ostream* out);

// The control named `name` inside `form`, of kind T; a test that misses it stops there.
template <class T>
T& control(const QWidget& form, const char* name) {
  T* found = form.findChild<T*>(name);
  if (found == nullptr) {
    throw std::runtime_error(std::string("no control named ") + name + " in " +
                             form.windowTitle().toStdString());
  }
  return *found;
}

// Waits (without a fixed sleep) until `condition` holds; false if it never does.
bool eventually(const std::function<bool()>& condition);

// Makes `window` the active window and waits until it takes the keyboard.
bool activate(QWidget& window);

// Clicks `button` with the mouse.
void click(QAbstractButton& button);

// Presses Alt+`key` in `window`. Access keys press their button a moment later, as an
// animated click, so callers wait for what the press does.
void press_alt(QWidget& window, Qt::Key key);

// Presses a key on whatever has the focus in `window`.
void press_key(QWidget& window, Qt::Key key);

// Types `text` into the focused control of `window`.
void type_text(QWidget& window, const QString& text);

// The log's lines as the player sees them.
QStringList log_lines(const QWidget& main_form);

// The family a font asking for these families gets: the first of them installed (the
// first of all when none is, which no font then matches).
QString first_installed_family(const QStringList& families);

// Whether the log's last line is inside its visible area, and the scroll bar shows it so.
::testing::AssertionResult newest_line_in_view(const QWidget& main_form);

// The visible top-level windows, and all top-level widgets (hidden ones included).
QList<QWidget*> visible_windows();

// Plays the player's part in the modal windows that come up while a test presses buttons:
// each step handles the next modal window to come up, in order, and must close it.
// A modal window with no step left, or one a step leaves open, is a failure and is
// closed so the test goes on. Steps left over when the script ends are a failure too.
// One script at a time: two would both claim the same window.
class modal_script {
 public:
  using step = std::function<void(QWidget& modal)>;

  modal_script(std::initializer_list<step> steps = {});
  ~modal_script();
  modal_script(const modal_script&) = delete;
  modal_script& operator=(const modal_script&) = delete;

  void add(step next) { steps_.push_back(std::move(next)); }
  // Whether a script is playing the modal windows now.
  static bool running() { return running_ != nullptr; }
  bool used_up() const { return steps_.empty() && !busy_; }
  // Titles of the modal windows handled so far, in order.
  const QStringList& titles() const { return titles_; }

 private:
  void look_for_modal_window();

  std::deque<step> steps_;
  QStringList titles_;
  QPointer<QWidget> last_handled_;
  bool busy_ = false;
  QTimer timer_;
  static inline const modal_script* running_ = nullptr;
};

// Steps for the message boxes: what a box showed, and a step that reads it and presses OK.
struct message_box_seen {
  QString title;
  QString text;
  int icon = -1;  // QMessageBox::Icon
  bool main_form_visible = false;  // whether the game's main window was showing behind it
};
modal_script::step read_and_press_ok(message_box_seen& seen);

// Watches every window test for a modal window it did not expect: one that holds the test
// in its own event loop while no modal_script runs. Such a window fails the test at once,
// with its title and text, and is closed so the test, and the suite, go on instead of
// waiting for a player who is not there. Started once, before the tests run.
void watch_for_unexpected_modal_windows();

// A window's title and the text it shows, for failure messages.
std::string title_and_text(const QWidget& window);

// Whether a main window of the game is showing.
bool main_form_showing();
