// Drawing on the indexed canvas and encoding it as an 8-bit Windows bitmap or a PNG.
#include "render_map_canvas.h"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace {

constexpr std::uint32_t file_header_size = 14;
constexpr std::uint32_t info_header_size = 40;
// Four bytes an entry make 1024, so the pixels of a bitmap start at byte 14 + 40 + 1024 = 1078.
constexpr std::uint32_t palette_bytes = palette_size * 4;
// 96 / 0.0254 is 3779.5, rounded up to a whole number; both file formats store the density per
// metre.
constexpr std::int32_t pixels_per_metre = 3780;  // 96 dots per inch

// Bitmap headers are little-endian whatever the machine is.
void put_u16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void put_u32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// PNG's numbers are big-endian.
void put_u32_big_endian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A PNG chunk: its length, type and data, and the CRC of the type and data.
void put_png_chunk(std::string& out, const char (&type)[5], const std::string& data) {
  put_u32_big_endian(out, static_cast<std::uint32_t>(data.size()));
  // Joined in one string because the CRC runs over both, while the length written before them
  // stays out of it. The 4 drops the literal's terminating zero.
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  // The inner call, given no data, returns zlib's starting value for the checksum.
  const auto crc = ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(typed.data()),
                           static_cast<uInt>(typed.size()));
  put_u32_big_endian(out, static_cast<std::uint32_t>(crc));
}

std::string zlib_compressed(const std::string& bytes) {
  // The bound is the worst case for this many bytes, so incompressible pixels still fit. compress2
  // takes `size` as the room available and sets it to the length used, which is why the string is
  // cut down afterwards.
  uLongf size = ::compressBound(static_cast<uLong>(bytes.size()));
  std::string compressed(size, '\0');
  if (::compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("cannot compress the picture");
  }
  compressed.resize(size);
  return compressed;
}

}  // namespace

indexed_canvas::indexed_canvas(int width, int height, std::uint8_t background)
    : width_(width), height_(height) {
  // Checked before the sizes are multiplied, as a negative one would turn into a huge unsigned
  // number.
  if (width <= 0 || height <= 0) throw std::invalid_argument("a canvas needs a positive size");
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background);
}

void indexed_canvas::plot(int x, int y, std::uint8_t index) {
  // Both coordinates are tested on their own: an x equal to the width would otherwise land on the
  // first pixel of the next row.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = index;
}

std::uint8_t indexed_canvas::at(int x, int y) const {
  return pixels_.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x));
}

void indexed_canvas::draw_line(int x0, int y0, int x1, int y1, std::uint8_t index, int pen) {
  // Bresenham's walk in integers only, so every machine draws the same pixels.
  const int dx = std::abs(x1 - x0);
  // Kept negative, so `error` gains dy for a step in x and dx for a step in y, and the two balance
  // out along the line. From (0, 0) to (3, 1), dx is 3, dy is -1 and error starts at 2; the walk
  // visits (0, 0), (1, 0), (2, 1) and (3, 1).
  const int dy = -std::abs(y1 - y0);
  const int step_x = x0 < x1 ? 1 : -1;
  const int step_y = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    for (int y = y0; y < y0 + pen; ++y) {
      for (int x = x0; x < x0 + pen; ++x) plot(x, y, index);
    }
    // Tested after drawing, so the last point is included and a line whose ends coincide still
    // leaves one pen mark.
    if (x0 == x1 && y0 == y1) return;
    // Taken once for both tests, since the x step changes `error`. When both pass, the walk moves
    // diagonally.
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x0 += step_x;
    }
    if (doubled <= dx) {
      error += dx;
      y0 += step_y;
    }
  }
}

std::string indexed_canvas::to_bmp() const {
  // Rounds up to a multiple of four: a width of 530 gives 533 & ~3 = 532.
  const std::uint32_t row_bytes = (static_cast<std::uint32_t>(width_) + 3u) & ~3u;
  const std::uint32_t image_bytes = row_bytes * static_cast<std::uint32_t>(height_);
  const std::uint32_t pixel_offset = file_header_size + info_header_size + palette_bytes;

  std::string out;
  out.reserve(pixel_offset + image_bytes);
  out += "BM";
  put_u32(out, pixel_offset + image_bytes);
  put_u32(out, 0);  // two reserved words
  put_u32(out, pixel_offset);

  put_u32(out, info_header_size);
  put_u32(out, static_cast<std::uint32_t>(width_));
  put_u32(out, static_cast<std::uint32_t>(height_));  // positive: bottom row first
  put_u16(out, 1);                                     // colour planes
  put_u16(out, 8);                                     // bits per pixel
  put_u32(out, 0);                                     // uncompressed
  put_u32(out, image_bytes);
  put_u32(out, static_cast<std::uint32_t>(pixels_per_metre));
  put_u32(out, static_cast<std::uint32_t>(pixels_per_metre));
  put_u32(out, palette_size);  // colours in the palette
  put_u32(out, 0);             // all of them matter

  // A bitmap's palette entry is blue, green, red and a zero byte, the reverse of the PNG's order.
  for (const rgb_colour& colour : palette_) {
    out.push_back(static_cast<char>(colour.blue));
    out.push_back(static_cast<char>(colour.green));
    out.push_back(static_cast<char>(colour.red));
    out.push_back('\0');
  }

  // pixels_ holds the top row first, so the rows are walked backwards to match the positive height
  // in the header.
  for (int y = height_ - 1; y >= 0; --y) {
    const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    out.append(row, row + width_);
    // Adds zero to three bytes; two for a width of 530.
    out.append(row_bytes - static_cast<std::uint32_t>(width_), '\0');
  }
  return out;
}

std::string indexed_canvas::to_png() const {
  std::string header;
  put_u32_big_endian(header, static_cast<std::uint32_t>(width_));
  put_u32_big_endian(header, static_cast<std::uint32_t>(height_));
  header += '\x08';  // bits per pixel
  header += '\x03';  // palette colours
  header += std::string(3, '\0');  // deflate, adaptive filtering, no interlacing

  std::string palette;
  for (const rgb_colour& colour : palette_) {
    palette.push_back(static_cast<char>(colour.red));
    palette.push_back(static_cast<char>(colour.green));
    palette.push_back(static_cast<char>(colour.blue));
  }

  std::string density;
  put_u32_big_endian(density, static_cast<std::uint32_t>(pixels_per_metre));
  put_u32_big_endian(density, static_cast<std::uint32_t>(pixels_per_metre));
  density += '\x01';  // per metre

  // Each row after filter type 0 (none): the best choice for palette pixels.
  std::string rows;
  // One byte more per row, for the filter type in front of its pixels.
  rows.reserve(pixels_.size() + static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    rows += '\0';
    rows.append(row, row + width_);
  }

  std::string out = "\x89PNG\r\n\x1a\n";
  // The order matters: IHDR has to come first and IEND last, and both the palette and the density
  // must precede the pixel data.
  put_png_chunk(out, "IHDR", header);
  put_png_chunk(out, "PLTE", palette);
  put_png_chunk(out, "pHYs", density);
  // All rows go into a single zlib stream in a single chunk.
  put_png_chunk(out, "IDAT", zlib_compressed(rows));
  put_png_chunk(out, "IEND", "");
  return out;
}
