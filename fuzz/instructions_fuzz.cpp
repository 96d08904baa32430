// Fuzzes cutting the instructions file into log lines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "instructions_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto lines = split_instruction_lines(text);
  // Joining the lines with LF gives back the text before its first NUL, with its
  // line ends made LF and no line end left at the very end.
  std::string expected;
  for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    if (text[i] == '\r') {
      expected += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      expected += text[i];
    }
  }
  if (!expected.empty() && expected.back() == '\n') expected.pop_back();
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) std::abort();
    joined += (i ? "\n" : "") + lines[i];
  }
  if (joined != expected) std::abort();
  return 0;
}
