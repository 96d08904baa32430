// Shared fixtures for the game tests: a scratch working folder, the accompanying cave,
// and files that exist but cannot be opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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

// What follows differs by system: test_support_posix.cpp, test_support_win32.cpp and, for
// the web page's build, test_support_emscripten.cpp.

// Runs `action` where a file the test made unopenable cannot be opened, and returns what
// the action returned. On POSIX systems root reads any file, so the action runs in a forked
// child that has given up root (if it had it) and meets the file's permission bits; on
// Windows it runs in this process, which no privilege lets past a file held unshared.
std::string run_unprivileged(const std::function<std::string()>& action);

// While alive, the file at `path` exists but cannot be opened by run_unprivileged's action:
// on POSIX systems it has no permission bits left; on Windows it is held open with no
// sharing allowed, as another program may hold it.
class unopenable_file {
 public:
  explicit unopenable_file(const std::filesystem::path& path);
  ~unopenable_file();
  unopenable_file(const unopenable_file&) = delete;
  unopenable_file& operator=(const unopenable_file&) = delete;

 private:
  // The handle holding the file, where the system needs one.
  [[maybe_unused]] void* holder_ = nullptr;
};

// While alive, a file at `path` that exists and is no folder, yet that this very process
// cannot open for reading, root included: on POSIX systems a local socket (permission bits
// stop only unprivileged users, and a Qt program cannot safely be forked to give up root, as
// the child would share the parent's display connection); on Windows a file held open with
// no sharing allowed.
class file_no_one_can_open {
 public:
  explicit file_no_one_can_open(const std::filesystem::path& path);
  ~file_no_one_can_open();
  file_no_one_can_open(const file_no_one_can_open&) = delete;
  file_no_one_can_open& operator=(const file_no_one_can_open&) = delete;

 private:
  // The handle holding the file, where the system needs one.
  [[maybe_unused]] void* holder_ = nullptr;
};

// While alive, another process holds the file at `path` open for writing, as an editor or
// a program that logs to it does: on Windows sharing it for reading alone, as such programs
// do (neither writing nor deleting).
class file_written_elsewhere {
 public:
  explicit file_written_elsewhere(const std::filesystem::path& path);
  ~file_written_elsewhere();
  file_written_elsewhere(const file_written_elsewhere&) = delete;
  file_written_elsewhere& operator=(const file_written_elsewhere&) = delete;

 private:
  // The other process (its id, or its handle on Windows); a web page's program has none.
  [[maybe_unused]] std::intptr_t process_ = 0;
  std::intptr_t release_ = 0;  // the pipe whose closing tells it to let go and end
};

// How many files, and other handles to the system, this process has open now.
int open_handle_count();

// A file name the system refuses as a name ("Invalid filename"): on POSIX systems one longer
// than any file name may be; on Windows one holding a character no file name may hold. A web
// page's files live in memory, where every name goes: there it gives none.
std::optional<std::string> refused_file_name();

// What reading a folder as the cave file fails with: a POSIX system opens it and then
// cannot read it ("I/O error 21", EISDIR, which is 31 in a web page's numbering); Windows
// does not open a folder as a file ("File access denied").
std::string folder_read_failure();
