// The checks of the map picture: numbers found as blobs of black pixels, passages sampled
// along their lines, and every other black pixel accounted for.
#include "map_picture_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

// Room r sits at index r - 1, so the order of the rows alone ties a number to its place. The
// points are natural-size pixels and go through scaled() before they are used on a larger picture:
// room 9 at (265, 86) is looked up at (530, 172) when the scale is 2.
const std::array<point, room_count> room_points = {{
    {119, 12},  {412, 12},  {505, 304}, {269, 481}, {23, 305},   // 1..5, the outer pentagon
    {112, 272}, {135, 187}, {171, 86},  {265, 86},  {356, 86},   // 6..10
    {397, 189}, {421, 271}, {346, 330}, {265, 374}, {185, 327},  // 11..15
    {219, 279}, {203, 203}, {264, 156}, {328, 206}, {304, 280},  // 16..20, the inner pentagon
}};

namespace {

// Lengths at the natural size; a picture drawn larger scales them all.
// The space a number may take around its point: two digits, each at most 12 px wide,
// at most 13 px high, centred within 2 px.
constexpr int number_space_half_width = 16;
// Two digits of 12 px reach 12 px either side of their middle, and a 13 px height reaches 6.5 px.
// With 3 px of displacement that makes 15 and 9.5, still inside 16 and 11, so a slightly moved
// number is found whole and reported as off centre, not as missing.
constexpr int number_space_half_height = 11;
// Measured as straight-line distance, so 2 px right and 2 px down together, about 2.83 px, is too
// far.
constexpr double centre_tolerance = 2.0;
// Multiplied by the digit count, so a two-digit number may span 24 px, the gap between its digits
// included.
constexpr int widest_digit = 12;
// Around a room's point, the number and the clear space the passages leave around it.
constexpr int number_zone_half_width = 18;
// Slightly larger than the space above, because a line may stop a little short of the number
// without counting as broken.
constexpr int number_zone_half_height = 14;
// A passage lying almost wholly inside the two zones would have nothing to sample and so no gaps;
// this minimum makes it a problem instead of a pass.
constexpr int fewest_samples_per_passage = 20;
// How far ink may lie from the ideal line between two room centres, in natural pixels: 3 px at
// scale 2.
constexpr double line_tolerance = 1.5;

// A room outside 1..20 (from a broken cave) throws rather than reading past the table.
point room_point(int room, int scale) { return scaled(room_points.at(static_cast<std::size_t>(room - 1)), scale); }

// Fractions are needed because the middle of a 2 x 2 block falls between pixels.
struct spot {
  double x = 0;
  double y = 0;
};

// Where the centre of a room's number belongs in a picture drawn at `scale`: the middle
// of the block its point becomes.
spot room_centre(int room, int scale) {
  const point corner = room_point(room, scale);
  // 0 at scale 1 and 0.5 at scale 2, so room 9 is centred at (530.5, 172.5) in the larger picture.
  const double half_block = (scale - 1) / 2.0;
  return {corner.x + half_block, corner.y + half_block};
}

int digit_count(int room) { return room < 10 ? 1 : 2; }

std::string describe(point p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// The blob's pixels split into 8-connected groups, left to right: one group per digit.
std::vector<std::vector<point>> connected_groups(const std::vector<point>& pixels) {
  // Pixels not yet given to a group. Taking each one out as it is reached puts every pixel in
  // exactly one group.
  std::set<std::pair<int, int>> left;
  for (const point p : pixels) left.insert({p.x, p.y});
  std::vector<std::vector<point>> groups;
  while (!left.empty()) {
    std::vector<point> group;
    std::vector<std::pair<int, int>> frontier{*left.begin()};
    // The seed goes at once; otherwise the neighbour search, which also looks at offset (0, 0),
    // would find it again.
    left.erase(left.begin());
    while (!frontier.empty()) {
      const auto [x, y] = frontier.back();
      frontier.pop_back();
      group.push_back({x, y});
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (const auto found = left.find({x + dx, y + dy}); found != left.end()) {
            frontier.push_back(*found);
            // The erase invalidates `found`, so the pixel has to be copied to the frontier first.
            left.erase(found);
          }
        }
      }
    }
    groups.push_back(std::move(group));
  }
  // digit_shape_problems pairs the first group with the first digit of the room's number, so the
  // groups must run left to right.
  std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
    const auto leftmost = [](const std::vector<point>& g) {
      return std::min_element(g.begin(), g.end(), [](point p, point q) { return p.x < q.x; })->x;
    };
    return leftmost(a) < leftmost(b);
  });
  return groups;
}

