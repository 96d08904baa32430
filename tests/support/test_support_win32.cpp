// The test fixtures that differ by system, on Windows: files held open unshared, and the
// process's handle count.
#include "test_support.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdexcept>

namespace fs = std::filesystem;

std::string run_unprivileged(const std::function<std::string()>& action) { return action(); }

unopenable_file::unopenable_file(const fs::path& path) {
  const HANDLE file = ::CreateFileW(path.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path.string());
  holder_ = file;
}

unopenable_file::~unopenable_file() { ::CloseHandle(holder_); }

file_no_one_can_open::file_no_one_can_open(const fs::path& path) {
  const HANDLE file = ::CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path.string());
  holder_ = file;
}

file_no_one_can_open::~file_no_one_can_open() { ::CloseHandle(holder_); }

int open_handle_count() {
  DWORD count = 0;
  if (!::GetProcessHandleCount(::GetCurrentProcess(), &count)) {
    throw std::runtime_error("cannot count this process's handles");
  }
  return static_cast<int>(count);
}

std::optional<std::string> refused_file_name() { return "where?.dat"; }

std::string folder_read_failure() { return "File access denied"; }
