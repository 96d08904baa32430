// Whether the program has a display to open its window on.
#pragma once

// False only where the desktop is reached through the environment (X11 or Wayland) and
// the environment names none; a platform chosen with QT_QPA_PLATFORM is trusted as it is.
bool display_available();
