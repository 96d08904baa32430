// One start-up of a program on the benchmark's display, watched from the X server: when
// its window was mapped, when the window's first frame was drawn, and the processor time and
// peak memory it had taken by then.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "virtual_x_display.h"

struct start_up_figures {
  double mapped_ms;     // from exec to the window mapped
  double drawn_ms;      // from exec to the window's first frame drawn into it
  double processor_ms;  // the processor time the program had taken by then, all its threads
  double peak_memory_mib;  // the program's peak resident memory by then
};

class start_up_watch {
 public:
  // Watches for top-level windows of the given size on `display`, by which the program's
  // window is told from the window manager's frames and the toolkit's hidden helpers.
  start_up_watch(const virtual_x_display& display, std::uint16_t window_width,
                 std::uint16_t window_height);

  // Starts `program` in the current working folder, times it as above, then ends it and
  // waits until its window is gone from the display.
  start_up_figures time_start_up(const std::string& program) const;

 private:
  // One start-up, or none if the window was found too late to see it mapped and drawn.
  std::optional<start_up_figures> watch_start_up(const std::string& program) const;
  // Asks for the window's map and drawing; false if it was mapped already.
  bool watch_window(xcb_window_t window) const;
  void wait_until_gone(xcb_window_t window, bench_clock::time_point deadline) const;

  const virtual_x_display& display_;
  std::uint16_t window_width_;
  std::uint16_t window_height_;
  std::uint8_t damage_event_base_;
};
