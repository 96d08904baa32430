// An X server of the start-up benchmark's own (Xvfb) with openbox managing its windows, as
// on a player's desktop, the benchmark's connection to it, and programs started on it.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

using bench_clock = std::chrono::steady_clock;

struct free_event {
  void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
using x_event = std::unique_ptr<xcb_generic_event_t, free_event>;

class virtual_x_display {
 public:
  // Starts the server, connects to it, watching the windows made and the properties changed
  // on its root, and starts openbox, returning once openbox manages the screen.
  virtual_x_display();
  ~virtual_x_display();
  virtual_x_display(const virtual_x_display&) = delete;
  virtual_x_display& operator=(const virtual_x_display&) = delete;

  xcb_connection_t* connection() const { return connection_; }
  xcb_atom_t atom(const char* name) const;

  // The next event from the server, or none once `deadline` has passed.
  x_event next_event(bench_clock::time_point deadline) const;

  // Starts `program` on this display in the current working folder, with the environment
  // of the benchmark but for the display it is to use.
  pid_t start(const std::string& program) const;

  // Waits until openbox manages no window any more, as before the first program started.
  void wait_until_no_window_managed(bench_clock::time_point deadline) const;

 private:
  bool root_property_empty(xcb_atom_t property) const;
  void stop();

  std::string name_;
  pid_t server_ = -1;
  pid_t window_manager_ = -1;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
};
