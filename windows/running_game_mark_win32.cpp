// On Windows the mark is a named mutex, which the installer and the uninstaller look for
// before they replace or remove the game's files: Windows would refuse to remove the files
// of a running program, and the uninstaller would leave a broken game behind.
#include "running_game_mark.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

void mark_the_game_as_running() {
  // In the global namespace, so that the game of any user's session is seen, and never
  // closed: the mutex lives until the last program holding it ends. Two games may run at
  // once; the second opens the first one's mutex. Should that fail (another user's game
  // made it, with access rights that keep others out), the mark is there already: the game
  // runs either way.
  ::CreateMutexW(nullptr, FALSE, L"Global\\" GRONAX_RUNNING_GAME_MUTEX);
}
