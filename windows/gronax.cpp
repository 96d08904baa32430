// The program's entry: the application, its main window with the game's start-up, then
// the event loop until the main window closes.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "application_icon.h"
#include "application_title.h"
#include "display_check.h"
#include "main_unit.h"
#include "running_game_mark.h"

int main(int argc, char** argv) {
  mark_the_game_as_running();
  if (!display_available()) {
    // Through stdio rather than iostreams, whose set-up would cost every start some
    // memory for this one message.
    std::fputs("Hunt the Gronax is a desktop game and needs a display to open its window,\n"
               "but neither DISPLAY nor WAYLAND_DISPLAY is set. Start it from a desktop\n"
               "session, or on a virtual X display as README.md describes under \"Play\".\n",
               stderr);
    return EXIT_FAILURE;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(application_title);
  // Desktops match the windows with the installed desktop entry of this name.
  QApplication::setDesktopFileName(GRONAX_APPLICATION_ID);
  set_application_icon();
  // The program ends when its main window closes, and only then: not when a message box
  // shown before the main window has appeared is dismissed.
  QApplication::setQuitOnLastWindowClosed(false);

  Tmain_form main_form;
  QObject::connect(&main_form, &Tmain_form::closed, &application, &QApplication::quit);
  // A start-up that failed before showing the window leaves it to be shown here.
  main_form.show();
  return application.exec();
}
