// Loads the instructions file whole and cuts it into lines.
#include "instructions_file.h"

#include "text_file.h"

std::vector<std::string> split_instruction_lines(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::optional<std::vector<std::string>> read_instruction_lines(const std::string& path) {
  if (!is_existing_file(path)) return std::nullopt;

  // Whatever the system's reason, a file that is there but will not open is told by name.
  const auto open_named = [&path] {
    try {
      return text_file(path);
    } catch (const file_open_failure&) {
      throw game_failure("Cannot open file " + path);
    }
  };
  text_file file = open_named();
  std::string text;
  char buffer[4096];
  while (const std::size_t count = file.read(buffer, sizeof buffer)) text.append(buffer, count);
  return split_instruction_lines(text);
}
