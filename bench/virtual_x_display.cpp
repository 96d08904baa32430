// Xvfb and openbox started as child processes, and the benchmark's xcb connection to them.
#include "virtual_x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto window_manager_start_time = 30s;

// Runs `args` in a child process with `display` as its X display, its input and output
// thrown away, and its error messages too unless `keep_errors`. Between fork and exec only
// async-signal-safe calls are made, but for setenv and unsetenv, which are safe here as
// the benchmark runs on one thread.
pid_t start_process(const std::vector<std::string>& args, const std::string& display,
                    bool keep_errors) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("cannot start " + args[0]);
  if (child == 0) {
    const int nowhere = ::open("/dev/null", O_RDWR);
    ::dup2(nowhere, STDIN_FILENO);
    ::dup2(nowhere, STDOUT_FILENO);
    if (!keep_errors) ::dup2(nowhere, STDERR_FILENO);
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    // The programs are to open their windows on this display, and nowhere else.
    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("WAYLAND_DISPLAY");
    // Nor any session bus: both programs would ask it the same, and where none is named,
    // each would try to start one of its own, taking a varying time outside the program.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return child;
}

void stop_process(pid_t process) {
  if (process <= 0) return;
  ::kill(process, SIGTERM);
  ::waitpid(process, nullptr, 0);
}

// Xvfb picks a free display number and writes it to a pipe once it accepts clients.
// Without -noreset it would start afresh whenever its last client left.
std::string start_server(pid_t& server) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
  server = start_process({"Xvfb", "-displayfd", std::to_string(pipe_ends[1]), "-screen", "0",
                          "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                         "", false);
  ::close(pipe_ends[1]);
  std::string number;
  char digit;
  while (::read(pipe_ends[0], &digit, 1) == 1 && digit != '\n') number += digit;
  ::close(pipe_ends[0]);
  if (number.empty()) {
    throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
  }
  return ":" + number;
}

}  // namespace

virtual_x_display::virtual_x_display() {
  name_ = start_server(server_);
  try {
    connection_ = xcb_connect(name_.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot connect to Xvfb");
    // The programs started on the display must not inherit the connection.
    ::fcntl(xcb_get_file_descriptor(connection_), F_SETFD, FD_CLOEXEC);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const uint32_t root_events =
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &root_events);

    window_manager_ = start_process({"openbox", "--sm-disable"}, name_, false);
    const xcb_atom_t window_manager_check = atom("_NET_SUPPORTING_WM_CHECK");
    const auto deadline = bench_clock::now() + window_manager_start_time;
    while (root_property_empty(window_manager_check)) {
      if (!next_event(deadline)) {
        throw std::runtime_error("openbox did not start managing the display");
      }
    }
  } catch (...) {
    stop();
    throw;
  }
}

virtual_x_display::~virtual_x_display() { stop(); }

void virtual_x_display::stop() {
  stop_process(window_manager_);
  if (connection_ != nullptr) xcb_disconnect(connection_);
  stop_process(server_);
  window_manager_ = server_ = -1;
  connection_ = nullptr;
}

xcb_atom_t virtual_x_display::atom(const char* name) const {
  const auto length = static_cast<std::uint16_t>(std::char_traits<char>::length(name));
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, length, name), nullptr),
      &std::free);
  if (!reply) throw std::runtime_error(std::string("cannot name the atom ") + name);
  return reply->atom;
}

x_event virtual_x_display::next_event(bench_clock::time_point deadline) const {
  while (true) {
    if (x_event event{xcb_poll_for_event(connection_)}) return event;
    if (xcb_connection_has_error(connection_)) {
      throw std::runtime_error("lost the connection to Xvfb");
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - bench_clock::now());
    if (left.count() <= 0) return nullptr;
    pollfd server{xcb_get_file_descriptor(connection_), POLLIN, 0};
    ::poll(&server, 1, static_cast<int>(left.count()));
  }
}

pid_t virtual_x_display::start(const std::string& program) const {
  return start_process({program}, name_, true);
}

void virtual_x_display::wait_until_no_window_managed(bench_clock::time_point deadline) const {
  const xcb_atom_t client_list = atom("_NET_CLIENT_LIST");
  while (!root_property_empty(client_list)) {
    if (!next_event(deadline)) {
      throw std::runtime_error("openbox still manages a window of a program that ended");
    }
  }
}

bool virtual_x_display::root_property_empty(xcb_atom_t property) const {
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(connection_,
                             xcb_get_property(connection_, 0, root_, property, XCB_ATOM_ANY, 0, 1),
                             nullptr),
      &std::free);
  return !reply || xcb_get_property_value_length(reply.get()) == 0;
}
