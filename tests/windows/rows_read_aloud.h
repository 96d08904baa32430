// The rows of a text widget as a screen reader walks them, line boundary by line boundary.
#pragma once

#include <vector>

class QWidget;

// Where each row starts, in the offsets of the widget's accessible text: the row a screen
// reader reads at each offset, from the first row's start to the last's.
std::vector<int> rows_read_aloud(QWidget& widget);
