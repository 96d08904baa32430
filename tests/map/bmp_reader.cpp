// Decoding 8-bit palette Windows bitmaps: headers, palette and padded rows.
#include "bmp_reader.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Decodes the bytes of a bitmap into a bitmap_image, or raises std::runtime_error at the first
// thing it cannot accept. The little-endian helpers do no bounds checks of their own, so read_bmp
// compares sizes with the length of the input before it reads each part. It goes through headers,
// palette and pixel rows in that order, since each part's position or limits come from the one
// before.
constexpr std::size_t file_header_size = 14;
constexpr std::size_t smallest_info_header = 40;

std::uint32_t u32_at(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // The step through unsigned char matters where char is signed: a byte of 0xFF would otherwise
    // widen to all ones and overwrite the higher bytes.
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

std::uint16_t u16_at(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::int32_t i32_at(std::string_view bytes, std::size_t at) { return static_cast<std::int32_t>(u32_at(bytes, at)); }

[[noreturn]] void reject(const std::string& why) { throw std::runtime_error("not a readable 8-bit bitmap: " + why); }

}  // namespace

bitmap_image read_bmp(std::string_view bytes) {
  // The header fields read below end at byte 50, so these 54 bytes cover them all.
  if (bytes.size() < file_header_size + smallest_info_header) reject("too short for its headers");
  if (bytes.substr(0, 2) != "BM") reject("no BM signature");
  const std::size_t pixel_offset = u32_at(bytes, 10);
  const std::size_t info_size = u32_at(bytes, 14);
  if (info_size < smallest_info_header) reject("info header of " + std::to_string(info_size) + " bytes");
  if (file_header_size + info_size > bytes.size()) reject("info header runs past the end");

  bitmap_image image;
  image.declared_file_size = u32_at(bytes, 2);
  image.info_header_size = static_cast<std::uint32_t>(info_size);
  image.width = i32_at(bytes, 18);
  const std::int32_t stored_height = i32_at(bytes, 22);
  // INT32_MIN is refused because its absolute value does not fit in an int32_t, which would make
  // std::abs below undefined.
  if (image.width <= 0 || stored_height == 0 || stored_height == INT32_MIN) reject("empty or impossible size");
  image.height = std::abs(stored_height);
  if (u16_at(bytes, 26) != 1) reject("colour planes other than 1");
  image.bits_per_pixel = u16_at(bytes, 28);
  if (image.bits_per_pixel != 8) reject(std::to_string(image.bits_per_pixel) + " bits per pixel");
  if (u32_at(bytes, 30) != 0) reject("compressed");

  const std::uint32_t colours_used = u32_at(bytes, 46);
  // A count of zero stands for the full 256 colours of an 8-bit image.
  const std::size_t palette_entries = colours_used == 0 ? 256 : colours_used;
  if (palette_entries > 256) reject(std::to_string(palette_entries) + " palette entries");
  const std::size_t palette_at = file_header_size + info_size;
  if (palette_at + 4 * palette_entries > bytes.size()) reject("palette runs past the end");
  for (std::size_t entry = 0; entry < palette_entries; ++entry) {
    const std::size_t at = palette_at + 4 * entry;  // blue, green, red, unused
    image.palette.push_back({static_cast<std::uint8_t>(bytes[at + 2]), static_cast<std::uint8_t>(bytes[at + 1]),
                             static_cast<std::uint8_t>(bytes[at])});
  }

  const std::size_t width = static_cast<std::size_t>(image.width);
  const std::size_t height = static_cast<std::size_t>(image.height);
  // Rows are padded to a multiple of four bytes: a width of 3 takes 4 bytes, a width of 4 takes 4,
  // and a width of 5 takes 8.
  const std::size_t row_bytes = (width + 3) / 4 * 4;
  if (pixel_offset < palette_at + 4 * palette_entries || pixel_offset + row_bytes * height > bytes.size()) {
    reject("pixel rows run past the end");
  }
  const bool bottom_up = stored_height > 0;
  image.pixels.resize(width * height);
  for (std::size_t row = 0; row < height; ++row) {
    // A positive height means the bottom row is stored first. With a height of 2, stored row 0
    // goes to y 1 and stored row 1 to y 0.
    const std::size_t y = bottom_up ? height - 1 - row : row;
    for (std::size_t x = 0; x < width; ++x) {
      const auto index = static_cast<std::uint8_t>(bytes[pixel_offset + row * row_bytes + x]);
      // Refusing such an index here lets colour_at look up the palette of a freshly read image
      // without a check.
      if (index >= palette_entries) reject("pixel index beyond the palette");
      image.pixels[y * width + x] = index;
    }
  }
  return image;
}
