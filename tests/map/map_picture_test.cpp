// The committed map pictures, at the natural size and at twice the size, against the room
// table and the accompanying cave, and deliberately spoilt pictures that the same checks
// must reject.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "bmp_reader.h"
#include "map_picture_checks.h"
#include "test_support.h"

namespace {

// A committed picture and the scale it is drawn at.
struct committed_picture_file {
  // Both the asset to read and the key of the two caches below.
  const char* name;
  int scale;
};

// The order matters: the sharp_map_picture test takes the first entry as the natural size and the
// second as twice that.
const committed_picture_file committed_pictures[] = {{"cave_map.bmp", 1}, {"cave_map@2x.bmp", 2}};

// GoogleTest finds this through the type's namespace and prints the file name in place of the raw
// bytes of the struct.
void PrintTo(const committed_picture_file& file, std::ostream* out) { *out << file.name; }

// Reads each file on first use and keeps it. References into a std::map stay valid when entries
// are added, so callers may hold the result while the other picture is loaded.
const std::string& committed_bytes(const committed_picture_file& file) {
  static std::map<std::string, std::string> bytes;
  auto [found, fresh] = bytes.try_emplace(file.name);
  if (fresh) found->second = asset_bytes(file.name);
  return found->second;
}

// One decoded image per file is shared by all tests of the run, so a test that changes pixels has
// to work on its own copy.
const bitmap_image& committed_picture(const committed_picture_file& file) {
  static std::map<std::string, bitmap_image> images;
  auto [found, fresh] = images.try_emplace(file.name);
  if (fresh) found->second = read_bmp(committed_bytes(file));
  return found->second;
}

// Worked out on first call, which lets the check objects below be built at start-up without
// loading the cave.
const std::vector<passage>& accompanying_passages() {
  static const std::vector<passage> passages = passages_of(state_with_accompanying_cave());
  return passages;
}

// No problems give an empty text, so comparing with "" makes a failing test print the whole list
// at once.
std::string listed(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) text += problem + "\n";
  return text;
}

// Test names may hold only letters, digits and underscores, so the file names, with their dot and
// @, cannot serve.
std::string picture_name(const testing::TestParamInfo<committed_picture_file>& info) {
  return info.param.scale == 1 ? "natural_size" : "at_scale_" + std::to_string(info.param.scale);
}

class committed_map_picture : public testing::TestWithParam<committed_picture_file> {
 protected:
  const bitmap_image& picture() const { return committed_picture(GetParam()); }
  int scale() const { return GetParam().scale; }
};

TEST_P(committed_map_picture, is_530_by_495_pixels_times_its_scale_of_8_bits_with_a_256_colour_palette) {
  const bitmap_image& image = picture();
  EXPECT_EQ(image.width, map_width * scale());
  EXPECT_EQ(image.height, map_height * scale());
  EXPECT_EQ(image.bits_per_pixel, 8);
  EXPECT_EQ(image.palette.size(), 256u);
  EXPECT_EQ(image.info_header_size, 40u) << "a plain BITMAPINFOHEADER";
  // The size stated in the header must equal the bytes really read, which shows a cut or padded
  // file.
  EXPECT_EQ(image.declared_file_size, committed_bytes(GetParam()).size());

  // Gathered from the pixels, so a colour that is merely listed in the palette does not count as
  // used.
  std::set<rgb> colours_used;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) colours_used.insert(image.colour_at(x, y));
  }
  EXPECT_LE(colours_used.size(), 256u);
  EXPECT_TRUE(colours_used.contains(black));
  EXPECT_TRUE(colours_used.contains(map_background));
}

// Takes no scale: the corners and the most common colour are the same question at any size.
TEST_P(committed_map_picture, has_the_light_grey_background) {
  EXPECT_EQ(listed(background_problems(picture())), "");
}

TEST_P(committed_map_picture, centres_each_room_number_on_its_point) {
  EXPECT_EQ(listed(room_number_problems(picture(), scale())), "");
}

// The shape check passes over rooms whose number is missing or has the wrong count of marks, so it
// means little unless the centring test above also passes.
TEST_P(committed_map_picture, shows_each_room_its_own_number) {
  EXPECT_EQ(listed(digit_shape_problems(picture(), scale())), "");
}

