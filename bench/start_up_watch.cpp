// The start-up of a program watched through the X server: its window is found when it is
// made, and the DAMAGE extension tells when the program first draws into it, which a Qt
// program does once its event loop runs and handles the window's first exposure. The
// game's start-up writes the first turn report while making its main window, before the
// event loop runs, so that first frame shows the report.
#include "start_up_watch.h"

#include <signal.h>
#include <sys/wait.h>
#include <xcb/damage.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// Generous, for a loaded machine; the start-ups take a tenth of a second.
constexpr auto start_up_time_allowed = 30s;
// How often the program is checked for having ended early.
constexpr auto exit_check_interval = 100ms;
// A start-up whose window the benchmark found only once mapped is run again; on a machine
// so busy that this keeps happening, the figures would mean little anyway.
constexpr int most_attempts = 5;

template <class Reply>
using reply_pointer = std::unique_ptr<Reply, decltype(&std::free)>;

double milliseconds_between(bench_clock::time_point from, bench_clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The process's peak resident memory so far (VmHWM), in MiB.
double peak_memory_mib(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  std::string field;
  while (status >> field) {
    if (field == "VmHWM:") {
      double kib = 0;
      status >> kib;
      return kib / 1024;
    }
  }
  throw std::runtime_error("no peak memory in /proc/" + std::to_string(process) + "/status");
}

// The processor time the process's threads have taken so far, in milliseconds: less
// disturbed than the time on the clock by other programs on a busy machine.
double processor_ms(pid_t process) {
  double nanoseconds = 0;
  for (const auto& thread :
       std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/task")) {
    std::ifstream schedule(thread.path() / "schedstat");
    double on_processor = 0;
    schedule >> on_processor;
    nanoseconds += on_processor;
  }
  return nanoseconds / 1e6;
}

void check_still_running(pid_t program, const std::string& name) {
  int status = 0;
  if (::waitpid(program, &status, WNOHANG) == program) {
    throw std::runtime_error(name + " ended before its window was drawn (status " +
                             std::to_string(status) + ")");
  }
}

void end_program(pid_t program) {
  ::kill(program, SIGTERM);
  ::waitpid(program, nullptr, 0);
}

}  // namespace

start_up_watch::start_up_watch(const virtual_x_display& display, std::uint16_t window_width,
                               std::uint16_t window_height)
    : display_(display), window_width_(window_width), window_height_(window_height) {
  xcb_connection_t* connection = display.connection();
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
  if (damage == nullptr || !damage->present) throw std::runtime_error("the X server lacks DAMAGE");
  damage_event_base_ = damage->first_event;
  // The extension answers no other request before this one.
  const reply_pointer<xcb_damage_query_version_reply_t> version(
      xcb_damage_query_version_reply(
          connection,
          xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
          nullptr),
      &std::free);
  if (!version) throw std::runtime_error("the X server's DAMAGE did not answer");
}

start_up_figures start_up_watch::time_start_up(const std::string& program) const {
  for (int attempt = 1;; ++attempt) {
    if (const auto figures = watch_start_up(program)) return *figures;
    if (attempt == most_attempts) {
      throw std::runtime_error("the benchmark kept finding the window of " + program +
                               " too late to watch it");
    }
  }
}

std::optional<start_up_figures> start_up_watch::watch_start_up(const std::string& program) const {
  xcb_connection_t* connection = display_.connection();
  const auto started = bench_clock::now();
  const pid_t process = display_.start(program);
  const auto deadline = started + start_up_time_allowed;

  xcb_window_t window = XCB_NONE;
  bool found_in_time = true;
  std::optional<bench_clock::time_point> mapped;
  std::optional<start_up_figures> figures;
  try {
    while (found_in_time && !figures) {
      const x_event event =
          display_.next_event(std::min(deadline, bench_clock::now() + exit_check_interval));
      const auto now = bench_clock::now();
      if (!event) {
        check_still_running(process, program);
        if (now > deadline) throw std::runtime_error(program + " drew no window in time");
        continue;
      }
      const auto type = event->response_type & 0x7f;
      if (type == 0) {
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event.get());
        throw std::runtime_error("X error " + std::to_string(error->error_code) + " watching " +
                                 program);
      }
      if (type == XCB_CREATE_NOTIFY) {
        const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event.get());
        if (window == XCB_NONE && !created->override_redirect &&
            created->width == window_width_ && created->height == window_height_) {
          window = created->window;
          found_in_time = watch_window(window);
        }
      } else if (type == XCB_MAP_NOTIFY) {
        if (reinterpret_cast<const xcb_map_notify_event_t*>(event.get())->window == window &&
            !mapped) {
          mapped = now;
        }
      } else if (type == damage_event_base_ + XCB_DAMAGE_NOTIFY) {
        const auto* damage = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
        if (damage->drawable != window) continue;
        if (mapped) {
          figures = start_up_figures{milliseconds_between(started, *mapped),
                                     milliseconds_between(started, now), processor_ms(process),
                                     peak_memory_mib(process)};
        } else {
          // Drawn while not on the screen yet: the frame the player sees is still to come.
          xcb_damage_subtract(connection, damage->damage, XCB_NONE, XCB_NONE);
          xcb_flush(connection);
        }
      }
    }
  } catch (...) {
    end_program(process);
    throw;
  }
  end_program(process);
  wait_until_gone(window, deadline);
  return figures;
}

bool start_up_watch::watch_window(xcb_window_t window) const {
  xcb_connection_t* connection = display_.connection();
  // The window's own map and destruction come to the benchmark wherever the window manager
  // puts the window, and any drawing into it from now on is reported once.
  const uint32_t window_events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &window_events);
  xcb_damage_create(connection, xcb_generate_id(connection), window,
                    XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
  // Still unmapped once the server has handled those requests: neither its map nor its
  // first frame can have been missed.
  const reply_pointer<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                      nullptr),
      &std::free);
  return attributes && attributes->map_state == XCB_MAP_STATE_UNMAPPED;
}

void start_up_watch::wait_until_gone(xcb_window_t window, bench_clock::time_point deadline) const {
  // The next start-up begins on a display as empty as this one began.
  if (window != XCB_NONE) {
    for (bool destroyed = false; !destroyed;) {
      const x_event event = display_.next_event(deadline);
      if (!event) throw std::runtime_error("a window outlived its program");
      destroyed =
          (event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
          reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window == window;
    }
  }
  display_.wait_until_no_window_managed(deadline);
}
