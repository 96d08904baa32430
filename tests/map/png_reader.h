// A small reader for the 8-bit palette PNGs that render_map writes for the web page, giving
// the same picture as the bitmap reader so that the two can be compared.
#pragma once

#include <string_view>

#include "bmp_reader.h"

// Decodes a PNG of 8-bit palette pixels, not interlaced, every row with filter type 0 (none),
// checking every chunk's CRC; declared_file_size and info_header_size stay 0. Anything else,
// or a file cut short, raises std::runtime_error.
bitmap_image read_png(std::string_view bytes);
