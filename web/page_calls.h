// The calls the game makes into the page's script (page/hunt_the_gronax.js): its log, its
// dialogs and its buttons. The calls that wait for the player return once the player is done,
// the game's own stack kept meanwhile (Emscripten's ASYNCIFY), so the game logic runs as it
// does on the desktop.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game_view.h"

namespace page {

// The page's buttons, in their tab order.
enum class button { map = 0, instructions = 1, move = 2, shoot = 3, quit = 4 };

// How many characters (UTF-16 units, as the page holds them) the game's 8-bit text makes
// once shown: UTF-8 where the bytes are valid UTF-8, otherwise Windows-1252 byte by byte, as
// on Linux. The text is kept, to be added by add_decoded_line.
std::size_t decode_line(std::string_view bytes);
// Adds the line decode_line last made at the end of the log.
void add_decoded_line();
void clear_log();
// Shows the game's window, with the focus on Map the first time.
void show_window();

// The modal message box, its text decoded as the log's lines are; a carriage return starts a
// new line.
void show_message(std::string_view text);
// The modal error report, with the stop icon.
void show_error_report(std::string_view text);

// The three prompt dialogs, each new for every call.
std::optional<std::string> ask_move(room_number player_room);
std::optional<arrow_path_texts> ask_arrow_path(room_number player_room);
end_choice ask_end_choice(choice_mode mode);

// The map, until the player closes it.
void show_map();

// Waits for the next press of one of the five buttons. Presses while no one waits (while a
// command runs) are not kept, so commands never overlap.
button next_button_press();

// The program has ended: the page says so and offers a new run.
void program_ended();

}  // namespace page
