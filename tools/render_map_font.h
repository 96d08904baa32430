// The map's own pixel font: the ten digits, drawn as crisp bitmaps with no smoothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "render_map_canvas.h"

inline constexpr int glyph_width = 7;
inline constexpr int glyph_height = 12;
inline constexpr int glyph_gap = 2;  // blank columns between neighbouring digits

// Columns and rows, relative to the text's top left corner, that hold any ink of `text`.
struct ink_box {
  int left = 0;
  int top = 0;
  int right = -1;   // inclusive; right < left when there is no ink at all
  int bottom = -1;  // inclusive
};

// Where `text` (digits only) puts ink when drawn at the origin.
ink_box ink_of(std::string_view text);

// Draws the digits of `text`, `scale` (1 or 2) times as large, with their cells' top left
// corner at (left, top). Twice as large, the ink fills the box ink_of gives, doubled, to
// its edges and never beyond, so a number is centred the same way at either size.
void draw_text(indexed_canvas& canvas, int left, int top, std::string_view text, std::uint8_t index,
               int scale = 1);