TEST_P(committed_map_picture, draws_every_passage_of_the_accompanying_cave) {
  // 20 rooms with three exits each, every passage listed from both ends, make 20 * 3 / 2 = 30.
  // With an empty list the check below would pass without looking at anything.
  ASSERT_EQ(accompanying_passages().size(), 30u);
  EXPECT_EQ(listed(passage_problems(picture(), accompanying_passages(), scale())), "");
}

// The counterpart of the passage test: that one finds ink that is missing, this one ink that is
// too much.
TEST_P(committed_map_picture, has_no_ink_off_the_numbers_and_passages) {
  EXPECT_EQ(listed(stray_ink_problems(picture(), accompanying_passages(), scale())), "");
}

// Runs every TEST_P of the fixture once for each picture, with names ending in /natural_size or
// /at_scale_2.
INSTANTIATE_TEST_SUITE_P(pictures, committed_map_picture, testing::ValuesIn(committed_pictures), picture_name);

// Each number of the sharp picture is its number at the natural size, drawn twice as
// large: the same digits in the same place, not some other picture of the right size.
TEST(sharp_map_picture, has_the_numbers_of_the_natural_size_at_twice_their_size_and_place) {
  const bitmap_image& natural = committed_picture(committed_pictures[0]);
  const bitmap_image& sharp = committed_picture(committed_pictures[1]);
  for (int room = 1; room <= room_count; ++room) {
    SCOPED_TRACE("room " + std::to_string(room));
    const point at = room_points[static_cast<std::size_t>(room - 1)];
    const auto small = number_blob_near(natural, at, 1);
    const auto large = number_blob_near(sharp, scaled(at, 2), 2);
    // Stops here if either number is missing, since both are dereferenced from now on.
    ASSERT_TRUE(small && large);
    EXPECT_EQ(large->left, 2 * small->left);
    EXPECT_EQ(large->top, 2 * small->top);
    // The right edge is the last inked column, and that pixel becomes two: 270 turns into 540 and
    // 541, hence the + 1.
    EXPECT_EQ(large->right, 2 * small->right + 1);
    EXPECT_EQ(large->bottom, 2 * small->bottom + 1);
    // Each pixel becomes a 2 x 2 block. Smoothing the steps of a stroke may turn one
    // corner of a block, never more, so ink stays mostly ink and paper mostly paper.
    for (int y = small->top; y <= small->bottom; ++y) {
      for (int x = small->left; x <= small->right; ++x) {
        // Each bool adds 0 or 1, so `inked` is the number of black pixels in the block, 0 to 4.
        const int inked = sharp.is_black(2 * x, 2 * y) + sharp.is_black(2 * x + 1, 2 * y) +
                          sharp.is_black(2 * x, 2 * y + 1) + sharp.is_black(2 * x + 1, 2 * y + 1);
        if (natural.is_black(x, y)) {
          EXPECT_GE(inked, 3) << "ink at " << x << ", " << y;
        } else {
          EXPECT_LE(inked, 1) << "paper at " << x << ", " << y;
        }
      }
    }
  }
}

// Spoiling a copy of a committed picture in memory shows that each check can fail, at
// either scale.

std::uint8_t palette_index_of(const bitmap_image& image, rgb colour) {
  // Pixels are stored as palette indices, so a colour can be painted only if the palette has it.
  // The first match is used.
  for (std::size_t i = 0; i < image.palette.size(); ++i) {
    if (image.palette[i] == colour) return static_cast<std::uint8_t>(i);
  }
  throw std::runtime_error("colour missing from the palette");
}

void paint(bitmap_image& image, point p, rgb colour) {
  // Pixels outside the picture are dropped silently. The number_missing case relies on it: shifted
  // by 1000 natural pixels, the number lands beyond the right edge and is gone.
  if (image.contains(p.x, p.y)) image.set_index(p.x, p.y, palette_index_of(image, colour));
}

// Paints the block that a pixel of the natural size becomes at `scale`.
void paint_block(bitmap_image& image, point natural, int scale, rgb colour) {
  const point corner = scaled(natural, scale);
  for (int dy = 0; dy < scale; ++dy) {
    for (int dx = 0; dx < scale; ++dx) paint(image, {corner.x + dx, corner.y + dy}, colour);
  }
}

