// The one kind of failure the game raises: its text is what the error report shows.
#pragma once

#include <stdexcept>
#include <string>

class game_failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised whenever a number falls outside the range of the place it is used or stored.
[[noreturn]] void throw_range_check_error();
