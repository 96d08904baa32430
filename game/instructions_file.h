// Reading the instructions file as the lines the log shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* instructions_file_name = "instructions.txt";

// Splits text into lines ending at CR LF, a lone CR or a lone LF. A last line without
// a line end counts; a line end at the very end adds no empty line; a NUL ends the text.
std::vector<std::string> split_instruction_lines(std::string_view text);

// The lines of the file at `path`, or no value when no such file (or only a folder of
// that name) exists. A file that exists but cannot be opened raises "Cannot open file
// <path>"; one that cannot be read raises the system's I/O error.
std::optional<std::vector<std::string>> read_instruction_lines(const std::string& path);