// A digit's ink as text, one line per row of its box, so shapes compare exactly.
std::string shape_of(const std::vector<point>& group) {
  // The group must hold at least one pixel. The box starts at that pixel and only grows.
  int left = group.front().x, right = left, top = group.front().y, bottom = top;
  for (const point p : group) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // Both edges belong to the box, hence the + 1. Cropping to the box makes the text independent of
  // where the digit stands in the picture.
  std::vector<std::string> rows(static_cast<std::size_t>(bottom - top + 1),
                                std::string(static_cast<std::size_t>(right - left + 1), '.'));
  for (const point p : group) rows[static_cast<std::size_t>(p.y - top)][static_cast<std::size_t>(p.x - left)] = '#';
  std::string shape;
  // The line ends keep boxes of different widths from giving the same text.
  for (const std::string& row : rows) shape += row + '\n';
  return shape;
}

// The edges count as inside. At scale 2 the zone reaches 36 px sideways and 28 px up and down.
bool in_number_zone(double x, double y, spot centre, int scale) {
  return std::abs(x - centre.x) <= number_zone_half_width * scale &&
         std::abs(y - centre.y) <= number_zone_half_height * scale;
}

// Looks at a square of 2 * reach + 1 pixels a side: 3 x 3 for a reach of 1, 5 x 5 for 2.
bool ink_within(const bitmap_image& image, int x, int y, int reach) {
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      if (image.is_black(x + dx, y + dy)) return true;
    }
  }
  return false;
}

double distance_to_segment(double x, double y, spot a, spot b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length_squared = dx * dx + dy * dy;
  // t is how far along the segment the nearest point lies. Clamping it makes ink beyond an end
  // measure from that end: for a segment from (0, 0) to (10, 0), the point (12, 0) gives t = 1.2,
  // clamped to 1, and a distance of 2.
  double t = length_squared == 0 ? 0 : ((x - a.x) * dx + (y - a.y) * dy) / length_squared;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

}  // namespace

point scaled(point natural, int scale) { return {natural.x * scale, natural.y * scale}; }

std::vector<passage> passages_of(const game_state& state) {
  std::set<passage> passages;
  for (int room = 1; room <= room_count; ++room) {
    for (const room_number exit : state.cave[static_cast<std::size_t>(room - 1)]) {
      // Room 1 listing 8 and room 8 listing 1 both become (1, 8), which the set keeps once. minmax
      // returns references, one of them to a temporary, so the pair must be copied into the set
      // within this expression.
      passages.insert(std::minmax(room, static_cast<int>(exit)));
    }
  }
  return {passages.begin(), passages.end()};
}

// Flood-fills from each black pixel of the space not yet visited and joins the marks that stay
// inside into one blob. A speck inside the space is joined too, and room_number_problems then
// counts it as an extra mark.
std::optional<number_blob> number_blob_near(const bitmap_image& image, point centre, int scale) {
  const int half_width = number_space_half_width * scale;
  const int half_height = number_space_half_height * scale;
  const auto in_space = [=](int x, int y) {
    return std::abs(x - centre.x) <= half_width && std::abs(y - centre.y) <= half_height;
  };
  std::optional<number_blob> blob;
  // Shared by all marks of this call, so a line already rejected is not walked again from its
  // other pixels in the space.
  std::set<std::pair<int, int>> seen;
  for (int y = centre.y - half_height; y <= centre.y + half_height; ++y) {
    for (int x = centre.x - half_width; x <= centre.x + half_width; ++x) {
      if (!image.is_black(x, y) || !seen.insert({x, y}).second) continue;
      // Follow the mark one step beyond the space, far enough to tell that it leaves it.
      std::vector<point> mark;
      bool leaves_space = false;
      std::vector<point> frontier{{x, y}};
      while (!frontier.empty()) {
        const point p = frontier.back();
        frontier.pop_back();
        mark.push_back(p);
        if (!in_space(p.x, p.y)) {
          leaves_space = true;
          // A pixel outside is not followed further; without this the fill would run along the
          // passages across the picture.
          continue;
        }
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            // Pixels are marked as seen when queued, not when taken out, so none is queued twice.
            if (image.is_black(p.x + dx, p.y + dy) && seen.insert({p.x + dx, p.y + dy}).second) {
              frontier.push_back({p.x + dx, p.y + dy});
            }
          }
        }
      }
      // If a line touches just one digit of a two-digit number, the other digit survives, and the
      // count of separate marks shows the loss.
      if (leaves_space) continue;
      // The box starts at a real pixel; starting from zeros would hold the left and top edges at
      // 0.
      if (!blob) blob = number_blob{{}, mark.front().x, mark.front().y, mark.front().x, mark.front().y};
      for (const point p : mark) {
        blob->pixels.push_back(p);
        blob->left = std::min(blob->left, p.x);
        blob->right = std::max(blob->right, p.x);
        blob->top = std::min(blob->top, p.y);
        blob->bottom = std::max(blob->bottom, p.y);
      }
    }
  }
  return blob;
}

