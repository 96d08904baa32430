// The committed map picture against the room table and the accompanying cave, and
// deliberately spoilt pictures that the same checks must reject.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bmp_reader.h"
#include "map_picture_checks.h"
#include "test_support.h"

namespace {

const std::string& committed_bytes() {
  static const std::string bytes = asset_bytes("cave_map.bmp");
  return bytes;
}

const bitmap_image& committed_picture() {
  static const bitmap_image image = read_bmp(committed_bytes());
  return image;
}

const std::vector<passage>& accompanying_passages() {
  static const std::vector<passage> passages = passages_of(state_with_accompanying_cave());
  return passages;
}

std::string listed(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) text += problem + "\n";
  return text;
}

TEST(committed_map_picture, is_530_by_495_pixels_of_8_bits_with_a_256_colour_palette) {
  const bitmap_image& image = committed_picture();
  EXPECT_EQ(image.width, map_width);
  EXPECT_EQ(image.height, map_height);
  EXPECT_EQ(image.bits_per_pixel, 8);
  EXPECT_EQ(image.palette.size(), 256u);
  EXPECT_EQ(image.info_header_size, 40u) << "a plain BITMAPINFOHEADER";
  EXPECT_EQ(image.declared_file_size, committed_bytes().size());

  std::set<rgb> colours_used;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) colours_used.insert(image.colour_at(x, y));
  }
  EXPECT_LE(colours_used.size(), 256u);
  EXPECT_TRUE(colours_used.contains(black));
  EXPECT_TRUE(colours_used.contains(map_background));
}

TEST(committed_map_picture, has_the_light_grey_background) {
  EXPECT_EQ(listed(background_problems(committed_picture())), "");
}

TEST(committed_map_picture, centres_each_room_number_on_its_point) {
  EXPECT_EQ(listed(room_number_problems(committed_picture())), "");
}

TEST(committed_map_picture, shows_each_room_its_own_number) {
  EXPECT_EQ(listed(digit_shape_problems(committed_picture())), "");
}

TEST(committed_map_picture, draws_every_passage_of_the_accompanying_cave) {
  ASSERT_EQ(accompanying_passages().size(), 30u);
  EXPECT_EQ(listed(passage_problems(committed_picture(), accompanying_passages())), "");
}

TEST(committed_map_picture, has_no_ink_off_the_numbers_and_passages) {
  EXPECT_EQ(listed(stray_ink_problems(committed_picture(), accompanying_passages())), "");
}

// Spoiling a copy of the committed picture in memory shows that each check can fail.

std::uint8_t palette_index_of(const bitmap_image& image, rgb colour) {
  for (std::size_t i = 0; i < image.palette.size(); ++i) {
    if (image.palette[i] == colour) return static_cast<std::uint8_t>(i);
  }
  throw std::runtime_error("colour missing from the palette");
}

void paint(bitmap_image& image, point p, rgb colour) {
  if (image.contains(p.x, p.y)) image.set_index(p.x, p.y, palette_index_of(image, colour));
}

// Lifts the number of `room` off the picture and puts it down again at `shift` from where it was.
void move_number(bitmap_image& image, int room, point shift) {
  const auto blob = number_blob_near(image, room_points[static_cast<std::size_t>(room - 1)]);
  if (!blob) throw std::runtime_error("no number to move");
  for (const point p : blob->pixels) paint(image, p, map_background);
  for (const point p : blob->pixels) paint(image, {p.x + shift.x, p.y + shift.y}, black);
}

void swap_numbers(bitmap_image& image, int room_a, int room_b) {
  const point a = room_points[static_cast<std::size_t>(room_a - 1)];
  const point b = room_points[static_cast<std::size_t>(room_b - 1)];
  const auto blob_a = number_blob_near(image, a);
  const auto blob_b = number_blob_near(image, b);
  if (!blob_a || !blob_b) throw std::runtime_error("no numbers to swap");
  for (const auto* blob : {&*blob_a, &*blob_b}) {
    for (const point p : blob->pixels) paint(image, p, map_background);
  }
  for (const point p : blob_a->pixels) paint(image, {p.x + b.x - a.x, p.y + b.y - a.y}, black);
  for (const point p : blob_b->pixels) paint(image, {p.x + a.x - b.x, p.y + a.y - b.y}, black);
}

