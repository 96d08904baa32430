// On X11 and Wayland the display is named in the environment.
#include "display_check.h"

#include <cstdlib>

namespace {

bool variable_set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool display_available() {
  return variable_set("QT_QPA_PLATFORM") || variable_set("DISPLAY") ||
         variable_set("WAYLAND_DISPLAY");
}
