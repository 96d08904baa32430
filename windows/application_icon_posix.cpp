// On X11 and Wayland the windows carry the application icon as pixels, built into the
// program at the sizes that window frames, task bars and task switchers draw. On X11 every
// size of a window's icon is sent with the window before it appears, so the larger sizes,
// which menus and launchers draw, are left to the installed icons that the desktop entry
// names. Built in as pixels, it needs no decoding, nor a look through the image format
// plugins for a PNG reader.
#include "application_icon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "application_icon_pixels.h"

void set_application_icon() {
  QIcon icon;
  for (const icon_pixels& size : application_icon_sizes) {
    icon.addPixmap(QPixmap::fromImage(
        QImage(size.rgba, size.width, size.height, QImage::Format_RGBA8888)));
  }
  QApplication::setWindowIcon(icon);
}
