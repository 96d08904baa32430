// The game's 8-bit text on Linux and other POSIX systems: UTF-8, as their desktops have it,
// read as Windows-1252 where it is not valid UTF-8.
#include "game_text.h"

#include <array>
#include <cstdint>

namespace {

// Windows-1252 bytes 0x80..0x9F; from 0xA0 on the code page matches Latin-1.
constexpr std::array<char16_t, 32> windows_1252_high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

QString windows_1252_text(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    const bool high_control = code >= 0x80 && code <= 0x9F;
    text.append(QChar(high_control ? windows_1252_high_controls[code - 0x80] : char16_t{code}));
  }
  return text;
}

// How many continuation bytes follow `lead`, or -1 when it cannot start a character.
int continuation_count(unsigned char lead) {
  if (lead < 0x80) return 0;
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return -1;  // a stray continuation byte, an overlong two-byte lead, or past U+10FFFF
}

// Whether the bytes are well-formed UTF-8: shortest forms only, no surrogates, nothing
// above U+10FFFF.
bool is_valid_utf8(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const int following = continuation_count(lead);
    if (following < 0 || bytes.size() - at <= static_cast<std::size_t>(following)) return false;
    std::uint32_t code = following == 0 ? lead : lead & (0x3F >> following);
    for (int i = 1; i <= following; ++i) {
      const auto next = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (following == 2 && code < 0x800) || (following == 3 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return false;
    at += static_cast<std::size_t>(following) + 1;
  }
  return true;
}

}  // namespace

QString display_text(std::string_view bytes) {
  if (is_valid_utf8(bytes)) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  return windows_1252_text(bytes);
}

std::string game_text(const QString& typed) { return typed.toUtf8().toStdString(); }
