// Text to number conversion for typed moves, arrow paths and the cave file.
#include "text_to_integer.h"

#include <optional>

#include "game_failure.h"

namespace {

// Converts text in steps that return no value on bad input, so that a single place at the end
// raises the failure; leading blanks go first, then a prefix selects hexadecimal, and the rest is
// read as decimal.
int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> hexadecimal(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    int digit = hex_digit_value(c);
    // Tested before multiplying: 0x0FFFFFFF still has room for one more digit, a larger value
    // would lose its top bits. Leading zeros do not count towards the limit.
    if (digit < 0 || value > 0x0FFFFFFFu) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  // The bits are kept as they are, so "$FFFFFFFF" gives -1.
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> decimal(std::string_view digits, bool negative) {
  if (digits.empty()) return std::nullopt;
  // One past the largest magnitude allowed, so that -2147483648 fits.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checking after each digit keeps the 64-bit value from overflowing, however long the text is.
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<std::int32_t> parse(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;

  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) return hexadecimal(text.substr(prefix.size()));
  }
  if (text.front() == '+' || text.front() == '-') {
    return decimal(text.substr(1), text.front() == '-');
  }
  return decimal(text, false);
}

}  // namespace

std::int32_t text_to_integer(std::string_view text) {
  if (auto value = parse(text)) return *value;
  throw game_failure("Invalid numeric input");
}
