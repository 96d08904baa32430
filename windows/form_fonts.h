// The font families the forms are drawn in, as this platform names them.
#pragma once

#include <QStringList>

// The sans-serif family of the forms, the first of them that is installed.
QStringList sans_families();
// The fixed-pitch family of the log, the first of them that is installed.
QStringList fixed_pitch_families();
