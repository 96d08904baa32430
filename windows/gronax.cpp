// The program's entry: the application, its main window with the game's start-up, then
// the event loop until the main window closes.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "application_icon_pixels.h"
#include "application_title.h"
#include "display_check.h"
#include "main_unit.h"

namespace {

// The application icon for the window frames, task bars and task switchers, at the sizes
// built into the program (those they draw). On X11 every size of a window's icon is sent
// with the window before it appears, so the larger sizes, which menus and launchers draw,
// are left to the installed icons that the desktop entry names. Built in as pixels, it
// needs no decoding, nor a look through the image format plugins for a PNG reader.
QIcon application_icon() {
  QIcon icon;
  for (const icon_pixels& size : application_icon_sizes) {
    icon.addPixmap(QPixmap::fromImage(
        QImage(size.rgba, size.width, size.height, QImage::Format_RGBA8888)));
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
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
  QApplication::setWindowIcon(application_icon());
  // The program ends when its main window closes, and only then: not when a message box
  // shown before the main window has appeared is dismissed.
  QApplication::setQuitOnLastWindowClosed(false);

  Tmain_form main_form;
  QObject::connect(&main_form, &Tmain_form::closed, &application, &QApplication::quit);
  // A start-up that failed before showing the window leaves it to be shown here.
  main_form.show();
  return application.exec();
}
