// The log pane as screen readers see it: a read-only, many-line text they can read,
// follow the caret in and select in.
#include "log_view_accessible.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

#include "log_view.h"

namespace {

// Answers Qt's accessibility calls about a log_view from the view itself. A factory, registered
// once, makes a log_view_accessible for widgets whose class name is log_view and returns null for
// other objects. Qt gets the text interface through interface_cast, and its calls then carry
// offsets into the shown text. Plain reads go to the view directly, those by character, word,
// sentence, line or paragraph through piece_around first, and caret or selection changes go to the
// view's select. No text or offsets are stored here, so there is nothing to keep in step with the
// log.
QAccessibleInterface* accessible_log_view(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("log_view") && object && object->isWidgetType()) {
    return new log_view_accessible(static_cast<log_view*>(object));
  }
  return nullptr;
}

// The characters, word or sentence around `column` in the text.
std::pair<int, int> item_around(QTextBoundaryFinder::BoundaryType type, const QString& text,
                                int column) {
  QTextBoundaryFinder finder(type, text);
  finder.setPosition(column);
  // A column on a boundary begins its own item. In "one two", column 5 gives the word {4, 7},
  // while column 3 gives the space, {3, 4}.
  const auto start = finder.isAtBoundary() ? column : finder.toPreviousBoundary();
  // The search for the start may have moved the finder, so the search for the end begins at the
  // column again. At the end of the text there is no next boundary, and the item comes out empty.
  finder.setPosition(column);
  const auto end = finder.toNextBoundary();
  return {static_cast<int>(std::max<qsizetype>(0, start)),
          static_cast<int>(end < 0 ? text.size() : end)};
}

// The offsets of the piece of the log's text around `offset`.
std::pair<int, int> piece_around(const log_view& view, int offset,
                                 QAccessible::TextBoundaryType boundary) {
  const int count = view.character_count();
  offset = std::clamp(offset, 0, count);
  if (boundary == QAccessible::NoBoundary || view.line_count() == 0) return {0, count};
  if (boundary == QAccessible::LineBoundary) return view.row_around(offset);
  // The log's line at the offset, with the line end that follows it.
  const auto [line_start, next_line_start] = view.line_around(offset);
  if (boundary == QAccessible::ParagraphBoundary) return {line_start, next_line_start};
  const auto type = boundary == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                    : boundary == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                            : QTextBoundaryFinder::Sentence;
  // The finder sees just this line, so a word costs the same to find in a long log. Its columns
  // are turned back into log offsets: {4, 7} in a line starting at 100 becomes {104, 107}.
  const auto [start, end] = item_around(type, view.text(line_start, next_line_start), offset - line_start);
  return {line_start + start, line_start + end};
}

}  // namespace

void install_log_view_accessibility() {
  // A static local is initialised once, so the factory is registered once however many log views
  // are made.
  static const bool installed = (QAccessible::installFactory(accessible_log_view), true);
  (void)installed;
}

log_view_accessible::log_view_accessible(log_view* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

log_view& log_view_accessible::view() const { return *static_cast<log_view*>(widget()); }

void* log_view_accessible::interface_cast(QAccessible::InterfaceType type) {
  // The text interface is a second base at its own address within the object; the cast must come
  // before the pointer becomes void*, or the caller would read the wrong base.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State log_view_accessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  state.multiLine = true;
  state.selectableText = true;
  return state;
}

void log_view_accessible::selection(int selection_index, int* start_offset, int* end_offset) const {
  *start_offset = *end_offset = 0;
  // The view has one anchor and one caret, so the only selection is number 0; for others the
  // offsets stay 0.
  if (selection_index != 0 || selectionCount() == 0) return;
  *start_offset = std::min(view().anchor(), view().caret());
  *end_offset = std::max(view().anchor(), view().caret());
}

int log_view_accessible::selectionCount() const { return view().anchor() != view().caret() ? 1 : 0; }

void log_view_accessible::addSelection(int start_offset, int end_offset) {
  // With room for a single selection, adding one replaces the one before.
  view().select(start_offset, end_offset);
}

void log_view_accessible::removeSelection(int selection_index) {
  if (selection_index == 0) view().select(view().caret(), view().caret());
}

void log_view_accessible::setSelection(int selection_index, int start_offset, int end_offset) {
  if (selection_index == 0) view().select(start_offset, end_offset);
}

int log_view_accessible::cursorPosition() const { return view().caret(); }

void log_view_accessible::setCursorPosition(int position) { view().select(position, position); }

QString log_view_accessible::text(QAccessible::Text kind) const { return QAccessibleWidget::text(kind); }

QString log_view_accessible::text(int start_offset, int end_offset) const {
  return view().text(start_offset, end_offset);
}

QString log_view_accessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                              int* start_offset, int* end_offset) const {
  // Finds where the piece at the offset starts, then takes the piece holding the character before
  // that. By words in "one two", offset 5 gives start 4, then the space {3, 4}.
  const int at = piece_around(view(), offset, boundary).first;
  std::tie(*start_offset, *end_offset) =
      at > 0 ? piece_around(view(), at - 1, boundary) : std::pair{0, 0};
  return text(*start_offset, *end_offset);
}

QString log_view_accessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                             int* start_offset, int* end_offset) const {
  const int count = characterCount();
  // The end of one piece is the start of the next; at the end of the log the result is empty
  // there.
  const int after = piece_around(view(), offset, boundary).second;
  std::tie(*start_offset, *end_offset) =
      after < count ? piece_around(view(), after, boundary) : std::pair{count, count};
  return text(*start_offset, *end_offset);
}

QString log_view_accessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                          int* start_offset, int* end_offset) const {
  std::tie(*start_offset, *end_offset) = piece_around(view(), offset, boundary);
  return text(*start_offset, *end_offset);
}

int log_view_accessible::characterCount() const { return view().character_count(); }

QRect log_view_accessible::characterRect(int offset) const {
  const QRect in_view = view().character_rect(offset);
  return {view().viewport()->mapToGlobal(in_view.topLeft()), in_view.size()};
}

int log_view_accessible::offsetAtPoint(const QPoint& point) const {
  const QPoint in_view = view().viewport()->mapFromGlobal(point);
  // offset_at settles on the nearest row even for a point outside, so such points are turned away
  // first.
  if (!view().viewport()->rect().contains(in_view)) return -1;
  return view().offset_at(in_view);
}

void log_view_accessible::scrollToSubstring(int start_index, int end_index) {
  // The start is scrolled to last, so it is the end that goes out of sight when both do not fit.
  view().scroll_to_offset(end_index);
  view().scroll_to_offset(start_index);
}

QString log_view_accessible::attributes(int, int* start_offset, int* end_offset) const {
  // One font and colour throughout.
  *start_offset = 0;
  *end_offset = characterCount();
  return {};
}
