// The two modal boxes the main window shows: the game's messages and the error report.
#pragma once

#include <QString>
#include <string>

#include "error_report_text.h"

// The game's message: captioned with the application title, no icon, one OK button that
// Enter, Escape and the frame's close box all press; a carriage return starts a new line.
void show_game_message(const std::string& text);

// The report of a failure that ended the start-up or a command: the stop icon, one OK
// button, and the failure's text as with_full_stop gives it.
void show_error_report(const std::string& failure_text);

// The narrowest either box may be, so that the window manager's title bar shows its whole
// caption: the caption's width in a bold 9-point sans-serif font plus room for the frame's
// icon and buttons.
int message_box_minimum_width(const QString& caption);
