// Scratch folders, the accompanying cave and unprivileged runs for the game tests.
#include "test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cave_file.h"

namespace fs = std::filesystem;

scratch_folder::scratch_folder() : previous_(fs::current_path()) {
  std::string pattern = (fs::temp_directory_path() / "gronax-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  path_ = pattern;
  // An unprivileged child must be able to enter it.
  fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  fs::current_path(path_);
}

scratch_folder::~scratch_folder() {
  fs::current_path(previous_);
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void scratch_folder::write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

void scratch_folder::copy_asset(const std::string& name) const { write(name, asset_bytes(name)); }

std::string asset_bytes(const std::string& name) {
  std::ifstream file(fs::path(GRONAX_ASSETS_DIR) / name, std::ios::binary);
  if (!file) throw std::runtime_error("missing asset " + name);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

game_state state_with_accompanying_cave() {
  game_state state{};
  read_cave_text(state, asset_bytes("gronax.dat"));
  return state;
}

std::string run_unprivileged(const std::function<std::string()>& action) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(pipe_ends[0]);
    constexpr uid_t nobody = 65534;
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(2);
    std::string result;
    try {
      result = action();
    } catch (const std::exception& failure) {
      result = std::string("exception: ") + failure.what();
    }
    const char* bytes = result.data();
    std::size_t left = result.size();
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

void make_unreadable(const std::filesystem::path& path) {
  fs::permissions(path, fs::perms::none);
}
