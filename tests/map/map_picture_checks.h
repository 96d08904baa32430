// What a correct map picture looks like, as checks that list every problem they find. The
// checks take the scale the picture was drawn at: 1 for the natural size, 2 for the sharp
// picture of screens scaled by two, where every length and tolerance doubles.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bmp_reader.h"
#include "game_state.h"

struct point {
  int x = 0;
  int y = 0;
  bool operator==(const point&) const = default;
};

inline constexpr int map_width = 530;
inline constexpr int map_height = 495;
inline constexpr rgb map_background{240, 240, 240};

// Where the centre of each room's number must lie (within 2 pixels), room 1 first, at
// the natural size.
extern const std::array<point, room_count> room_points;

// Where a point of the natural size lies in a picture drawn `scale` times as large: the
// top left corner of the scale-by-scale block it becomes.
point scaled(point natural, int scale);

// A passage as (lower room, higher room).
using passage = std::pair<int, int>;

// Every passage of the cave once, whichever of its two rooms lists it.
std::vector<passage> passages_of(const game_state& state);

// The black pixels that make up one room's number, and the box around them.
struct number_blob {
  std::vector<point> pixels;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The marks (8-connected groups of black pixels) that lie wholly within the space a
// number may take around `centre` (a point of the picture drawn at `scale`): the digits
// of the room's number. Passage lines reach far beyond that space, so they never count,
// and a line running into a number takes that digit with it. Empty when no mark lies
// wholly within the space.
std::optional<number_blob> number_blob_near(const bitmap_image& image, point centre, int scale);

// Corners and the most common colour are the light grey background.
std::vector<std::string> background_problems(const bitmap_image& image);

// Each room has a number 11 to 13 pixels high, one blob per digit, no line running into
// it, centred within 2 pixels of its point (all of it times the scale).
std::vector<std::string> room_number_problems(const bitmap_image& image, int scale);

// The same digit looks the same in every number and different digits look different,
// so each room shows its own number and not another's.
std::vector<std::string> digit_shape_problems(const bitmap_image& image, int scale);

// Ink along every passage between the two rooms' numbers, allowing a pixel either way
// (times the scale).
std::vector<std::string> passage_problems(const bitmap_image& image, const std::vector<passage>& passages,
                                          int scale);

// Every black pixel belongs to a room's number or lies on one of the passages.
std::vector<std::string> stray_ink_problems(const bitmap_image& image, const std::vector<passage>& passages,
                                            int scale);
