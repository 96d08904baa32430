// The map window: the picture of the cave, shown until the player closes its frame.
#include "map_unit.h"

#include <QFile>
#include <QPixmap>
#include <QRegularExpression>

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

QStringList rooms_in_words() {
  // Each room's sentence starts with its name, after the full stop of the one before.
  static const QRegularExpression between_rooms("(?<=\\.) +(?=Room )");
  return map_in_words().split(between_rooms);
}

Tmap_form::Tmap_form()
    : modal_form("Map to the Caverns.", {255, 152}, {556, 546}),
      Image1(new QLabel(this)),
      Rooms_text(new log_view(this)) {
  // The pictures and their text are built into the program, so the map needs no file
  // beside it.
  Image1->setPixmap(map_picture(devicePixelRatioF()));
  Image1->setAccessibleName("Map of the caverns");
  Image1->setAccessibleDescription(map_in_words());
  place_control(*Image1, "Image1", {8, 8, 530, 495});

  // A room a line, read a line at a time with Up and Down as in the log, from the first
  // room, which the screen reader reads as the window opens. The text lies under the
  // picture, which covers it whole: the window looks as it always has.
  place_control(*Rooms_text, "Rooms_text", {8, 8, 530, 495});
  Rooms_text->stackUnder(Image1);
  Rooms_text->setAccessibleName("Rooms and passages");
  for (const QString& room : rooms_in_words()) Rooms_text->append_line(room);
  Rooms_text->show_new_lines();
  Rooms_text->setFocus();
}

void show_map() {
  Tmap_form map_form;
  map_form.exec();
}
