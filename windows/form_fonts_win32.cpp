// On Windows the forms are drawn in the fonts they were laid out for: MS Sans Serif, in
// its TrueType form (Microsoft Sans Serif), which stays sharp on a scaled screen where the
// old bitmap font cannot, and Courier New.
#include "form_fonts.h"

QStringList sans_families() { return {"Microsoft Sans Serif", "MS Sans Serif"}; }

QStringList fixed_pitch_families() { return {"Courier New"}; }
