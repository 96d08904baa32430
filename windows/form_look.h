// The fonts and background the forms share.
#pragma once

#include <QFont>
#include <QWidget>

// Font heights in pixels: 8, 10 and 12 points at 96 dpi.
inline constexpr int small_font_pixels = 11;
inline constexpr int medium_font_pixels = 13;
inline constexpr int large_font_pixels = 16;

enum class font_weight { regular, bold };

// MS Sans Serif, or Liberation Sans standing in for it where it is not at home.
QFont sans_font(int pixel_height, font_weight weight = font_weight::regular);
// Courier New, or Liberation Mono standing in for it.
QFont fixed_pitch_font(int pixel_height);

// The forms' common look: the 8-point sans-serif font for every control that does not set
// its own, on the button-face colour.
void give_form_look(QWidget& form);

// A window that has the forms' look from the start, so the controls made on it take its
// font as they are made. A control that measures its font when made, as the log pane
// does, then never loads the toolkit's default font, which no form shows, and the start
// of the game is spared that font.
class form_with_look : public QWidget {
 public:
  form_with_look() { give_form_look(*this); }
};
