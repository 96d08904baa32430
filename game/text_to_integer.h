// The one conversion of typed or file text to a signed 32-bit number.
#pragma once

#include <cstdint>
#include <string_view>

// Accepts leading blanks (character 32 only), then either an optionally signed decimal
// number within the signed 32-bit range, or, unsigned, a hexadecimal number of up to
// 32 bits after "$", "x", "X", "0x" or "0X" (top bit set meaning negative). Nothing
// may follow. Anything else is a conversion failure: a game_failure with the text
// "Invalid numeric input".
std::int32_t text_to_integer(std::string_view text);
