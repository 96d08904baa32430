// A small reader for 8-bit palette Windows bitmaps, enough to inspect the map picture.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const rgb&) const = default;
  auto operator<=>(const rgb&) const = default;
};

inline constexpr rgb black{0, 0, 0};

struct bitmap_image {
  std::uint32_t declared_file_size = 0;  // as the file header gives it
  std::uint32_t info_header_size = 0;
  int width = 0;
  int height = 0;
  int bits_per_pixel = 0;
  std::vector<rgb> palette;
  std::vector<std::uint8_t> pixels;  // palette indices, top row first

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint8_t index_at(int x, int y) const { return pixels[offset(x, y)]; }
  void set_index(int x, int y, std::uint8_t index) { pixels[offset(x, y)] = index; }
  rgb colour_at(int x, int y) const { return palette[index_at(x, y)]; }
  // Outside the picture counts as not black.
  bool is_black(int x, int y) const { return contains(x, y) && colour_at(x, y) == black; }

 private:
  std::size_t offset(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  }
};

// Decodes an uncompressed 8-bit bitmap with a BITMAPINFOHEADER (or a later, longer
// header); rows may be stored bottom-up or top-down. Anything else, or a file too short
// for what its headers promise, raises std::runtime_error.
bitmap_image read_bmp(std::string_view bytes);
