// The map window: the picture of the cave, shown until the player closes its frame.
#include "map_unit.h"

#include <QFile>
#include <QPixmap>

#include "form_frame.h"

namespace {

// The picture drawn for the screen's pixel density. Where a pixel of the layout takes
// more than one pixel of the screen, the picture drawn at twice the size keeps its lines
// and numbers sharp instead of being blown up from the natural size.
QPixmap map_picture(qreal device_pixel_ratio) {
  if (device_pixel_ratio <= 1.0) return QPixmap(":/cave_map.bmp");
  QPixmap sharp(":/cave_map@2x.bmp");
  sharp.setDevicePixelRatio(2.0);
  return sharp;
}

// The same passages as the picture, in words, drawn from the same cave by the same tool.
QString map_in_words() {
  QFile text(":/cave_map.txt");
  text.open(QIODevice::ReadOnly);
  return QString::fromUtf8(text.readAll()).trimmed();
}

}  // namespace

Tmap_form::Tmap_form()
    : modal_form("Map to the Caverns.", {255, 152}, {556, 546}), Image1(new QLabel(this)) {
  // The pictures and their text are built into the program, so the map needs no file
  // beside it.
  Image1->setPixmap(map_picture(devicePixelRatioF()));
  Image1->setAccessibleName("Map of the caverns");
  Image1->setAccessibleDescription(map_in_words());
  place_control(*Image1, "Image1", {8, 8, 530, 495});
}

void show_map() {
  Tmap_form map_form;
  map_form.exec();
}
