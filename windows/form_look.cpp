// The fonts and background the forms share.
#include "form_look.h"

#include <QPalette>
#include <QWidget>

#include "form_fonts.h"

namespace {

QFont font_of(const QStringList& families, QFont::StyleHint fallback, int pixel_height,
              font_weight weight) {
  QFont font;
  font.setFamilies(families);
  // Where the family is missing, the nearest font of the same kind stands in.
  font.setStyleHint(fallback);
  font.setPixelSize(pixel_height);
  font.setBold(weight == font_weight::bold);
  return font;
}

}  // namespace

QFont sans_font(int pixel_height, font_weight weight) {
  return font_of(sans_families(), QFont::SansSerif, pixel_height, weight);
}

QFont fixed_pitch_font(int pixel_height) {
  return font_of(fixed_pitch_families(), QFont::TypeWriter, pixel_height, font_weight::regular);
}

void give_form_look(QWidget& form) {
  form.setFont(sans_font(small_font_pixels));
  QPalette palette = form.palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  form.setPalette(palette);
  form.setAutoFillBackground(true);
}
