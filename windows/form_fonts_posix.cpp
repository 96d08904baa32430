// On Linux the forms are drawn in the Liberation fonts, which keep the widths of the
// Windows fonts the forms were laid out for.
#include "form_fonts.h"

QStringList sans_families() { return {"Liberation Sans"}; }

QStringList fixed_pitch_families() { return {"Liberation Mono"}; }