// Lifts the number of `room` off the picture and puts it down again `shift` natural
// pixels from where it was.
void move_number(bitmap_image& image, int scale, int room, point shift) {
  // The blob is a copy of the pixel positions, so it remains usable after the picture is painted
  // over.
  const auto blob = number_blob_near(image, scaled(room_points[static_cast<std::size_t>(room - 1)], scale), scale);
  if (!blob) throw std::runtime_error("no number to move");
  // The old place is cleared completely before anything is drawn. With a shift of 3 px the places
  // overlap, and a single loop would wipe out pixels just drawn.
  for (const point p : blob->pixels) paint(image, p, map_background);
  for (const point p : blob->pixels) paint(image, {p.x + shift.x * scale, p.y + shift.y * scale}, black);
}

void swap_numbers(bitmap_image& image, int scale, int room_a, int room_b) {
  const point a = scaled(room_points[static_cast<std::size_t>(room_a - 1)], scale);
  const point b = scaled(room_points[static_cast<std::size_t>(room_b - 1)], scale);
  // Both numbers are found before either is touched; a number already put down in the other's
  // place would otherwise be picked up again.
  const auto blob_a = number_blob_near(image, a, scale);
  const auto blob_b = number_blob_near(image, b, scale);
  if (!blob_a || !blob_b) throw std::runtime_error("no numbers to swap");
  for (const auto* blob : {&*blob_a, &*blob_b}) {
    for (const point p : blob->pixels) paint(image, p, map_background);
  }
  // Moving by the difference of the points keeps each number's offset from its point. From room 16
  // at (219, 279) to room 19 at (328, 206) that is 109 px right and 73 px up.
  for (const point p : blob_a->pixels) paint(image, {p.x + b.x - a.x, p.y + b.y - a.y}, black);
  for (const point p : blob_b->pixels) paint(image, {p.x + a.x - b.x, p.y + a.y - b.y}, black);
}

// Paints every pixel within `reach` natural pixels of the stretch between fractions
// `from` and `to` of the straight way from room a's point to room b's.
void paint_along(bitmap_image& image, int scale, int room_a, int room_b, double from, double to, double reach,
                 rgb colour) {
  const point a = scaled(room_points[static_cast<std::size_t>(room_a - 1)], scale);
  const point b = scaled(room_points[static_cast<std::size_t>(room_b - 1)], scale);
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  // A quarter pixel per step, so rounding skips no pixel on the way. The two rooms must differ, as
  // the length is a divisor.
  for (double t = from; t <= to; t += 0.25 / length) {
    const double x = a.x + t * (b.x - a.x);
    const double y = a.y + t * (b.y - a.y);
    // A reach of 0 draws a line one pixel thick. A reach of 2 covers 5 px across at scale 1 and 9
    // at scale 2, wide enough to clear a passage's ink together with the tolerance around it.
    const int spread = static_cast<int>(std::floor(reach * scale));
    for (int dy = -spread; dy <= spread; ++dy) {
      for (int dx = -spread; dx <= spread; ++dx) {
        paint(image, {static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy}, colour);
      }
    }
  }
}

using picture_check = std::function<std::vector<std::string>(const bitmap_image&, int scale)>;

struct spoilt_picture {
  const char* name;
  // Changes the image it is given in place.
  std::function<void(bitmap_image&, int scale)> spoil;
  picture_check check;
  // What the check must report, at the given scale.
  std::function<std::string(int scale)> expected_problem;
};

void PrintTo(const spoilt_picture& spoilt, std::ostream* out) { *out << spoilt.name; }

// The signatures match, so the functions are stored directly; the others below need a lambda to
// drop the scale or supply the passages.
const picture_check numbers = room_number_problems;
const picture_check digits = digit_shape_problems;
const picture_check background = [](const bitmap_image& image, int) { return background_problems(image); };
const picture_check passages = [](const bitmap_image& image, int scale) {
  return passage_problems(image, accompanying_passages(), scale);
};
const picture_check stray_ink = [](const bitmap_image& image, int scale) {
  return stray_ink_problems(image, accompanying_passages(), scale);
};

// A problem text that reads the same at every scale.
std::function<std::string(int)> saying(const char* text) {
  // Captures the pointer, not the characters, so the text must outlive the returned function, as a
  // string literal does.
  return [text](int) { return std::string(text); };
}

