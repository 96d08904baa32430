// Shared fixtures for the game tests: a scratch working folder, the accompanying cave,
// and running code as an unprivileged user.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "game_state.h"

// Makes a fresh, empty folder the working directory for its lifetime, so the game
// finds (or misses) "gronax.dat" and "instructions.txt" there.
class scratch_folder {
 public:
  scratch_folder();
  ~scratch_folder();
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;

  void write(const std::string& name, const std::string& bytes) const;
  // Copies a file of the accompanying assets folder into this one.
  void copy_asset(const std::string& name) const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The bytes of a file in the accompanying assets folder.
std::string asset_bytes(const std::string& name);

// A game state holding the accompanying cave and nothing else.
game_state state_with_accompanying_cave();

// Runs `action` in a forked child that has given up root (if it had it), so that file
// permission bits apply, and returns what the action returned. Root reads any file,
// so this is how a test meets a file that exists but cannot be opened.
std::string run_unprivileged(const std::function<std::string()>& action);

// Makes `path` unreadable for its owner and everyone else.
void make_unreadable(const std::filesystem::path& path);
