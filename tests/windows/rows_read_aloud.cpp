// The rows of a text widget as a screen reader walks them, line boundary by line boundary.
#include "rows_read_aloud.h"

#include <QAccessible>
#include <QWidget>

std::vector<int> rows_read_aloud(QWidget& widget) {
  QAccessibleTextInterface& text = *QAccessible::queryAccessibleInterface(&widget)->textInterface();
  std::vector<int> starts;
  for (int offset = 0;;) {
    int start = 0;
    int end = 0;
    text.textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
    // Past the last row, the text's end belongs to the last row again.
    if (!starts.empty() && start == starts.back()) break;
    starts.push_back(start);
    // An empty last line is a row of its own, with nothing after it.
    if (end <= start) break;
    offset = end;
  }
  return starts;
}
