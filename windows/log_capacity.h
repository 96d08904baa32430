// How much the game's log holds, and the rule for the line that no longer fits: the same in
// every front end (the Qt windows here, the web page in web/), so this header needs no Qt.
#pragma once

#include <cstddef>

// How many characters the log holds, each line end counting as one: far more than a long
// evening of play writes (a turn writes a few hundred, the instructions under two
// thousand), yet small enough that the log pane stays quick and small when full. Characters
// are counted as the text the player sees holds them, in UTF-16 units.
inline constexpr std::size_t default_log_capacity = 4'000'000;

// What adding a line fails with once it no longer fits; every later line fails the same way
// until the log is cleared.
inline constexpr char log_full_failure[] = "RichEdit line insertion error";

// Whether a line of `characters` characters and its line end fit in a log of `capacity`
// characters that already holds `held` of them.
constexpr bool line_fits(std::size_t characters, std::size_t held, std::size_t capacity) {
  return held <= capacity && characters + 1 <= capacity - held;
}
