// The test's bitmap reader on tiny hand-made files: row order, row padding, palette, refusals.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "bmp_reader.h"

namespace {

// Builds a tiny bitmap byte by byte and checks how read_bmp decodes it or refuses it. The put
// helpers append little-endian fields, tiny_bitmap joins them into a whole file, and with_byte
// spoils a single byte of one. The refusal cases are thus a good file with one thing wrong, apart
// from the empty one.
void put_u16(std::string& out, unsigned value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put_u32(std::string& out, unsigned long value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A 3 x 2 bitmap with a two-colour palette (red, blue); its rows need one padding byte each.
// Stored rows are "0 1 0" then "1 1 0", in stored order.
std::string tiny_bitmap(int stored_height, unsigned bits_per_pixel = 8, unsigned long compression = 0) {
  std::string out = "BM";
  // Headers of 14 and 40 bytes and two palette entries of 4 put the pixels at byte 62; two rows of
  // 4 bytes make the file 70 bytes long.
  const unsigned long pixel_offset = 14 + 40 + 2 * 4;
  put_u32(out, pixel_offset + 8);
  put_u32(out, 0);
  put_u32(out, pixel_offset);
  put_u32(out, 40);
  put_u32(out, 3);
  // A negative height wraps to its two's complement pattern, so -2 is stored as FE FF FF FF.
  put_u32(out, static_cast<unsigned long>(static_cast<long>(stored_height)));
  put_u16(out, 1);
  put_u16(out, bits_per_pixel);
  put_u32(out, compression);
  put_u32(out, 8);
  put_u32(out, 0);
  put_u32(out, 0);
  put_u32(out, 2);
  put_u32(out, 0);
  // The explicit length keeps the NUL bytes, at the first of which a plain literal would end.
  out += std::string("\x00\x00\xFF\x00", 4);  // red, as blue-green-red
  out += std::string("\xFF\x00\x00\x00", 4);  // blue
  out += std::string("\x00\x01\x00\x7F", 4);  // last byte is padding, never a pixel
  out += std::string("\x01\x01\x00\x7F", 4);
  return out;
}

TEST(bmp_reader, reads_bottom_up_rows_past_their_padding) {
  const bitmap_image image = read_bmp(tiny_bitmap(2));
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  // The second stored row, 1 1 0, comes out on top. A padding byte taken for a pixel would be
  // 0x7F, which the two-colour palette does not hold.
  EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{1, 1, 0, 0, 1, 0}));
  EXPECT_EQ(image.colour_at(0, 0), (rgb{0, 0, 255}));
  EXPECT_EQ(image.colour_at(0, 1), (rgb{255, 0, 0}));
}

TEST(bmp_reader, reads_top_down_rows_in_stored_order) {
  EXPECT_EQ(read_bmp(tiny_bitmap(-2)).pixels, (std::vector<std::uint8_t>{0, 1, 0, 1, 1, 0}));
}

struct malformed {
  const char* name;
  std::string bytes;
};

void PrintTo(const malformed& file, std::ostream* out) { *out << file.name; }

class bmp_reader_refusal : public testing::TestWithParam<malformed> {};

TEST_P(bmp_reader_refusal, throws_rather_than_guessing) {
  EXPECT_THROW(read_bmp(GetParam().bytes), std::runtime_error);
}

std::string with_byte(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

// Cutting one byte leaves 69 where the rows need 70. Byte 62 is the first pixel, and index 2 is
// one past the last palette entry.
INSTANTIATE_TEST_SUITE_P(
    files, bmp_reader_refusal,
    testing::Values(malformed{"empty", ""}, malformed{"wrong_signature", with_byte(tiny_bitmap(2), 0, 'X')},
                    malformed{"truncated_rows", tiny_bitmap(2).substr(0, tiny_bitmap(2).size() - 1)},
                    malformed{"twenty_four_bits", tiny_bitmap(2, 24)}, malformed{"compressed", tiny_bitmap(2, 8, 1)},
                    malformed{"index_beyond_palette", with_byte(tiny_bitmap(2), 62, '\x02')}),
    [](const testing::TestParamInfo<malformed>& info) { return info.param.name; });

}  // namespace
