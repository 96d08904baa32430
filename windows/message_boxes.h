// The two modal boxes the main window shows: the game's messages and the error report.
#pragma once

#include <string>

// The game's message: captioned with the application title, no icon, one OK button that
// Enter, Escape and the frame's close box all press; a carriage return starts a new line.
void show_game_message(const std::string& text);

// The report of a failure that ended the start-up or a command: the stop icon, one OK
// button, and the failure's text as with_full_stop gives it.
void show_error_report(const std::string& failure_text);

// The failure's text, with a full stop added when its last character's code is above
// that of '.'.
std::string with_full_stop(std::string text);
