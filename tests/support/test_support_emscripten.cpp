// The test fixtures that differ by system, in the web page's build: its files live in memory,
// where the permission bits stop everyone alike, and where no name is refused.
#include "test_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The most files the in-memory file system keeps open at once.
constexpr int most_open_files = 4096;

}  // namespace

// The in-memory file system has no root to get past the permission bits, so the action meets
// them right here.
std::string run_unprivileged(const std::function<std::string()>& action) { return action(); }

unopenable_file::unopenable_file(const fs::path& path) { fs::permissions(path, fs::perms::none); }

unopenable_file::~unopenable_file() = default;

file_no_one_can_open::file_no_one_can_open(const fs::path& path) {
  { std::ofstream(path) << "locked"; }
  fs::permissions(path, fs::perms::none);
}

file_no_one_can_open::~file_no_one_can_open() = default;

// A page's program is the only one there is: the file is held open for writing by this one,
// which the in-memory file system treats as it would another.
file_written_elsewhere::file_written_elsewhere(const fs::path& path) {
  const int file = ::open(path.c_str(), O_WRONLY | O_APPEND);
  if (file < 0) throw std::runtime_error("could not open " + path.string() + " for writing");
  release_ = file;
}

file_written_elsewhere::~file_written_elsewhere() { ::close(static_cast<int>(release_)); }

// The file system lists no open descriptors (its /proc/self/fd is empty), so each possible
// one is asked after.
int open_handle_count() {
  int count = 0;
  for (int descriptor = 0; descriptor < most_open_files; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1) ++count;
  }
  return count;
}

std::optional<std::string> refused_file_name() { return std::nullopt; }

std::string folder_read_failure() { return "I/O error 31"; }
