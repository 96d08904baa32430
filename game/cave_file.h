// Reading the cave's passages from the cave file.
#pragma once

#include <string>
#include <string_view>

#include "game_state.h"

inline constexpr const char* cave_file_name = "gronax.dat";

// Reads the cave file at `path` into state.cave and closes it. Failing to open or read
// it raises the system's file failure ("File not found", "File access denied", ...);
// a run that is not a number raises "Invalid numeric input", leaving the entries
// read before it in place.
void read_cave_file(game_state& state, const std::string& path = cave_file_name);

// The same reading rules applied to text already in memory.
void read_cave_text(game_state& state, std::string_view text);
