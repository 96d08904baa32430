// Renders the map picture of the cave: the twenty room numbers at their fixed places and
// a straight line for each passage read from a cave file; at twice the size for screens
// scaled by two; as a Windows bitmap, or as a PNG (for web pages) when the picture's name
// ends in .png; or, for screen readers, the same passages in words.
//
//   render_map [--scale 2] <cave file> <picture.bmp | picture.png>
//   render_map --describe <cave file> <description.txt>
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cave_file.h"
#include "cave_passages.h"
#include "game_state.h"
#include "render_map_canvas.h"
#include "render_map_font.h"

namespace {

constexpr int picture_width = 530;
constexpr int picture_height = 495;

constexpr std::uint8_t paper = 0;
constexpr std::uint8_t ink = 1;
constexpr rgb_colour paper_colour{240, 240, 240};
constexpr rgb_colour ink_colour{0, 0, 0};

// Clear space kept around each number, so passages stop short of it.
constexpr int passage_margin = 6;

struct point {
  int x;
  int y;
};

// Where the centre of each room's number goes: the outer pentagon 1..5, the middle
// ring 6..15 and the inner pentagon 16..20 of the dodecahedron, x right, y down.
constexpr std::array<point, room_count> room_points = {{
    {119, 12},   // 1
    {412, 12},   // 2
    {505, 304},  // 3
    {269, 481},  // 4
    {23, 305},   // 5
    {112, 272},  // 6
    {135, 187},  // 7
    {171, 86},   // 8
    {265, 86},   // 9
    {356, 86},   // 10
    {397, 189},  // 11
    {421, 271},  // 12
    {346, 330},  // 13
    {265, 374},  // 14
    {185, 327},  // 15
    {219, 279},  // 16
    {203, 203},  // 17
    {264, 156},  // 18
    {328, 206},  // 19
    {304, 280},  // 20
}};

// A room's number as placed on the picture: its cell origin and the pixels its ink covers.
struct room_label {
  std::string text;
  int left = 0;
  int top = 0;
  ink_box box;  // in picture coordinates
};

room_label place_label(int room) {
  room_label label;
  label.text = std::to_string(room);
  const ink_box ink_at_origin = ink_of(label.text);
  const point centre = room_points[static_cast<std::size_t>(room - 1)];
  // Centre the ink itself rather than the cells, so narrow digits such as 1 sit true.
  label.left = centre.x - (ink_at_origin.left + ink_at_origin.right) / 2;
  label.top = centre.y - (ink_at_origin.top + ink_at_origin.bottom) / 2;
  label.box = {label.left + ink_at_origin.left, label.top + ink_at_origin.top,
               label.left + ink_at_origin.right, label.top + ink_at_origin.bottom};
  return label;
}

// How far along the way from `from` to `to` the line leaves `box` widened by the margin.
double leaving_fraction(const ink_box& box, point from, point to) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  double fraction = 1.0;
  if (dx != 0) {
    const double edge = dx > 0 ? box.right + passage_margin + 0.5 : box.left - passage_margin - 0.5;
    fraction = std::min(fraction, (edge - from.x) / dx);
  }
  if (dy != 0) {
    const double edge = dy > 0 ? box.bottom + passage_margin + 0.5 : box.top - passage_margin - 0.5;
    fraction = std::min(fraction, (edge - from.y) / dy);
  }
  return std::max(fraction, 0.0);
}

// The picture is laid out at its natural size and drawn `scale` times as large: a pixel
// (x, y) of the layout becomes the scale-by-scale block whose top left corner is at
// (scale * x, scale * y), and lines are drawn with a pen that wide.
void draw_passage(indexed_canvas& canvas, int scale, const room_label& first, point first_point,
                  const room_label& second, point second_point) {
  const double start = leaving_fraction(first.box, first_point, second_point);
  const double end = 1.0 - leaving_fraction(second.box, second_point, first_point);
  if (start >= end) return;  // the numbers are too close for any line between them
  const auto along = [&](double fraction, double from, double to) {
    return static_cast<int>(std::lround(scale * (from + fraction * (to - from))));
  };
  canvas.draw_line(along(start, first_point.x, second_point.x), along(start, first_point.y, second_point.y),
                   along(end, first_point.x, second_point.x), along(end, first_point.y, second_point.y), ink,
                   scale);
}

indexed_canvas render(const game_state& state, int scale) {
  indexed_canvas canvas(picture_width * scale, picture_height * scale, paper);
  canvas.set_palette_entry(paper, paper_colour);
  canvas.set_palette_entry(ink, ink_colour);

  std::array<room_label, room_count> labels;
  for (int room = 1; room <= room_count; ++room) labels[static_cast<std::size_t>(room - 1)] = place_label(room);

  for (const auto& [a, b] : passages_of(state)) {
    const auto ia = static_cast<std::size_t>(a - 1);
    const auto ib = static_cast<std::size_t>(b - 1);
    draw_passage(canvas, scale, labels[ia], room_points[ia], labels[ib], room_points[ib]);
  }
  for (const room_label& label : labels) {
    draw_text(canvas, scale * label.left, scale * label.top, label.text, ink, scale);
  }
  return canvas;
}

constexpr char usage[] =
    "usage: render_map [--scale 2] <cave file> <picture.bmp | picture.png>\n"
    "       render_map --describe <cave file> <description.txt>\n";

// What the command line asks for.
struct request {
  bool describe = false;
  int scale = 1;
  std::string cave_path;
  std::string output_path;
};

std::optional<request> parse_command_line(const std::vector<std::string>& words) {
  request asked;
  std::size_t next = 0;
  if (next < words.size() && words[next] == "--describe") {
    asked.describe = true;
    ++next;
  } else if (next < words.size() && words[next] == "--scale") {
    if (++next == words.size()) return std::nullopt;
    if (words[next] == "1") {
      asked.scale = 1;
    } else if (words[next] == "2") {
      asked.scale = 2;
    } else {
      return std::nullopt;
    }
    ++next;
  }
  if (words.size() - next != 2) return std::nullopt;
  asked.cave_path = words[next];
  asked.output_path = words[next + 1];
  return asked;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<request> asked = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (!asked) {
    std::cerr << usage;
    return 2;
  }
  std::string output;
  try {
    game_state state{};
    read_cave_file(state, asked->cave_path);
    if (asked->describe) {
      output = describe_passages(passages_of(state)) + "\n";
    } else if (asked->output_path.ends_with(".png")) {
      output = render(state, asked->scale).to_png();
    } else {
      output = render(state, asked->scale).to_bmp();
    }
  } catch (const std::exception& failure) {
    std::cerr << "render_map: " << asked->cave_path << ": " << failure.what() << '\n';
    return 1;
  }
  std::ofstream out(asked->output_path, std::ios::binary | std::ios::trunc);
  out.write(output.data(), static_cast<std::streamsize>(output.size()));
  out.close();
  if (!out) {
    std::cerr << "render_map: cannot write " << asked->output_path << '\n';
    return 1;
  }
  return 0;
}
