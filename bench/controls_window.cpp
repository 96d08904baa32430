// A second floor for the game's start-up: the empty window holding, where the main window
// has them, five buttons with its captions and a bare scroll area in place of the log, as Qt
// makes them, and nothing of the game's own. Against the empty window it shows what Qt
// takes for a window's controls before it maps the window: the game can be no faster.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include "form_frame.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  place_form(window, {86, 104}, {638, 403});
  int left = 24;
  for (const char* caption : {"&Map", "&Instructions", "Mo&ve", "&Shoot", "&Quit"}) {
    place_control(*new QPushButton(caption, &window), caption, {left, 336, 75, 25});
    left += 96;
  }
  place_control(*new QAbstractScrollArea(&window), "log", {16, 16, 593, 305});
  window.show();
  return application.exec();
}
