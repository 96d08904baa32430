// Fuzzes whole games: the bytes choose the commands, the typed texts, the dialog answers
// and the random draws, and the game must keep its invariants after every command.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "cave_file.h"
#include "end_of_game.h"
#include "game_session.h"
#include "moving.h"
#include "random_source.h"
#include "scripted_view.h"
#include "shooting.h"

namespace {

// The accompanying cave, CR LF line ends and all.
constexpr const char* cave_text =
    "2 5 8\r\n1 3 10\r\n2 4 12\r\n3 5 14\r\n1 4 6\r\n5 7 15\r\n6 8 17\r\n1 7 9\r\n8 10 18\r\n"
    "2 9 11\r\n10 12 19\r\n3 11 13\r\n12 14 20\r\n4 13 15\r\n6 14 16\r\n15 17 20\r\n7 16 18\r\n"
    "9 17 19\r\n11 18 20\r\n13 16 19\r\n";

class fuzz_bytes {
 public:
  fuzz_bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return used_ == size_; }
  std::uint8_t take() { return empty() ? 0 : data_[used_++]; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t used_ = 0;
};

// Random draws from the bytes; once they are used up, from a fixed-seed generator,
// so that layouts that must redraw until they fit always finish.
class fuzz_random final : public random_source {
 public:
  explicit fuzz_random(fuzz_bytes& bytes) : bytes_(bytes) {}
  int below(int n) override {
    if (bytes_.empty()) return std::uniform_int_distribution<int>(0, n - 1)(fallback_);
    return bytes_.take() % n;
  }

 private:
  fuzz_bytes& bytes_;
  std::mt19937 fallback_{2026};
};

// The scripted view, given each answer from the bytes just as the game asks for it.
class fuzz_view final : public scripted_view {
 public:
  explicit fuzz_view(fuzz_bytes& bytes) : bytes_(bytes) { record = false; }
  // The game whose player's exits make the legal answers.
  void watch(const game_state& state) { state_ = &state; }

  std::optional<std::string> ask_move(room_number player_room) override {
    // Once the bytes are used up, every prompt is cancelled, so the game always ends.
    if (bytes_.empty() || bytes_.take() % 4 == 0) {
      cancel_move();
    } else {
      answer_move(typed_room());
    }
    return scripted_view::ask_move(player_room);
  }

  std::optional<arrow_path_texts> ask_arrow_path(room_number player_room) override {
    if (bytes_.empty() || bytes_.take() % 4 == 0) {
      cancel_arrow_path();
    } else {
      std::string first = typed_room(), second = typed_room();
      answer_arrow_path(first, second, typed_room());
    }
    return scripted_view::ask_arrow_path(player_room);
  }

  end_choice ask_end_choice(choice_mode mode) override {
    // The dialog offers cancel only after Quit.
    const int options = mode == choice_mode::quit ? 4 : 3;
    answer_end_choice(static_cast<end_choice>(bytes_.take() % options));
    return scripted_view::ask_end_choice(mode);
  }

 private:
  // A legal exit, a small number, or any short text.
  std::string typed_room() {
    switch (bytes_.take() % 3) {
      case 0:
        return std::to_string(exits_of(*state_, state_->player_room)[bytes_.take() % 3]);
      case 1:
        return std::to_string(static_cast<int>(bytes_.take() % 26) - 2);
      default: {
        std::string text(bytes_.take() % 12, ' ');
        for (char& c : text) c = static_cast<char>(bytes_.take());
        return text;
      }
    }
  }

  fuzz_bytes& bytes_;
  const game_state* state_ = nullptr;
};

bool in_room_range(room_number room) { return room >= 1 && room <= 20; }

void check_invariants(const game_session& session) {
  if (session.exit_chosen) return;
  const game_state& s = session.state;
  const bool rooms_in_range = in_room_range(s.player_room) && in_room_range(s.gronax_room) &&
                              in_room_range(s.pit_rooms[0]) && in_room_range(s.pit_rooms[1]) &&
                              in_room_range(s.bat_rooms[0]) && in_room_range(s.bat_rooms[1]);
  const bool in_play = s.player_alive && s.gronax_alive && !s.quit_requested;
  const bool player_safe = s.player_room != s.pit_rooms[0] && s.player_room != s.pit_rooms[1] &&
                           s.player_room != s.gronax_room;
  if (!rooms_in_range || !hazards_distinct(s) || !in_play || !player_safe ||
      s.arrows_left < 1 || s.arrows_left > 5) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_bytes bytes(data, size);
  fuzz_random random(bytes);
  random_source_override use(random);

  fuzz_view view(bytes);
  game_session session(view);
  view.watch(session.state);
  read_cave_text(session.state, cave_text);
  new_layout(session.state);
  restart(session.state);

  // Any failure escaping a command on this proper cave ends the run as a crash.
  while (!bytes.empty() && !session.exit_chosen) {
    switch (bytes.take() % 3) {
      case 0: move_command(session); break;
      case 1: shoot_command(session); break;
      default: quit_command(session); break;
    }
    check_invariants(session);
  }
  return 0;
}
