// The map window: the picture of the cave, shown until the player closes its frame.
#include "map_unit.h"

#include <QPixmap>

#include "form_frame.h"

Tmap_form::Tmap_form()
    : modal_form("Map to the Caverns.", {255, 152}, {556, 546}), Image1(new QLabel(this)) {
  // The picture is built into the program, so the map needs no file beside it.
  Image1->setPixmap(QPixmap(":/cave_map.bmp"));
  place_control(*Image1, "Image1", {8, 8, 530, 495});
}

void show_map() {
  Tmap_form map_form;
  map_form.exec();
}
