// The game's input files on POSIX systems: open, read and stat, failures from errno.
#include "text_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Wraps a POSIX descriptor for reading and turns errno values into the game's failure texts,
// raising them from the constructor when opening fails and from read when reading does.
std::string file_failure_message(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
      return "File not found";
    case EACCES:
    case EPERM:
      return "File access denied";
    case ENAMETOOLONG:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    default:
      return "I/O error " + std::to_string(error_number);
  }
}

int descriptor_of(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

bool is_existing_file(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

text_file::text_file(const std::string& path) : handle_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  // Throwing from the constructor means the destructor never runs, so close is not called on the
  // -1 that open returned.
  if (handle_ < 0) throw file_open_failure(file_failure_message(errno));
}

text_file::~text_file() { ::close(descriptor_of(handle_)); }

std::size_t text_file::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(descriptor_of(handle_), buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    // A signal that interrupts the call before any byte arrives is no failure, so the read is
    // tried again.
    if (errno != EINTR) throw game_failure(file_failure_message(errno));
  }
}
