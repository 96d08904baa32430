// The application icon's pixels, built into the program at the sizes that window frames,
// task bars and task switchers draw (tools/icon_pixels writes them from the icon's PNGs).
#pragma once

#include <span>

struct icon_pixels {
  int width;
  int height;
  // Row by row, each pixel four bytes R, G, B and A, the colours not premultiplied.
  const unsigned char* rgba;
};

extern const std::span<const icon_pixels> application_icon_sizes;
