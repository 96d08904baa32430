// The floor for the game's start-up: an empty Qt Widgets window placed and sized as the
// main window, and nothing else.
#include <QApplication>
#include <QWidget>

#include "form_frame.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  place_form(window, {86, 104}, {638, 403});
  window.show();
  return application.exec();
}
