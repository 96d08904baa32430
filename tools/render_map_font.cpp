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

// Calls `ink(x, y)` for every inked pixel of `text` drawn at the origin.
template <typename ink_action>
void for_each_ink(std::string_view text, ink_action ink) {
  int cell_left = 0;
  for (const char digit : text) {
    const glyph& shape = glyph_of(digit);
    for (int y = 0; y < glyph_height; ++y) {
      for (int x = 0; x < glyph_width; ++x) {
        if (shape[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') ink(cell_left + x, y);
      }
    }
    cell_left += glyph_width + glyph_gap;
  }
}

}  // namespace

ink_box ink_of(std::string_view text) {
  ink_box box;
  bool any = false;
  for_each_ink(text, [&](int x, int y) {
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

void draw_text(indexed_canvas& canvas, int left, int top, std::string_view text, std::uint8_t index) {
  for_each_ink(text, [&](int x, int y) { canvas.plot(left + x, top + y, index); });
}
