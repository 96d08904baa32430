// The Move command and what the rooms the player enters hold: pits, superbats, the gronax.
#pragma once

#include <optional>

#include "game_session.h"

// The Move button: ask for an exit, enter it, report the turn; nothing on cancel.
void move_command(game_session& session);

// Asks until the player types an exit of their room (the room) or cancels (no value).
std::optional<room_number> choose_move(game_session& session);

// Moves the player into `room` and resolves it, and every room a superbat drops them in.
void enter_room(game_session& session, long long room);

// The gronax eats the player.
void eaten(game_session& session);
