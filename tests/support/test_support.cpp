// Scratch folders and the accompanying cave for the game tests.
#include "test_support.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "cave_file.h"

namespace fs = std::filesystem;

scratch_folder::scratch_folder() : previous_(fs::current_path()) {
  // A name no other test run has taken: a folder is made only where none was.
  std::random_device entropy;
  for (int attempt = 0;; ++attempt) {
    path_ = fs::temp_directory_path() / ("gronax-test-" + std::to_string(entropy()));
    if (fs::create_directory(path_)) break;
    if (attempt == 100) throw std::runtime_error("cannot make a scratch folder");
  }
  // An unprivileged child must be able to enter it.
  fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  fs::current_path(path_);
}

scratch_folder::~scratch_folder() {
  fs::current_path(previous_);
  std::error_code ignored;
  // Windows deletes no read-only file, and a test may leave one.
  std::error_code walking;
  for (fs::recursive_directory_iterator entry(path_, walking), end; !walking && entry != end;
       entry.increment(walking)) {
    fs::permissions(entry->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
  }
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
  // Read once: some tests lay out thousands of games on it.
  static const std::string cave = asset_bytes("gronax.dat");
  read_cave_text(state, cave);
  return state;
}