// Paints every pixel within `reach` of the stretch between fractions `from` and `to` of
// the straight way from room a's point to room b's.
void paint_along(bitmap_image& image, int room_a, int room_b, double from, double to, double reach, rgb colour) {
  const point a = room_points[static_cast<std::size_t>(room_a - 1)];
  const point b = room_points[static_cast<std::size_t>(room_b - 1)];
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  for (double t = from; t <= to; t += 0.25 / length) {
    const double x = a.x + t * (b.x - a.x);
    const double y = a.y + t * (b.y - a.y);
    const int spread = static_cast<int>(std::floor(reach));
    for (int dy = -spread; dy <= spread; ++dy) {
      for (int dx = -spread; dx <= spread; ++dx) {
        paint(image, {static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy}, colour);
      }
    }
  }
}

using picture_check = std::function<std::vector<std::string>(const bitmap_image&)>;

struct spoilt_picture {
  const char* name;
  std::function<void(bitmap_image&)> spoil;
  picture_check check;
  const char* expected_problem;
};

const picture_check numbers = room_number_problems;
const picture_check digits = digit_shape_problems;
const picture_check background = background_problems;
const picture_check passages = [](const bitmap_image& image) {
  return passage_problems(image, accompanying_passages());
};
const picture_check stray_ink = [](const bitmap_image& image) {
  return stray_ink_problems(image, accompanying_passages());
};

const spoilt_picture spoilt_pictures[] = {
    {"number_moved_3_px_right", [](bitmap_image& i) { move_number(i, 9, {3, 0}); }, numbers,
     "room 9: number centred"},
    {"number_moved_3_px_up", [](bitmap_image& i) { move_number(i, 13, {0, -3}); }, numbers, "room 13: number centred"},
    {"number_moved_2_px_each_way", [](bitmap_image& i) { move_number(i, 5, {2, 2}); }, numbers,
     "room 5: number centred"},
    {"number_missing", [](bitmap_image& i) { move_number(i, 16, {1000, 0}); }, numbers, "room 16: no number"},
    {"line_running_into_a_number", [](bitmap_image& i) { paint_along(i, 8, 9, 0.0, 1.0, 0.0, black); }, numbers,
     "room 9: no number near (265, 86) (missing, or a line runs into it)"},
    {"numbers_swapped", [](bitmap_image& i) { swap_numbers(i, 16, 19); }, digits,
     "room 16: its 6 differs from the 6 of room 6"},
    {"passage_dropped", [](bitmap_image& i) { paint_along(i, 16, 20, 0.2, 0.8, 2.0, map_background); }, passages,
     "passage 16-20: no ink"},
    // Passage 1-2 is 293 px long: a gap of a few pixels halfway along.
    {"passage_broken_in_the_middle",
     [](bitmap_image& i) { paint_along(i, 1, 2, 0.5, 0.5 + 3.0 / 293, 2.0, map_background); }, passages,
     "passage 1-2: no ink at"},
    {"passage_where_there_is_none", [](bitmap_image& i) { paint_along(i, 17, 20, 0.2, 0.8, 0.0, black); },
     stray_ink, "black pixels lie on no passage"},
    {"lone_speck", [](bitmap_image& i) { paint(i, {60, 440}, black); }, stray_ink, "the first at (60, 440)"},
    {"white_background", [](bitmap_image& i) { i.palette[i.index_at(0, 0)] = {255, 255, 255}; }, background,
     "corner (0, 0)"},
};

class spoilt_map_picture : public testing::TestWithParam<spoilt_picture> {};

TEST_P(spoilt_map_picture, is_rejected_by_the_check_for_its_fault) {
  bitmap_image image = committed_picture();
  GetParam().spoil(image);
  ASSERT_FALSE(image.pixels == committed_picture().pixels && image.palette == committed_picture().palette)
      << "the spoiling changed nothing";
  EXPECT_NE(listed(GetParam().check(image)).find(GetParam().expected_problem), std::string::npos)
      << "problems found:\n" << listed(GetParam().check(image));
}

INSTANTIATE_TEST_SUITE_P(faults, spoilt_map_picture, testing::ValuesIn(spoilt_pictures),
                         [](const testing::TestParamInfo<spoilt_picture>& info) { return info.param.name; });

}  // namespace
