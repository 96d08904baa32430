// A palette-indexed drawing surface for the map picture, written out as an 8-bit Windows bitmap
// or as a PNG for web pages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct rgb_colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

inline constexpr int palette_size = 256;

class indexed_canvas {
 public:
  // Every pixel starts as palette entry `background`.
  indexed_canvas(int width, int height, std::uint8_t background);

  int width() const { return width_; }
  int height() const { return height_; }

  void set_palette_entry(std::uint8_t index, rgb_colour colour) { palette_[index] = colour; }

  // Pixels outside the canvas are silently left out, so callers may draw near the edges.
  void plot(int x, int y, std::uint8_t index);
  std::uint8_t at(int x, int y) const;

  // A line through both end points, with no gaps and no smoothing, drawn with a square
  // pen of `pen` by `pen` pixels whose top left corner follows the line.
  void draw_line(int x0, int y0, int x1, int y1, std::uint8_t index, int pen = 1);

  // The whole canvas as a Windows bitmap file: BITMAPINFOHEADER, the full 256-entry
  // palette, bottom-up rows each padded to a multiple of four bytes.
  std::string to_bmp() const;

  // The whole canvas as a PNG file: 8-bit palette pixels, the full 256-entry palette, and
  // the same 96 dots per inch as the bitmap. Compressed at zlib's best, so a web page
  // carries it small.
  std::string to_png() const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;  // top row first
  std::array<rgb_colour, palette_size> palette_{};
};
