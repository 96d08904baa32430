// The mark by which the game's installer and uninstaller see that the game is running.
#pragma once

// Sets the mark up for as long as the program runs; the system takes it down when the
// program ends, however it ends. Called once, first thing.
void mark_the_game_as_running();
