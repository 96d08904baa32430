// On Windows every program started on the desktop has it to open its windows on.
#include "display_check.h"

bool display_available() { return true; }
