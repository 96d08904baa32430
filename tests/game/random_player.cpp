// The random player: its choice of buttons, typed rooms and dialog answers.
#include "random_player.h"

#include <array>
#include <cstdio>

namespace {

// Texts that test the edges of the number reader; none of them is a room.
constexpr std::array<const char*, 17> edge_texts = {
    "",           " ",           "+",          "-",          "$",         "x",
    "X",          "0x",          "0X",         "2147483647", "-2147483648", "2147483648",
    "-2147483649", "$FFFFFFFF",  "$100000000", "0x80000000", "99999999999999999999",
};

// An unsigned value of 32 bits needs at most eight digits and the terminator, so the buffer has
// room to spare. The choice of capitals shows only in the digits A to F, as in room 10 to 15.
std::string hexadecimal(unsigned value, bool capitals) {
  char digits[16];
  std::snprintf(digits, sizeof digits, capitals ? "%X" : "%x", value);
  return digits;
}

}  // namespace

const char* button_name(button pressed) {
  switch (pressed) {
    case button::move: return "Move";
    case button::shoot: return "Shoot";
    case button::quit: return "Quit";
    case button::instructions: return "Instructions";
  }
  // Reached only by a value outside the four enumerators; it keeps a return on every path.
  return "?";
}

random_player::random_player(std::uint32_t seed, const cave_table& cave) : cave_(cave) {
  // Its own stream, apart from the game's draws even when both start from one number.
  std::seed_seq sequence{seed, 0x6A7u};
  dice_.seed(sequence);
}

// Gives 0 to n - 1, each equally likely. n must be at least 1, or the distribution's bounds would
// be reversed.
int random_player::roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(dice_); }

// The limits are cumulative: 55 in 100 presses are Move, 30 Shoot, 12 Quit and 3 Instructions.
button random_player::next_button() {
  const int r = roll(100);
  if (r < 55) return button::move;
  if (r < 85) return button::shoot;
  if (r < 97) return button::quit;
  return button::instructions;
}

// Room 18 may come out as "+18", "+0018", "$12", "$00012", "0x12" or "x12", or as 18 after one to
// three blanks. Forms added here must be ones the number reader accepts, since type_room passes
// them on as naming an exit.
std::string random_player::accepted_form(room_number exit) {
  const std::string decimal = std::to_string(exit);
  switch (roll(7)) {
    case 0: return std::string(static_cast<std::size_t>(1 + roll(3)), ' ') + decimal;
    case 1: return "+" + decimal;
    case 2: return "+00" + decimal;
    case 3: return "$" + hexadecimal(exit, roll(2) == 0);
    case 4: return "$000" + hexadecimal(exit, true);
    case 5: return std::string(roll(2) == 0 ? "0x" : "0X") + hexadecimal(exit, roll(2) == 0);
    default: return std::string(roll(2) == 0 ? "x" : "X") + hexadecimal(exit, false);
  }
}

std::string random_player::garbage() {
  std::string text(static_cast<std::size_t>(1 + roll(8)), ' ');
  for (char& c : text) c = static_cast<char>(roll(256));
  return text;
}

// Half of the texts name an exit on purpose and carry its number along; the rest carry 0. A 0 does
// not promise a refusal: the random room from 1 to 20, for one, can happen to be an exit.
random_player::typed_room random_player::type_room(room_number from) {
  // An earlier entry that named no exit hands in 0, and a random room takes its place. Without
  // this the row index from - 1 would fall outside the cave table.
  if (from < 1 || from > room_count) from = static_cast<room_number>(1 + roll(room_count));
  const room_number exit = cave_[from - 1][static_cast<std::size_t>(roll(exits_per_room))];
  const int r = roll(100);
  if (r < 35) return {std::to_string(exit), exit};
  if (r < 50) return {accepted_form(exit), exit};
  if (r < 60) return {std::to_string(1 + roll(room_count)), 0};
  if (r < 68) return {"0", 0};
  if (r < 73) return {std::to_string(roll(601) - 300), 0};
  // The low byte stays that of the exit: 5 becomes 261 or -251, which a comparison by low byte
  // alone would take for 5.
  if (r < 76) return {std::to_string(exit + 256 * (roll(2) == 0 ? 1 : -1)), 0};
  if (r < 80) return {std::to_string(exit) + " ", 0};
  if (r < 88) {
    const auto which = static_cast<std::size_t>(roll(static_cast<int>(edge_texts.size())));
    return {edge_texts[which], 0};
  }
  return {garbage(), 0};
}

std::string random_player::recent_events() const {
  std::string all;
  for (const std::string& event : recent_) all += "  " + event + "\n";
  return all;
}

// The newest event goes in before the oldest is dropped, so up to recent_limit events remain,
// oldest first. A limit of 0 keeps none.
void random_player::note(std::string event) {
  if (recent_limit == 0) return;
  recent_.push_back(std::move(event));
  if (recent_.size() > recent_limit) recent_.pop_front();
}

void random_player::append_line(const std::string& text) {
  ++lines_appended;
  if (on_line) on_line(text);
  // The limit is tested here as well as in note so that no text is put together for a line that
  // would be thrown away.
  if (recent_limit != 0) note("log: " + text);
}

void random_player::clear_log() { note("clear log"); }

void random_player::show_main_window() { note("show main window"); }

void random_player::show_message(const std::string& text) { note("message: " + text); }

// Each prompt is cancelled 8 times in 100, and at least half of the other answers name an exit, so
// a command that asks again after a refusal soon comes to an end.
std::optional<std::string> random_player::ask_move(room_number player_room) {
  note("ask move " + std::to_string(player_room));
  last_move_cancelled = roll(100) < 8;
  if (last_move_cancelled) return std::nullopt;
  return type_room(player_room).text;
}

std::optional<arrow_path_texts> random_player::ask_arrow_path(room_number player_room) {
  note("ask arrow path " + std::to_string(player_room));
  last_shot_cancelled = roll(100) < 8;
  if (last_shot_cancelled) return std::nullopt;
  // Each entry aims from the room the one before named, when it named an exit.
  arrow_path_texts path;
  room_number from = player_room;
  for (std::string& entry : path) {
    typed_room typed = type_room(from);
    entry = std::move(typed.text);
    // From room 1, an entry naming 5 makes the next one aim at an exit of 5, so paths that follow
    // real tunnels come up often. After an entry that carries 0, type_room starts from a random
    // room.
    from = typed.exit;
  }
  return path;
}

end_choice random_player::ask_end_choice(choice_mode mode) {
  const int r = roll(100);
  end_choice choice;
  if (mode == choice_mode::quit) {
    note("ask end choice quit");
    // Out of 100 answers to Quit, 30 replay, 30 start a new game, 15 exit and 25 cancel. After a
    // death the shares are 45, 45 and 10, since a cancel there is reported as invalid.
    choice = r < 30   ? end_choice::replay_same_game
             : r < 60 ? end_choice::play_new_game
             : r < 75 ? end_choice::exit
                      : end_choice::cancel;
  } else {
    // The game-over dialog offers no cancel.
    note("ask end choice game over");
    choice = r < 45 ? end_choice::replay_same_game
             : r < 90 ? end_choice::play_new_game
                      : end_choice::exit;
  }
  end_choices.push_back(choice);
  return choice;
}

void random_player::close_main_window() {
  ++windows_closed;
  note("close main window");
}
