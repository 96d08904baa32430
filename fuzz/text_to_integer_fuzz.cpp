// Fuzzes text_to_integer against an independent reference built from a pattern and strtoll.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>

#include "game_failure.h"
#include "text_to_integer.h"

namespace {

// The accepted forms, written out as one pattern: leading blanks, then a signed
// decimal or an unsigned hexadecimal with its prefix, then nothing.
std::optional<std::int32_t> reference(const std::string& text) {
  static const std::regex form("^ *(?:([+-]?[0-9]+)|(?:\\$|0x|0X|x|X)([0-9a-fA-F]+))$");
  std::smatch match;
  if (text.find('\0') != std::string::npos || !std::regex_match(text, match, form)) {
    return std::nullopt;
  }
  errno = 0;
  if (match[1].matched) {
    const long long value = std::strtoll(match[1].str().c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
  }
  const std::string digits = match[2].str();
  const std::size_t significant = digits.find_first_not_of('0');
  if (significant != std::string::npos && digits.size() - significant > 8) return std::nullopt;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::strtoull(digits.c_str(), nullptr, 16)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<std::int32_t> converted;
  try {
    converted = text_to_integer(text);
  } catch (const game_failure& failure) {
    if (std::strcmp(failure.what(), "Invalid numeric input") != 0) std::abort();
  }
  if (converted != reference(text)) std::abort();
  return 0;
}