// "(x, y)" for a point of the natural size, where it lies at the given scale.
std::string at_scale(point natural, int scale) {
  // Must give the same format as describe() in the checks, because the tests search for this text
  // in their reports.
  const point p = scaled(natural, scale);
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// Each row pairs one fault with the check that has to notice it. Shifts are chosen just beyond the
// limits: 3 px exceeds the tolerance of 2, and 2 px each way does so only along the diagonal. The
// gap in passage 1-2 is 3 px long plus the 2 px reach at both ends, so the one-pixel leeway of the
// passage check cannot bridge it.
const spoilt_picture spoilt_pictures[] = {
    {"number_moved_3_px_right", [](bitmap_image& i, int s) { move_number(i, s, 9, {3, 0}); }, numbers,
     saying("room 9: number centred")},
    {"number_moved_3_px_up", [](bitmap_image& i, int s) { move_number(i, s, 13, {0, -3}); }, numbers,
     saying("room 13: number centred")},
    {"number_moved_2_px_each_way", [](bitmap_image& i, int s) { move_number(i, s, 5, {2, 2}); }, numbers,
     saying("room 5: number centred")},
    {"number_missing", [](bitmap_image& i, int s) { move_number(i, s, 16, {1000, 0}); }, numbers,
     saying("room 16: no number")},
    {"line_running_into_a_number", [](bitmap_image& i, int s) { paint_along(i, s, 8, 9, 0.0, 1.0, 0.0, black); },
     numbers,
     [](int s) {
       // The whole message is given, so the place is tested as well: (265, 86) at scale 1, (530,
       // 172) at scale 2.
       return "room 9: no number near " + at_scale({265, 86}, s) + " (missing, or a line runs into it)";
     }},
    {"numbers_swapped", [](bitmap_image& i, int s) { swap_numbers(i, s, 16, 19); }, digits,
     saying("room 16: its 6 differs from the 6 of room 6")},
    {"passage_dropped",
     [](bitmap_image& i, int s) { paint_along(i, s, 16, 20, 0.2, 0.8, 2.0, map_background); }, passages,
     saying("passage 16-20: no ink")},
    // Passage 1-2 is 293 px long: a gap of a few pixels halfway along.
    {"passage_broken_in_the_middle",
     [](bitmap_image& i, int s) { paint_along(i, s, 1, 2, 0.5, 0.5 + 3.0 / 293, 2.0, map_background); }, passages,
     saying("passage 1-2: no ink at")},
    {"passage_where_there_is_none",
     [](bitmap_image& i, int s) { paint_along(i, s, 17, 20, 0.2, 0.8, 0.0, black); }, stray_ink,
     saying("black pixels lie on no passage")},
    {"lone_speck", [](bitmap_image& i, int s) { paint_block(i, {60, 440}, s, black); }, stray_ink,
     [](int s) { return "the first at " + at_scale({60, 440}, s); }},
    {"white_background", [](bitmap_image& i, int) { i.palette[i.index_at(0, 0)] = {255, 255, 255}; }, background,
     saying("corner (0, 0)")},
};

// The parameter is a pair of fault and picture, so 11 faults on 2 pictures make 22 tests.
class spoilt_map_picture
    : public testing::TestWithParam<std::tuple<spoilt_picture, committed_picture_file>> {};

TEST_P(spoilt_map_picture, is_rejected_by_the_check_for_its_fault) {
  const auto& [spoilt, file] = GetParam();
  // A copy, because the committed image is cached and shared with the other tests.
  bitmap_image image = committed_picture(file);
  spoilt.spoil(image, file.scale);
  // Both parts are compared because white_background changes only the palette and the other faults
  // only the pixels. A fault that altered nothing would prove nothing about the check.
  ASSERT_FALSE(image.pixels == committed_picture(file).pixels && image.palette == committed_picture(file).palette)
      << "the spoiling changed nothing";
  const std::string problems = listed(spoilt.check(image, file.scale));
  // A search, not an equality: a fault may cause further problems, and most expected texts are
  // only the part of the message that identifies the fault.
  EXPECT_NE(problems.find(spoilt.expected_problem(file.scale)), std::string::npos) << "problems found:\n"
                                                                                   << problems;
}

// Joins both parameters so that each name is unique, as in lone_speck_natural_size and
// lone_speck_at_scale_2.
std::string spoilt_picture_name(const testing::TestParamInfo<spoilt_map_picture::ParamType>& info) {
  const int scale = std::get<1>(info.param).scale;
  return std::string(std::get<0>(info.param).name) + (scale == 1 ? "_natural_size" : "_at_scale_" + std::to_string(scale));
}

INSTANTIATE_TEST_SUITE_P(faults, spoilt_map_picture,
                         testing::Combine(testing::ValuesIn(spoilt_pictures), testing::ValuesIn(committed_pictures)),
                         spoilt_picture_name);

}  // namespace
