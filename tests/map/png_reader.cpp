// Decoding render_map's 8-bit palette PNGs: the chunks and their CRCs, the palette, and the
// zlib stream of unfiltered rows.
#include "png_reader.h"

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace {

// Walks the chunks behind the signature, checking each CRC before the content is used, and gathers
// size, palette and compressed bytes on the way. Only after IEND are the joined IDAT bytes
// inflated in one go, each row relieved of its leading filter byte and each pixel held against the
// palette. A failed check leaves through reject, which throws, so the caller never gets a
// half-read picture.
[[noreturn]] void reject(const std::string& why) { throw std::runtime_error("not a readable palette PNG: " + why); }

// Most significant byte first: 00 00 01 02 gives 258. The cast to unsigned char keeps bytes from
// 0x80 up from turning negative and flooding the higher bits. The bounds check also stops the
// chunk loop in a file that ends without IEND.
std::uint32_t u32_big_endian_at(std::string_view bytes, std::size_t at) {
  if (at + 4 > bytes.size()) reject("cut short");
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint32_t crc_of(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace

bitmap_image read_png(std::string_view bytes) {
  if (bytes.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) reject("no PNG signature");
  bitmap_image image;
  std::string compressed;
  bool ended = false;
  for (std::size_t at = 8; !ended;) {
    const std::uint32_t length = u32_big_endian_at(bytes, at);
    // Length, type and CRC take 4 bytes each besides the data: an IHDR at 8 with 13 bytes of data
    // puts the next chunk at 33.
    if (at + 12 + length > bytes.size()) reject("a chunk runs past the end");
    // The CRC covers type and data but not the length field.
    const std::string_view typed = bytes.substr(at + 4, 4 + length);
    if (crc_of(typed) != u32_big_endian_at(bytes, at + 8 + length)) reject("a chunk's CRC is wrong");
    const std::string_view type = typed.substr(0, 4);
    const std::string_view data = typed.substr(4);
    if (type == "IHDR") {
      if (data.size() != 13) reject("IHDR of " + std::to_string(data.size()) + " bytes");
      image.width = static_cast<int>(u32_big_endian_at(data, 0));
      image.height = static_cast<int>(u32_big_endian_at(data, 4));
      image.bits_per_pixel = static_cast<unsigned char>(data[8]);
      if (image.bits_per_pixel != 8 || data[9] != 3) reject("not 8-bit palette pixels");
      if (data[10] != 0 || data[11] != 0 || data[12] != 0) reject("unknown compression, filtering or interlacing");
    } else if (type == "PLTE") {
      if (data.size() % 3 != 0) reject("a palette of " + std::to_string(data.size()) + " bytes");
      for (std::size_t entry = 0; entry < data.size(); entry += 3) {
        image.palette.push_back({static_cast<std::uint8_t>(data[entry]), static_cast<std::uint8_t>(data[entry + 1]),
                                 static_cast<std::uint8_t>(data[entry + 2])});
      }
    } else if (type == "IDAT") {
      // One zlib stream may be split between IDAT chunks at any byte, so the pieces cannot be
      // inflated singly.
      compressed += data;
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  // Also catches a size of 2^31 or more, which the cast to int made negative.
  if (image.width <= 0 || image.height <= 0) reject("no size");

  const std::size_t row_bytes = static_cast<std::size_t>(image.width) + 1;
  std::string rows(row_bytes * static_cast<std::size_t>(image.height), '\0');
  // Goes in as the room available and comes back as the bytes written, so a stream that is too
  // short shows up in the comparison below.
  uLongf size = static_cast<uLongf>(rows.size());
  if (::uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
      size != rows.size()) {
    reject("the pixels do not inflate to the picture's size");
  }
  for (int y = 0; y < image.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * row_bytes;
    if (rows[row] != 0) reject("row " + std::to_string(y) + " is filtered");
    for (std::size_t x = 1; x < row_bytes; ++x) {
      const auto index = static_cast<std::uint8_t>(rows[row + x]);
      if (index >= image.palette.size()) reject("a pixel past the palette");
      image.pixels.push_back(index);
    }
  }
  return image;
}
