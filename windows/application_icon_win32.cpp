// On Windows the windows show the program's own icon resource (IDI_ICON1, the .ico of every
// size built into gronax.exe): Qt's Windows platform registers its window classes with that
// resource as long as the application sets no icon of its own, and Windows loads it at the
// sizes the screen's scale asks for. An icon set through Qt would replace it with pictures
// of the few sizes given, scaled up where the system asks for more.
#include "application_icon.h"

void set_application_icon() {}
