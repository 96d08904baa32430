// Which texts convert to which numbers, and which are conversion failures.
#include <gtest/gtest.h>

#include <optional>

#include "game_failure.h"
#include "text_to_integer.h"

namespace {

// Runs a table of texts through text_to_integer and compares each outcome with the expected
// number, or with no value for a text that must be refused. A helper turns the thrown game_failure
// into an empty optional, so successes and failures pass through the same comparison. The rows are
// independent, and a mismatch in one does not stop the rest.
struct conversion_case {
  std::string text;
  std::optional<std::int32_t> expected;  // no value: a conversion failure
};

// A game_failure becomes an empty optional, but its text is checked here too, so a refusal with
// another message fails the test even where the row expects a refusal.
std::optional<std::int32_t> convert(const std::string& text) {
  try {
    return text_to_integer(text);
  } catch (const game_failure& failure) {
    EXPECT_STREQ(failure.what(), "Invalid numeric input");
    return std::nullopt;
  }
}

TEST(text_to_integer, accepts_exactly_the_documented_forms) {
  // Hexadecimal texts fill 32 bits and are read as a signed pattern, so $FFFFFFFF gives -1, while
  // decimal 2147483648 is out of range. The NUL row passes its length, or the text would end at
  // the NUL and be a plain 7.
  const conversion_case cases[] = {
      {"7", 7},
      {"0", 0},
      {"007", 7},
      {"  7", 7},
      {"+7", 7},
      {"-3", -3},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"00000000000000000000000000000042", 42},
      {"$7", 7},
      {"$a", 10},
      {"$A", 10},
      {"xff", 255},
      {"XfF", 255},
      {"0x10", 16},
      {"0X10", 16},
      {"   $10", 16},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", -2147483647 - 1},
      {"$FFFFFFFF", -1},
      {"$00000000FF", 255},
      // Failures.
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"7 ", std::nullopt},
      {"\t7", std::nullopt},
      {"7\t", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+ 7", std::nullopt},
      {"$", std::nullopt},
      {"x", std::nullopt},
      {"0x", std::nullopt},
      {"0X", std::nullopt},
      {"abc", std::nullopt},
      {"7a", std::nullopt},
      {"1e3", std::nullopt},
      {"1.0", std::nullopt},
      {"--7", std::nullopt},
      {"+-7", std::nullopt},
      {"-$7", std::nullopt},
      {"+$7", std::nullopt},
      {"$-7", std::nullopt},
      {"$G", std::nullopt},
      {"0x0x1", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$100000000", std::nullopt},
      {"$FFFFFFFFF", std::nullopt},
      {std::string("7\0", 2), std::nullopt},
      {"\xef\xbc\x97", std::nullopt},  // a full-width seven is not a digit
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(convert(text), expected) << "text: \"" << text << "\"";
  }
}

}  // namespace
