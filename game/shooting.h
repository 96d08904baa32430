// The Shoot command: the arrow's path, its flight, and the woken gronax.
#pragma once

#include <string_view>

#include "game_session.h"

// The Shoot button: the shot, the end-of-game check, the turn report.
void shoot_command(game_session& session);

// Asks for the path and flies one arrow along it (nothing more on cancel).
void shoot(game_session& session);

// Fills path position `position` (1..3) from the typed `text`, judged against room
// `from`; a non-exit or an unreadable text sends the arrow on at random from there.
void set_path_entry(game_session& session, int position, std::string_view text, long long from);

// Fills path positions `position`..3 with a random walk starting from room `from`.
void random_path_from(game_session& session, int position, long long from);
