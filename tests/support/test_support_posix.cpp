// The test fixtures that differ by system, on POSIX systems: a forked child without root,
// permission bits, and the process's open descriptors.
#include "test_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace fs = std::filesystem;

// Forked children do what the test process cannot do itself: one runs an action without root and
// sends its result back through a pipe, another keeps a file open for writing until a pipe closes.
// Both sides close the pipe ends they do not use, because a reader sees the end only once every
// copy of the writing end is gone. Children leave by _exit, so they run none of the parent's exit
// handlers. Files that must not open rely on permission bits or on being a socket.
std::string run_unprivileged(const std::function<std::string()>& action) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(pipe_ends[0]);
    constexpr uid_t nobody = 65534;
    // The group goes first: once the user is changed, the process may no longer change its group.
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(2);
    std::string result;
    try {
      result = action();
    } catch (const std::exception& failure) {
      // An exception cannot cross to the parent, so it travels as text and is returned like any
      // result.
      result = std::string("exception: ") + failure.what();
    }
    const char* bytes = result.data();
    std::size_t left = result.size();
    // write may take fewer bytes than it is offered.
    while (left > 0) {
      ssize_t written = ::write(pipe_ends[1], bytes, left);
      if (written <= 0) ::_exit(3);
      bytes += written;
      left -= static_cast<std::size_t>(written);
    }
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string result;
  char buffer[256];
  // Read to the end before waiting: a child with more to send than the pipe holds would block in
  // write and never exit.
  for (ssize_t count; (count = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    result.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("unprivileged child failed");
  }
  return result;
}

unopenable_file::unopenable_file(const fs::path& path) { fs::permissions(path, fs::perms::none); }

file_no_one_can_open::file_no_one_can_open(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  // Leaves room for the closing zero, which the zeroed address supplies.
  if (name.size() >= sizeof address.sun_path) throw std::runtime_error("too long for a socket: " + name);
  name.copy(address.sun_path, name.size());
  const int socket_end = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (socket_end < 0) throw std::runtime_error("socket failed");
  // bind creates the file, which remains after the descriptor is closed.
  const bool bound = ::bind(socket_end, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(socket_end);
  if (!bound) throw std::runtime_error("cannot bind a socket at " + name);
}

file_no_one_can_open::~file_no_one_can_open() = default;

// The bits stay cleared; deleting a file takes rights on its folder, not on the file.
unopenable_file::~unopenable_file() = default;

file_written_elsewhere::file_written_elsewhere(const fs::path& path) {
  int ready[2];
  int release[2];
  if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    const int file = ::open(path.c_str(), O_WRONLY | O_APPEND);
    if (file < 0) ::_exit(1);
    // Holds the file until the parent closes its end of the release pipe.
    char byte = 'h';
    // Sent only after open succeeded; if the child exits instead, the parent reads end of pipe and
    // throws.
    if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
    while (::read(release[0], &byte, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  process_ = child;
  release_ = release[1];
  char byte = 0;
  const bool holding = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  // The destructor does not run for a constructor that throws, so the pipe and child are cleared
  // up here.
  if (!holding) {
    ::close(release[1]);
    ::waitpid(child, nullptr, 0);
    throw std::runtime_error("no other process could open " + path.string() + " for writing");
  }
}

// Closing comes first, since the child exits only when its read ends; waiting first would never
// return.
file_written_elsewhere::~file_written_elsewhere() {
  ::close(static_cast<int>(release_));
  ::waitpid(static_cast<pid_t>(process_), nullptr, 0);
}

// Counts "." and ".." and the listing's own descriptor as well, so it serves for comparing two
// counts.
int open_handle_count() {
  int count = 0;
  DIR* folder = ::opendir("/proc/self/fd");
  while (::readdir(folder)) ++count;
  ::closedir(folder);
  return count;
}

std::optional<std::string> refused_file_name() { return std::string(NAME_MAX + 1, 'n'); }

std::string folder_read_failure() { return "I/O error 21"; }
