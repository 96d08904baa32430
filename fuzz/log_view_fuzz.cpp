// Fuzzes the log pane as a player and the game drive it, headless: the bytes write lines of
// any UTF-16 (lone surrogates, combining marks, right-to-left text, tabs, emoji), press
// keys, click, double- and triple-click, drag, drag the selected text away, resize the pane
// and zoom its letters. After every step the caret and the selection must stand inside the
// text and between whole characters, and the rows the pane counts must be the rows it draws.
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "form_look.h"
#include "log_view.h"
#include "rows_read_aloud.h"

namespace {

class fuzz_bytes {
 public:
  fuzz_bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return used_ == size_; }
  std::uint8_t take() { return empty() ? 0 : data_[used_++]; }
  int take(int below) { return take() % below; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t used_ = 0;
};

// The blank border Qt's text box leaves around the text, which the pane keeps.
constexpr int page_margin = 4;

[[noreturn]] void fail(const QString& what) {
  std::fprintf(stderr, "log pane: %s\n", what.toLocal8Bit().constData());
  std::abort();
}

// Pieces of text a line is made of: each kind of character that lays out differently.
QString piece_of_line(fuzz_bytes& bytes) {
  static const QStringList pieces = [] {
    QStringList made;
    for (const char16_t* piece : {
             u"a", u"gronax", u" ", u"  ", u"\t", u"1234",
             u"\u0301", u"\u0308\u0323",                // combining marks
             u"\u05e9\u05dc\u05d5\u05dd", u"\u05d0",    // Hebrew
             u"\u0645\u0631\u062d\u0628\u0627",         // Arabic
             u"\u6d1e\u7a74", u"\u3002",                // ideographs, an ideographic full stop
             u"\U0001f987", u"\U0001f409\u200d\U0001f525", u"\U0001f1eb\U0001f1f7",  // emoji
             u"\u200f", u"\u202e", u"\u00a0", u"\u2028", u"\ufeff", u"\ufffd"}) {
      made << QString::fromUtf16(piece);
    }
    // The halves of a surrogate pair, each on its own.
    made << QString(QChar(char16_t{0xd83e})) << QString(QChar(char16_t{0xdd87}));
    return made;
  }();
  const int kind = bytes.take(static_cast<int>(pieces.size()) + 1);
  if (kind < pieces.size()) return pieces[kind];
  // Any UTF-16 unit at all.
  const int high = bytes.take();
  return QString(QChar(static_cast<char16_t>(high << 8 | bytes.take())));
}

QString line_of(fuzz_bytes& bytes) {
  QString line;
  for (int pieces = bytes.take(24); pieces > 0; --pieces) line += piece_of_line(bytes);
  // Now and then a line long enough to wrap however wide the pane is.
  if (bytes.take(8) == 0) line = line.repeated(1 + bytes.take(40));
  return line;
}

struct key_press {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

key_press key_of(fuzz_bytes& bytes) {
  static const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,
                                  Qt::Key_Home, Qt::Key_End,    Qt::Key_PageUp,   Qt::Key_PageDown};
  static const key_press others[] = {
      {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_Space, {}},
      {Qt::Key_Space, Qt::ShiftModifier}, {Qt::Key_X, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_Return, {}}};
  static const Qt::KeyboardModifiers held[] = {{}, Qt::ShiftModifier, Qt::ControlModifier,
                                               Qt::ShiftModifier | Qt::ControlModifier};
  constexpr int move_keys = std::size(moves) * std::size(held);
  const int choice = bytes.take(move_keys + static_cast<int>(std::size(others)));
  if (choice < move_keys) return {moves[choice % std::size(moves)], held[choice / std::size(moves)]};
  return others[choice - move_keys];
}

void press_key(log_view& pane, key_press pressed) {
  QKeyEvent press(QEvent::KeyPress, pressed.key, pressed.modifiers);
  QApplication::sendEvent(&pane, &press);
  QKeyEvent release(QEvent::KeyRelease, pressed.key, pressed.modifiers);
  QApplication::sendEvent(&pane, &release);
}

// Anywhere in the viewport, and a little way past its edges.
QPoint point_of(fuzz_bytes& bytes, const log_view& pane) {
  const QWidget& viewport = *pane.viewport();
  return {bytes.take(viewport.width() + 40) - 20, bytes.take(viewport.height() + 40) - 20};
}

void mouse(log_view& pane, QEvent::Type type, QPoint where, Qt::MouseButtons held,
           Qt::KeyboardModifiers modifiers = {}) {
  QWidget& viewport = *pane.viewport();
  QMouseEvent event(type, where, viewport.mapToGlobal(where),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, modifiers);
  QApplication::sendEvent(&viewport, &event);
}

void turn_wheel(log_view& pane, int notches, Qt::KeyboardModifiers modifiers) {
  QWidget& viewport = *pane.viewport();
  const QPoint middle = viewport.rect().center();
  QWheelEvent turned(middle, viewport.mapToGlobal(middle), QPoint(),
                     QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, modifiers,
                     Qt::NoScrollPhase, false);
  QApplication::sendEvent(&viewport, &turned);
}

// A press on a character of the selection, if there is one, and moves on: once the mouse
// has gone far enough, the selected text is dragged away. The drag takes the release with
// it, and copies: the selection must stay as it was. (Headless, Qt drops the drag at once,
// so that its loop never waits for a mouse.)
void drag_selected_text(fuzz_bytes& bytes, log_view& pane) {
  const int anchor = pane.anchor();
  const int caret = pane.caret();
  const int start = std::min(anchor, caret);
  const int end = std::max(anchor, caret);
  const QRect character = pane.character_rect(start + bytes.take(end - start + 1));
  const QPoint from(character.left() + 1, character.center().y());
  const int pressed_at = pane.offset_at(from);
  mouse(pane, QEvent::MouseButtonPress, from, Qt::LeftButton);
  // A press that changed the selection did not land on it, or was the third click of a
  // triple click, which selects a line as in Qt's own box: no drag follows either.
  const bool on_the_selection = start < end && pressed_at >= start && pressed_at <= end &&
                                pane.anchor() == anchor && pane.caret() == caret;
  QPoint to = from;
  bool gone_far = false;
  for (int moves = 1 + bytes.take(3); moves > 0; --moves) {
    to = point_of(bytes, pane);
    mouse(pane, QEvent::MouseMove, to, Qt::LeftButton);
    gone_far = gone_far || (to - from).manhattanLength() > QApplication::startDragDistance();
  }
  const bool dragged = on_the_selection && gone_far;
  if (dragged && (pane.anchor() != anchor || pane.caret() != caret)) {
    fail(QString("dragging the selection %1..%2 away left %3..%4").arg(anchor).arg(caret).arg(pane.anchor()).arg(pane.caret()));
  }
  if (!dragged) mouse(pane, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// One thing the game or the player does.
void step(fuzz_bytes& bytes, log_view& pane) {
  switch (bytes.take(11)) {
    case 0:
    case 1:
      for (int lines = 1 + bytes.take(4); lines > 0; --lines) pane.append_line(line_of(bytes));
      // A batch is shown at once, or waits for the next.
      if (bytes.take(4) != 0) pane.show_new_lines();
      break;
    case 2:
    case 3:
      for (int presses = 1 + bytes.take(6); presses > 0; --presses) press_key(pane, key_of(bytes));
      break;
    case 4: {
      const QPoint where = point_of(bytes, pane);
      mouse(pane, QEvent::MouseButtonPress, where, Qt::LeftButton,
            bytes.take(2) ? Qt::ShiftModifier : Qt::NoModifier);
      mouse(pane, QEvent::MouseButtonRelease, where, Qt::NoButton);
      break;
    }
    case 5: {
      // A double-click, and perhaps a third click, then perhaps a drag before the release.
      const QPoint where = point_of(bytes, pane);
      mouse(pane, QEvent::MouseButtonPress, where, Qt::LeftButton);
      mouse(pane, QEvent::MouseButtonRelease, where, Qt::NoButton);
      mouse(pane, QEvent::MouseButtonDblClick, where, Qt::LeftButton);
      if (bytes.take(2)) {
        mouse(pane, QEvent::MouseButtonRelease, where, Qt::NoButton);
        mouse(pane, QEvent::MouseButtonPress, where, Qt::LeftButton);
      }
      const QPoint released_at = bytes.take(2) ? point_of(bytes, pane) : where;
      mouse(pane, QEvent::MouseMove, released_at, Qt::LeftButton);
      mouse(pane, QEvent::MouseButtonRelease, released_at, Qt::NoButton);
      break;
    }
    case 6: {
      const QPoint from = point_of(bytes, pane);
      mouse(pane, QEvent::MouseButtonPress, from, Qt::LeftButton);
      for (int moves = 1 + bytes.take(3); moves > 0; --moves) {
        mouse(pane, QEvent::MouseMove, point_of(bytes, pane), Qt::LeftButton);
      }
      mouse(pane, QEvent::MouseButtonRelease, point_of(bytes, pane), Qt::NoButton);
      break;
    }
    case 7:
      pane.resize(40 + 3 * bytes.take(), 20 + 2 * bytes.take());
      break;
    case 8: {
      const int notches = bytes.take(7) - 3;
      turn_wheel(pane, notches, bytes.take(2) ? Qt::ControlModifier : Qt::NoModifier);
      break;
    }
    case 9:
      drag_selected_text(bytes, pane);
      break;
    default:
      if (bytes.take(4) == 0) {
        pane.clear();
      } else if (bytes.take(2)) {
        pane.clearFocus();
      } else {
        pane.setFocus();
      }
      break;
  }
  // Resizes and the scroll bar's coming and going reach the pane through the event loop.
  QCoreApplication::processEvents();
}

// Whether the offset stands between whole characters of its line: never between the
// halves of a surrogate pair, which Qt's own text box does not ensure (in a line holding a
// script that no font here can shape, its Left and Right step through emoji a unit at a
// time), nor inside a letter or digit made of several code points (a letter and the marks
// on it). Qt's box lets its caret between a space, or another character that is no
// letter, and marks put on it: Ctrl+Right stops there, and its rows may break there.
void check_between_characters(const log_view& pane, int offset, const char* what) {
  if (offset < 0 || offset > pane.character_count()) {
    fail(QString("the %1 at %2, outside the text of %3").arg(what).arg(offset).arg(pane.character_count()));
  }
  int line_start = 0;
  for (int index = 0; index < pane.line_count(); ++index) {
    const QString line = pane.line(index);
    const int column = offset - line_start;
    if (column > line.size()) {
      line_start += static_cast<int>(line.size()) + 1;
      continue;
    }
    // A line's start and end are always between characters.
    if (column == 0 || column == line.size()) return;
    if (line[column - 1].isHighSurrogate() && line[column].isLowSurrogate()) {
      fail(QString("the %1 at %2 (line %3, column %4) splits a surrogate pair").arg(what).arg(offset).arg(index).arg(column));
    }
    const QTextLayout layout(line, pane.font());
    if (layout.isValidCursorPosition(column)) return;
    int character_start = column;
    while (character_start > 0 && !layout.isValidCursorPosition(character_start)) --character_start;
    const QChar first = line[character_start];
    const bool paired = first.isHighSurrogate() && character_start + 1 < line.size() &&
                        line[character_start + 1].isLowSurrogate();
    const char32_t base = paired ? QChar::surrogateToUcs4(first, line[character_start + 1]) : first.unicode();
    if (QChar::isLetterOrNumber(base)) {
      fail(QString("the %1 at %2 (line %3, column %4) splits a letter from its marks").arg(what).arg(offset).arg(index).arg(column));
    }
    return;
  }
}

// The rows the pane counts (its scroll bar's) are the rows a screen reader walks, each
// drawn below the one before, and each line takes the rows a layout of its own takes at
// the width Qt's text box wraps to: the viewport less its margins.
void check_rows(log_view& pane) {
  if (pane.line_count() == 0) return;
  const std::vector<int> starts = rows_read_aloud(pane);
  const int rows = static_cast<int>(starts.size());
  const QScrollBar& scroll_bar = *pane.verticalScrollBar();
  const int counted = scroll_bar.maximum() + scroll_bar.pageStep();
  if (scroll_bar.maximum() > 0 ? rows != counted : rows > counted) {
    fail(QString("the scroll bar counts %1 rows, a screen reader walks %2").arg(counted).arg(rows));
  }

  QAccessibleTextInterface& text = *QAccessible::queryAccessibleInterface(&pane)->textInterface();
  for (int row = 1; row < rows; ++row) {
    if (text.characterRect(starts[row]).top() <= text.characterRect(starts[row - 1]).top()) {
      fail(QString("row %1, from offset %2, drawn no lower than the row before it").arg(row).arg(starts[row]));
    }
  }

  const qreal wrap_width = pane.viewport()->width() - 2 * page_margin;
  QTextOption wrapping;
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  int row = 0;
  int line_start = 0;
  for (int index = 0; index < pane.line_count(); ++index) {
    QTextLayout line(pane.line(index), pane.font());
    line.setTextOption(wrapping);
    line.beginLayout();
    for (QTextLine text_row = line.createLine(); text_row.isValid(); text_row = line.createLine()) {
      text_row.setLineWidth(wrap_width);
      if (row >= rows || starts[row] != line_start + text_row.textStart()) {
        fail(QString("line %1 has a row from offset %2 in a layout of its own %3 px wide, in letters of %4 px; "
                     "the pane's row %5 starts at %6")
                 .arg(index).arg(line_start + text_row.textStart()).arg(wrap_width)
                 .arg(QFontInfo(pane.font()).pixelSize()).arg(row).arg(row < rows ? starts[row] : -1));
      }
      ++row;
    }
    line.endLayout();
    line_start += static_cast<int>(pane.line(index).size()) + 1;
  }
  if (row != rows) fail(QString("%1 rows for the lines, %2 in the pane").arg(row).arg(rows));
}

void check(log_view& pane) {
  check_between_characters(pane, pane.caret(), "caret");
  check_between_characters(pane, pane.anchor(), "anchor");
  check_rows(pane);
}

}  // namespace

// Fontconfig, under Qt's font database, keeps some memory of its own to the end of the
// program.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Headless, whatever display the fuzzer was started on; one application for every input,
  // left standing at exit, when Qt's own globals may already be gone.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static const QApplication* const application = new QApplication(*argc, *argv);
  (void)application;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_bytes bytes(data, size);
  log_view pane;
  pane.setFont(fixed_pitch_font(small_font_pixels));
  pane.resize(593, 305);
  pane.show();
  pane.setFocus();
  QCoreApplication::processEvents();
  while (!bytes.empty()) {
    step(bytes, pane);
    check(pane);
  }
  return 0;
}
