// The cave file's reading rules: three numbers a room, the rest of each line skipped.
#include "cave_file.h"

#include <string>
#include <utility>

#include "text_file.h"
#include "text_to_integer.h"

namespace {

constexpr int end_of_text = -1;
constexpr char ctrl_z = 26;   // marks the end of a text file, wherever it stands
constexpr std::size_t longest_run = 32;

// Characters of the cave text one at a time, with Ctrl-Z read as the end.
class cave_text {
 public:
  virtual ~cave_text() = default;

  int peek() {
    if (position_ == buffer_.size()) {
      buffer_ = refill();
      position_ = 0;
      if (buffer_.empty()) return end_of_text;
    }
    const char c = buffer_[position_];
    return c == ctrl_z ? end_of_text : static_cast<unsigned char>(c);
  }
  void skip() { ++position_; }

 protected:
  // The next piece of the text; empty at its end.
  virtual std::string_view refill() = 0;

 private:
  std::string_view buffer_;
  std::size_t position_ = 0;
};

class text_in_memory final : public cave_text {
 public:
  explicit text_in_memory(std::string_view text) : text_(text) {}

 private:
  std::string_view refill() override { return std::exchange(text_, {}); }
  std::string_view text_;
};

class text_in_file final : public cave_text {
 public:
  explicit text_in_file(text_file& file) : file_(file) {}

 private:
  std::string_view refill() override { return {chunk_, file_.read(chunk_, sizeof chunk_)}; }
  text_file& file_;
  char chunk_[4096];
};

bool is_separator(int c) { return c <= ' '; }  // blanks, tabs, line ends and control characters

// Skips separators, then converts the run of up to 32 characters that follows;
// at the end of the text the number is 0.
std::int32_t read_number(cave_text& text) {
  while (text.peek() != end_of_text && is_separator(text.peek())) text.skip();
  std::string run;
  while (run.size() < longest_run && text.peek() != end_of_text && !is_separator(text.peek())) {
    run += static_cast<char>(text.peek());
    text.skip();
  }
  return run.empty() ? 0 : text_to_integer(run);
}

// Skips to just past the next line end: CR, with the LF right after it if any.
void skip_rest_of_line(cave_text& text) {
  while (text.peek() != end_of_text) {
    const int c = text.peek();
    text.skip();
    if (c == '\r') {
      if (text.peek() == '\n') text.skip();
      return;
    }
  }
}

void read_cave(game_state& state, cave_text& text) {
  for (auto& exits : state.cave) {
    for (room_number& exit : exits) {
      // Only the low 8 bits are kept, unchecked: 258 becomes 2 and -1 becomes 255.
      exit = static_cast<room_number>(read_number(text));
    }
    skip_rest_of_line(text);
  }
}

}  // namespace

void read_cave_file(game_state& state, const std::string& path) {
  text_file file(path);
  text_in_file text(file);
  read_cave(state, text);
}

void read_cave_text(game_state& state, std::string_view text) {
  text_in_memory memory(text);
  read_cave(state, memory);
}
