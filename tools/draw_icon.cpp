// Draws the game's application icon, the gronax's eyes glowing in a cave mouth with an
// arrow flying in at them, as PNGs for every size of the desktop's hicolor icon theme and
// the further sizes of the Windows program's icon. Geometry only, no text, so the same Qt
// draws the same pixels everywhere.
//
//   draw_icon <icons folder>
// writes <icons folder>/hicolor/<N>x<N>/apps/<application id>.png for each hicolor size N
// and <icons folder>/windows/<N>x<N>/<application id>.png for each further Windows size.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <utility>

namespace {

// The sizes the Debian package installs into the hicolor theme.
constexpr std::array hicolor_sizes{16, 32, 48, 64, 128, 256};
// The sizes Windows asks for besides those, for small and large icons on screens scaled by
// 125% to 250%, which the hicolor theme has no folder for.
constexpr std::array windows_sizes{20, 24, 40};

// Every shape is laid out on a 256-unit square, scaled to the icon's size.
constexpr double design_size = 256.0;

const QColor stone_light(0x8e, 0x77, 0x5b);
const QColor stone_dark(0x4f, 0x3f, 0x2d);
const QColor stone_edge(0x2a, 0x20, 0x16);
const QColor cave_depth(0x05, 0x03, 0x02);
const QColor cave_rim(0x1e, 0x15, 0x0e);
const QColor eye_yellow(0xff, 0xde, 0x4a);
const QColor eye_orange(0xf5, 0x8a, 0x1c);
const QColor pupil(0x2a, 0x12, 0x00);
const QColor shaft_wood(0xf2, 0xe4, 0xc2);
const QColor arrow_edge(0x1c, 0x12, 0x0a);
const QColor steel(0xdd, 0xe2, 0xe8);
const QColor feather_red(0xd9, 0x3a, 0x2b);

// How a size is drawn: small icons drop the fine detail and thicken what is left, so that
// at 16 pixels the dark cave, the two eyes and the arrow still read.
struct detail {
  double units_per_pixel;
  bool small;     // 16 px: no pupils, no glow, bolder eyes and arrow
  bool detailed;  // 48 px and up: the rock's edge and the arrow's fletching
};

detail detail_for(int size) {
  return {design_size / size, size < 32, size >= 48};
}

// At least `pixels` wide on the icon, whatever the design asks for.
double at_least_pixels(const detail& level, double design_units, double pixels) {
  return std::max(design_units, pixels * level.units_per_pixel);
}

QPainterPath tile_outline() {
  QPainterPath tile;
  tile.addRoundedRect(QRectF(12, 12, 232, 232), 44, 44);
  return tile;
}

void draw_stone_tile(QPainter& painter, const detail& level) {
  QLinearGradient stone(0, 12, 0, 244);
  stone.setColorAt(0, stone_light);
  stone.setColorAt(1, stone_dark);
  painter.setBrush(stone);
  painter.setPen(QPen(stone_edge, at_least_pixels(level, 6, 1)));
  painter.drawPath(tile_outline());
}

// A rough arch of rock, open at the bottom, where it runs off the tile.
QPainterPath cave_mouth_outline() {
  const QPolygonF rock_edge({{34, 250}, {38, 196}, {32, 162}, {42, 128}, {50, 104}, {68, 86},
                             {86, 80}, {100, 64}, {122, 60}, {142, 56}, {160, 66}, {178, 70},
                             {192, 88}, {206, 102}, {212, 130}, {222, 160}, {216, 194},
                             {224, 250}});
  QPainterPath mouth;
  mouth.addPolygon(rock_edge);
  mouth.closeSubpath();
  return mouth;
}

void draw_cave_mouth(QPainter& painter, const detail& level) {
  painter.save();
  painter.setClipPath(tile_outline());
  QRadialGradient darkness(QPointF(128, 150), 120);
  darkness.setColorAt(0, cave_depth);
  darkness.setColorAt(0.6, cave_depth);
  darkness.setColorAt(1, cave_rim);
  painter.setBrush(darkness);
  if (level.detailed) {
    painter.setPen(QPen(stone_edge, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  } else {
    painter.setPen(Qt::NoPen);
  }
  painter.drawPath(cave_mouth_outline());
  painter.restore();
}

// The two eyes, slanting down towards each other, over their glow.
void draw_eyes(QPainter& painter, const detail& level) {
  const double half_width = level.small ? 26 : 19;
  const double half_height = level.small ? 17 : 12;
  const std::pair<QPointF, double> eyes[] = {{QPointF(98, 132), 14.0}, {QPointF(158, 132), -14.0}};
  for (const auto& [centre, slant] : eyes) {
    if (!level.small) {
      QRadialGradient glow(centre, 44);
      glow.setColorAt(0, QColor(0xff, 0xc8, 0x30, 110));
      glow.setColorAt(1, QColor(0xff, 0xc8, 0x30, 0));
      painter.setBrush(glow);
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(centre, 44, 44);
    }
    painter.save();
    painter.translate(centre);
    painter.rotate(slant);
    QRadialGradient iris(QPointF(0, 0), half_width);
    iris.setColorAt(0, eye_yellow);
    iris.setColorAt(0.7, eye_yellow);
    // At 16 pixels an orange rim would only dim the eyes.
    iris.setColorAt(1, level.small ? eye_yellow : eye_orange);
    painter.setBrush(iris);
    painter.drawEllipse(QPointF(0, 0), half_width, half_height);
    if (!level.small) {
      painter.setBrush(pupil);
      painter.drawEllipse(QPointF(0, 0), 4.5, half_height - 2);
    }
    painter.restore();
  }
}

// The arrow flies up from the lower left into the cave, its head short of the eyes.
void draw_arrow(QPainter& painter, const detail& level) {
  const QPointF tail(30, 232);
  const QPointF tip(150, 176);
  painter.save();
  painter.translate(tip);
  const QPointF along = tail - tip;
  painter.rotate(qRadiansToDegrees(std::atan2(along.y(), along.x())));
  const double length = std::hypot(along.x(), along.y());
  // Drawn with the tip at the origin and the shaft along the positive x axis.
  const double edge = at_least_pixels(level, 5, level.small ? 0.75 : 1);
  const double shaft = at_least_pixels(level, 9, level.small ? 1.4 : 1.2);
  const double head_length = level.small ? 60 : 40;
  const double head_half_width = level.small ? 26 : 18;

  if (level.detailed) {
    painter.setPen(QPen(arrow_edge, edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(feather_red);
    for (const double side : {-1.0, 1.0}) {
      painter.drawPolygon(QPolygonF({{length - 46, 0},
                                     {length - 6, 0},
                                     {length + 4, side * 18},
                                     {length - 30, side * 18}}));
    }
  }
  painter.setPen(QPen(arrow_edge, shaft + 2 * edge, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(head_length * 0.5, 0), QPointF(length, 0));
  painter.setPen(QPen(shaft_wood, shaft, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(head_length * 0.5, 0), QPointF(length, 0));

  painter.setPen(QPen(arrow_edge, edge, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(steel);
  painter.drawPolygon(QPolygonF({{0, 0},
                                 {head_length, -head_half_width},
                                 {head_length * 0.8, 0},
                                 {head_length, head_half_width}}));
  painter.restore();
}

QImage draw_icon(int size) {
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / design_size, size / design_size);
  const detail level = detail_for(size);
  draw_stone_tile(painter, level);
  draw_cave_mouth(painter, level);
  draw_eyes(painter, level);
  draw_arrow(painter, level);
  painter.end();
  return icon.convertToFormat(QImage::Format_ARGB32);
}

// Draws the icon at `size` into `folder` (made if missing) under the application's name.
bool write_icon(const QDir& icons_folder, const QString& folder, int size) {
  const QString file = icons_folder.filePath(folder + "/" GRONAX_APPLICATION_ID ".png");
  if (!icons_folder.mkpath(folder) || !draw_icon(size).save(file, "PNG")) {
    std::cerr << "draw_icon: cannot write " << file.toLocal8Bit().constData() << '\n';
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: draw_icon <icons folder>\n";
    return 2;
  }
  const QDir icons_folder(QString::fromLocal8Bit(argv[1]));
  for (const int size : hicolor_sizes) {
    if (!write_icon(icons_folder, QStringLiteral("hicolor/%1x%1/apps").arg(size), size)) return 1;
  }
  for (const int size : windows_sizes) {
    if (!write_icon(icons_folder, QStringLiteral("windows/%1x%1").arg(size), size)) return 1;
  }
  return 0;
}
