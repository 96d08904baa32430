// Where the forms and their controls go, from the sizes they were laid out with.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The forms were laid out at 96 dpi with a sizeable Windows frame, and their outer sizes
// include that frame: a 4-pixel border on every side and a 19-pixel caption bar. Qt sizes
// a window's client area and leaves the frame to the window manager, so the client area
// is the outer size less that frame, wherever the window manager's own frame ends up.
inline constexpr int laid_out_frame_border = 4;
inline constexpr int laid_out_caption_height = 19;

constexpr QSize client_size_of(QSize outer_size) {
  return {outer_size.width() - 2 * laid_out_frame_border,
          outer_size.height() - 2 * laid_out_frame_border - laid_out_caption_height};
}

// Puts the form's frame at `outer_top_left` on the screen and sizes its client area to
// fit `outer_size`.
void place_form(QWidget& form, QPoint outer_top_left, QSize outer_size);

// Names a control (so it can be found by its name) and puts it at `geometry` inside its
// parent's client area.
void place_control(QWidget& control, const char* name, QRect geometry);
