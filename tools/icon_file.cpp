// Packs the application icon's PNGs into one Windows icon file (.ico), each size stored
// as the PNG it is, for the program's icon in Explorer, the Start menu and the installer.
//
//   icon_file <output .ico> <png>...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct png_file {
  std::string bytes;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

std::uint32_t big_endian_32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The PNG's bytes and its size from its header chunk, which a PNG always has first.
bool read_png(const char* path, png_file& png) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  png.bytes.assign(std::istreambuf_iterator<char>(in), {});
  static const std::string signature = "\x89PNG\r\n\x1a\n";
  if (png.bytes.size() < 24 || png.bytes.compare(0, 8, signature) != 0 ||
      png.bytes.compare(12, 4, "IHDR") != 0) {
    return false;
  }
  png.width = big_endian_32(png.bytes, 16);
  png.height = big_endian_32(png.bytes, 20);
  return png.width >= 1 && png.width <= 256 && png.height >= 1 && png.height <= 256;
}

void put_16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}

void put_32(std::string& out, std::uint32_t value) {
  put_16(out, value & 0xFFFF);
  put_16(out, value >> 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output .ico> <png>...\n", argv[0]);
    return 2;
  }
  std::vector<png_file> pngs(static_cast<std::size_t>(argc - 2));
  for (std::size_t index = 0; index < pngs.size(); ++index) {
    if (!read_png(argv[index + 2], pngs[index])) {
      std::fprintf(stderr, "icon_file: %s is not a PNG of at most 256 by 256 pixels\n",
                   argv[index + 2]);
      return 1;
    }
  }
  // The header (reserved, type 1 for an icon, the number of images), a directory entry of
  // 16 bytes for each image, then the images themselves.
  std::string icon;
  put_16(icon, 0);
  put_16(icon, 1);
  put_16(icon, static_cast<std::uint32_t>(pngs.size()));
  auto offset = static_cast<std::uint32_t>(6 + 16 * pngs.size());
  for (const png_file& png : pngs) {
    icon += static_cast<char>(png.width & 0xFF);  // 256 is written as 0
    icon += static_cast<char>(png.height & 0xFF);
    icon += '\0';  // no palette
    icon += '\0';
    put_16(icon, 1);   // colour planes
    put_16(icon, 32);  // bits a pixel
    put_32(icon, static_cast<std::uint32_t>(png.bytes.size()));
    put_32(icon, offset);
    offset += static_cast<std::uint32_t>(png.bytes.size());
  }
  for (const png_file& png : pngs) icon += png.bytes;

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << icon;
  out.close();
  if (!out) {
    std::fprintf(stderr, "icon_file: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
