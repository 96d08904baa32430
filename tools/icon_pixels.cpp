// Writes the pixels of the application icon's PNGs as a C++ source, so that the program
// carries its window icon ready to use and decodes nothing for it as it starts.
//
//   icon_pixels <output .cpp> <png>...
// defines application_icon_sizes (application_icon_pixels.h): for each PNG in the order
// given, its width, its height and its pixels.
#include <QImage>
#include <QString>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The pixels as C array elements, sixteen bytes a line.
std::string byte_list(const QImage& image) {
  std::string list;
  char byte[8];
  const auto count = static_cast<std::size_t>(image.sizeInBytes());
  for (std::size_t index = 0; index < count; ++index) {
    std::snprintf(byte, sizeof byte, "0x%02x,", image.constBits()[index]);
    list += index % 16 == 0 ? "\n    " : " ";
    list += byte;
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output .cpp> <png>...\n", argv[0]);
    return 2;
  }
  std::string pixels, sizes;
  for (int file = 2; file < argc; ++file) {
    QImage icon(QString::fromLocal8Bit(argv[file]), "png");
    if (icon.isNull()) {
      std::fprintf(stderr, "icon_pixels: cannot read %s as a PNG\n", argv[file]);
      return 1;
    }
    // Byte by byte R, G, B, A on any machine, and not premultiplied, as the PNG has them:
    // the window gets the same pixels as it would from the PNG.
    icon = icon.convertToFormat(QImage::Format_RGBA8888);
    const std::string name = "pixels_" + std::to_string(file - 2);
    pixels += "const unsigned char " + name + "[] = {" + byte_list(icon) + "\n};\n";
    sizes += "    {" + std::to_string(icon.width()) + ", " + std::to_string(icon.height()) + ", " +
             name + "},\n";
  }
  std::ofstream source(argv[1], std::ios::binary | std::ios::trunc);
  source << "// The application icon's pixels, written by tools/icon_pixels from the icon's PNGs.\n"
            "#include \"application_icon_pixels.h\"\n\n"
            "namespace {\n\n"
         << pixels << "\nconst icon_pixels sizes[] = {\n" << sizes << "};\n\n"
         << "}  // namespace\n\n"
            "const std::span<const icon_pixels> application_icon_sizes(sizes);\n";
  source.close();
  if (!source) {
    std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
