// The log pane as screen readers see it: a read-only, many-line text they can read,
// follow the caret in and select in.
#pragma once

#include <QAccessibleWidget>

class log_view;

// Lets screen readers reach every log_view through log_view_accessible. Safe to call
// more than once.
void install_log_view_accessibility();

class log_view_accessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit log_view_accessible(log_view* view);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  // The text is read through the text interface; the scroll bar is not the reader's to
  // work, as it is not in a text box.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  void selection(int selection_index, int* start_offset, int* end_offset) const override;
  int selectionCount() const override;
  void addSelection(int start_offset, int end_offset) override;
  void removeSelection(int selection_index) override;
  void setSelection(int selection_index, int start_offset, int end_offset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  // Only forwards to QAccessibleWidget: the name and description as any widget gives them.
  // It is here because the text interface's text(int, int) below would otherwise hide it
  // (and newer compilers warn of the hiding).
  QString text(QAccessible::Text kind) const override;
  QString text(int start_offset, int end_offset) const override;
  // A line is a row as wrapped on screen, as in other text boxes; everything else is
  // found within the log's line at the offset.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                           int* end_offset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                          int* end_offset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                       int* end_offset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int start_index, int end_index) override;
  QString attributes(int offset, int* start_offset, int* end_offset) const override;

 private:
  log_view& view() const;
};