std::vector<std::string> background_problems(const bitmap_image& image) {
  std::vector<std::string> problems;
  for (const point corner : {point{0, 0}, point{image.width - 1, 0}, point{0, image.height - 1},
                             point{image.width - 1, image.height - 1}}) {
    if (image.colour_at(corner.x, corner.y) != map_background) {
      problems.push_back("corner " + describe(corner) + " is not the background colour");
    }
  }
  // Correct corners alone would not show that the rest is background, so the colours of all pixels
  // are counted as well.
  std::map<rgb, long> uses;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) ++uses[image.colour_at(x, y)];
  }
  const auto most_common = std::max_element(uses.begin(), uses.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most_common->first != map_background) problems.push_back("the most common colour is not the background");
  return problems;
}

std::vector<std::string> room_number_problems(const bitmap_image& image, int scale) {
  std::vector<std::string> problems;
  for (int room = 1; room <= room_count; ++room) {
    const std::string name = "room " + std::to_string(room);
    // The search starts from the top left pixel of the point's block, while the centring below is
    // measured from the block's middle.
    const point near = room_point(room, scale);
    const spot expected = room_centre(room, scale);
    const auto blob = number_blob_near(image, near, scale);
    if (!blob) {
      problems.push_back(name + ": no number near " + describe(near) +
                         " (missing, or a line runs into it)");
      // Without a blob there is nothing to measure. The later checks do not stop each other, so
      // one room can add several problems.
      continue;
    }
    const int height = blob->bottom - blob->top + 1;
    const int width = blob->right - blob->left + 1;
    // Both limits are allowed: 11 to 13 px at scale 1, 22 to 26 px at scale 2.
    if (height < 11 * scale || height > 13 * scale) {
      problems.push_back(name + ": number is " + std::to_string(height) + " px high");
    }
    if (width > widest_digit * scale * digit_count(room)) {
      problems.push_back(name + ": number is " + std::to_string(width) + " px wide");
    }
    const std::size_t groups = connected_groups(blob->pixels).size();
    if (groups != static_cast<std::size_t>(digit_count(room))) {
      problems.push_back(name + ": number has " + std::to_string(groups) + " separate marks");
    }
    // Edges 260 and 270 give 265. Doubled they are 520 and 541, which give 530.5, the same half
    // pixel that room_centre adds.
    const double centre_x = (blob->left + blob->right) / 2.0;
    const double centre_y = (blob->top + blob->bottom) / 2.0;
    const double off = std::hypot(centre_x - expected.x, centre_y - expected.y);
    if (off > centre_tolerance * scale) {
      std::ostringstream text;
      text << name << ": number centred at (" << centre_x << ", " << centre_y << "), " << off << " px from ("
           << expected.x << ", " << expected.y << ")";
      problems.push_back(text.str());
    }
  }
  return problems;
}

