// Bitmaps of the ten digits, two pixels per stroke so small numbers stay legible on the map.
#include "render_map_font.h"

#include <array>
#include <stdexcept>

namespace {

using glyph = std::array<std::string_view, glyph_height>;

// '#' is ink, '.' is paper. Every digit reaches the top and bottom rows, so all room
// numbers are equally tall and sit on one line.
constexpr std::array<glyph, 10> digits = {{
    {"..###..", ".##.##.", "##...##", "##...##", "##...##", "##...##",
     "##...##", "##...##", "##...##", "##...##", ".##.##.", "..###.."},
    {"...##..", "..###..", ".####..", "...##..", "...##..", "...##..",
     "...##..", "...##..", "...##..", "...##..", "...##..", ".######"},
    {".#####.", "##...##", "##...##", ".....##", "....##.", "...##..",
     "..##...", ".##....", "##.....", "##.....", "#######", "#######"},
    {".#####.", "##...##", ".....##", ".....##", ".....##", "..####.",
     "..####.", ".....##", ".....##", ".....##", "##...##", ".#####."},
    {"....##.", "...###.", "..####.", ".##.##.", "##..##.", "##..##.",
     "#######", "#######", "....##.", "....##.", "....##.", "....##."},
    {"#######", "##.....", "##.....", "##.....", "######.", ".....##",
     ".....##", ".....##", ".....##", ".....##", "##...##", ".#####."},
    {"..####.", ".##....", "##.....", "##.....", "######.", "##...##",
     "##...##", "##...##", "##...##", "##...##", "##...##", ".#####."},
    {"#######", "#######", ".....##", "....##.", "....##.", "...##..",
     "...##..", "..##...", "..##...", "..##...", "..##...", "..##..."},
    {".#####.", "##...##", "##...##", "##...##", ".##.##.", "..###..",
     ".##.##.", "##...##", "##...##", "##...##", "##...##", ".#####."},
    {".#####.", "##...##", "##...##", "##...##", "##...##", "##...##",
     ".######", ".....##", ".....##", ".....##", "....##.", ".####.."},
}};

const glyph& glyph_of(char digit) {
  if (digit < '0' || digit > '9') throw std::invalid_argument("the map font has digits only");
  return digits[static_cast<std::size_t>(digit - '0')];
}

bool inked(const glyph& shape, int x, int y) {
  if (x < 0 || y < 0 || x >= glyph_width || y >= glyph_height) return false;
  return shape[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
}

// Pixel (x, y) of the glyph drawn twice as large. Plain doubling would keep the 1-pixel
// steps of the diagonal strokes as 2-pixel stairs; EPX fills each quarter of a pixel from
// the two neighbours it touches when they agree, which rounds those steps off.
bool inked_at_double_size(const glyph& shape, int x, int y) {
  const int px = x / 2;
  const int py = y / 2;
  const bool here = inked(shape, px, py);
  const bool up = inked(shape, px, py - 1);
  const bool down = inked(shape, px, py + 1);
  const bool left = inked(shape, px - 1, py);
  const bool right = inked(shape, px + 1, py);
  const bool top = y % 2 == 0;
  const bool leftmost = x % 2 == 0;
  if (top && leftmost) return left == up && left != down && up != right ? up : here;
  if (top) return up == right && up != left && right != down ? right : here;
  if (leftmost) return down == left && down != right && left != up ? left : here;
  return right == down && right != up && down != left ? down : here;
}

// Calls `ink(x, y)` for every inked pixel of `text` drawn at the origin, `scale` (1 or
// 2) times as large.
template <typename ink_action>
void for_each_ink(std::string_view text, int scale, ink_action ink) {
  if (scale != 1 && scale != 2) throw std::invalid_argument("the map font comes in sizes 1 and 2 only");
  int cell_left = 0;
  for (const char digit : text) {
    const glyph& shape = glyph_of(digit);
    for (int y = 0; y < glyph_height * scale; ++y) {
      for (int x = 0; x < glyph_width * scale; ++x) {
        if (scale == 1 ? inked(shape, x, y) : inked_at_double_size(shape, x, y)) ink(cell_left + x, y);
      }
    }
    cell_left += (glyph_width + glyph_gap) * scale;
  }
}

}  // namespace

ink_box ink_of(std::string_view text) {
  ink_box box;
  bool any = false;
  for_each_ink(text, 1, [&](int x, int y) {
    if (!any) {
      box = {x, y, x, y};
      any = true;
    }
    if (x < box.left) box.left = x;
    if (x > box.right) box.right = x;
    if (y < box.top) box.top = y;
    if (y > box.bottom) box.bottom = y;
  });
  return box;
}

void draw_text(indexed_canvas& canvas, int left, int top, std::string_view text, std::uint8_t index, int scale) {
  for_each_ink(text, scale, [&](int x, int y) { canvas.plot(left + x, top + y, index); });
}
