// The game's input files as the system keeps them: found and opened by name, read a chunk
// at a time, their failures raised with the game's texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game_failure.h"

// Whether `path` names a file that exists and is not a folder.
bool is_existing_file(const std::string& path);

// Raised when a file cannot be opened; its text is the system's reason ("File not found",
// "File access denied", ...).
class file_open_failure : public game_failure {
 public:
  using game_failure::game_failure;
};

// A file open for reading only, closed on every path out of the code that opened it.
class text_file {
 public:
  // Opens the file at `path`, raising file_open_failure when it cannot.
  explicit text_file(const std::string& path);
  ~text_file();
  text_file(const text_file&) = delete;
  text_file& operator=(const text_file&) = delete;

  // Reads up to `size` bytes into `buffer` and returns how many it read: 0 only at the end
  // of the file. A failure to read raises the system's file failure.
  std::size_t read(char* buffer, std::size_t size);

 private:
  // The system's own handle: a file descriptor, or a Windows HANDLE.
  std::intptr_t handle_;
};
