// Fuzzes the cave file reader with any bytes as the file's content.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "cave_file.h"
#include "game_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  game_state state{};
  try {
    read_cave_text(state, std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const game_failure& failure) {
    // A run that is not a number is the only way reading text in memory can fail.
    if (std::strcmp(failure.what(), "Invalid numeric input") != 0) std::abort();
  }
  // Reading touches nothing but the cave.
  game_state rest = state;
  rest.cave = {};
  if (!(rest == game_state{})) std::abort();
  return 0;
}
