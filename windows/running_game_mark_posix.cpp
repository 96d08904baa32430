// On Linux the game is installed and removed by the package manager, which replaces the
// files of a running program safely: no mark is needed.
#include "running_game_mark.h"

void mark_the_game_as_running() {}
