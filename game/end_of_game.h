// The end of a game and the Quit command: ask what comes next and carry it out.
#pragma once

#include "game_session.h"

// Once the player or the gronax has died, or the player asked to quit, asks the
// end-of-game choice and acts on it: replay, new game, exit or (after Quit) carry on.
// Returns at once when nothing has ended, or when the player has already chosen exit.
void check_end_of_game(game_session& session);

// The Quit button.
void quit_command(game_session& session);