// Knows no digit shapes beforehand; it only tests that the numbers agree with each other. Rooms 1
// to 9 normally supply the shapes of 1 to 9, and room 10 that of 0.
std::vector<std::string> digit_shape_problems(const bitmap_image& image, int scale) {
  std::vector<std::string> problems;
  std::map<char, std::pair<std::string, int>> shape_of_digit;  // digit -> shape, first room showing it
  for (int room = 1; room <= room_count; ++room) {
    const auto blob = number_blob_near(image, room_point(room, scale), scale);
    if (!blob) continue;  // reported by the number check
    const std::string digits = std::to_string(room);
    const auto groups = connected_groups(blob->pixels);
    // With a mark too many or too few, groups and digits could not be paired by position.
    if (groups.size() != digits.size()) continue;  // likewise
    for (std::size_t i = 0; i < digits.size(); ++i) {
      const std::string shape = shape_of(groups[i]);
      // try_emplace keeps an existing entry, so later rooms are compared with the first shape
      // seen, never with a differing one.
      const auto [known, first] = shape_of_digit.try_emplace(digits[i], shape, room);
      if (!first && known->second.first != shape) {
        problems.push_back("room " + std::to_string(room) + ": its " + digits[i] + " differs from the " + digits[i] +
                           " of room " + std::to_string(known->second.second));
      }
    }
  }
  // The first loop would accept a picture that drew one and the same mark for every digit;
  // comparing each pair of digits once rules that out.
  for (auto a = shape_of_digit.begin(); a != shape_of_digit.end(); ++a) {
    for (auto b = std::next(a); b != shape_of_digit.end(); ++b) {
      if (a->second.first == b->second.first) {
        problems.push_back(std::string("digits ") + a->first + " and " + b->first + " look the same");
      }
    }
  }
  return problems;
}

std::vector<std::string> passage_problems(const bitmap_image& image, const std::vector<passage>& passages,
                                          int scale) {
  std::vector<std::string> problems;
  for (const auto& [a, b] : passages) {
    const std::string name = "passage " + std::to_string(a) + "-" + std::to_string(b);
    const spot from = room_centre(a, scale);
    const spot to = room_centre(b, scale);
    // Rounding up keeps the samples at most one pixel apart. Passage 1-2 is 293 px long and takes
    // 293 steps, of which about 256 samples remain outside the two number zones.
    const int steps = static_cast<int>(std::ceil(std::hypot(to.x - from.x, to.y - from.y)));
    int sampled = 0;
    int missing = 0;
    std::optional<point> first_gap;
    for (int step = 0; step <= steps; ++step) {
      const double t = static_cast<double>(step) / steps;
      const double x = from.x + t * (to.x - from.x);
      const double y = from.y + t * (to.y - from.y);
      if (in_number_zone(x, y, from, scale) || in_number_zone(x, y, to, scale)) continue;
      ++sampled;
      const point p{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
      // The reach equals the scale, which is one natural pixel either way.
      if (!ink_within(image, p.x, p.y, scale)) {
        ++missing;
        if (!first_gap) first_gap = p;
      }
    }
    if (sampled < fewest_samples_per_passage * scale) {
      problems.push_back(name + ": too short to check between its numbers");
    } else if (missing > 0) {
      // first_gap is set at the first miss, so it has a value whenever `missing` is above 0.
      problems.push_back(name + ": no ink at " + std::to_string(missing) + " of " + std::to_string(sampled) +
                         " points along it, the first at " + describe(*first_gap));
    }
  }
  return problems;
}

std::vector<std::string> stray_ink_problems(const bitmap_image& image, const std::vector<passage>& passages,
                                            int scale) {
  // Collected first, because digit ink need not lie near any passage. A digit that a line runs
  // into is not in its room's blob and has to pass the distance test instead.
  std::set<std::pair<int, int>> number_pixels;
  for (int room = 1; room <= room_count; ++room) {
    if (const auto blob = number_blob_near(image, room_point(room, scale), scale)) {
      for (const point p : blob->pixels) number_pixels.insert({p.x, p.y});
    }
  }
  int stray = 0;
  std::optional<point> first_stray;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!image.is_black(x, y) || number_pixels.contains({x, y})) continue;
      // Distances run from room centre to room centre, so a line drawn on into a number is not
      // stray here; room_number_problems reports that.
      const bool on_a_passage = std::any_of(passages.begin(), passages.end(), [&](const passage& p) {
        return distance_to_segment(x, y, room_centre(p.first, scale), room_centre(p.second, scale)) <=
               line_tolerance * scale;
      });
      if (!on_a_passage) {
        ++stray;
        // Rows are scanned from y = 0, so this is the stray pixel with the smallest y, and the
        // smallest x in that row. One problem with a count replaces one per pixel.
        if (!first_stray) first_stray = point{x, y};
      }
    }
  }
  if (stray == 0) return {};
  return {std::to_string(stray) + " black pixels lie on no passage and in no number, the first at " +
          describe(*first_stray)};
}
