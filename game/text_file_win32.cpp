// The game's input files on Windows: CreateFileW and ReadFile, failures from GetLastError.
// File names are the game's 8-bit text, in Windows' default character set (the ANSI code
// page), as everything else the game reads and shows there.
#include "text_file.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "windows_file_failure.h"

namespace {

std::string last_error_message() { return windows_file_failure_message(::GetLastError()); }

// The name in UTF-16 for the wide API, or no value when it is not text of the code page
// (GetLastError then tells so).
std::optional<std::wstring> wide_name(const std::string& path) {
  if (path.empty()) return std::wstring();
  const int bytes = static_cast<int>(path.size());
  const int length = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(), bytes, nullptr, 0);
  if (length == 0) return std::nullopt;
  std::wstring name(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(), bytes, name.data(), length);
  return name;
}

HANDLE handle_of(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

bool is_existing_file(const std::string& path) {
  const auto name = wide_name(path);
  if (!name) return false;
  const DWORD attributes = ::GetFileAttributesW(name->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

text_file::text_file(const std::string& path) {
  const auto name = wide_name(path);
  if (!name) throw file_open_failure(last_error_message());
  // Others may go on reading, writing or renaming it meanwhile, as they may on POSIX systems.
  const HANDLE file = ::CreateFileW(name->c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw file_open_failure(last_error_message());
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

text_file::~text_file() { ::CloseHandle(handle_of(handle_)); }

std::size_t text_file::read(char* buffer, std::size_t size) {
  DWORD count = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
  if (!::ReadFile(handle_of(handle_), buffer, wanted, &count, nullptr)) {
    throw game_failure(last_error_message());
  }
  return count;
}
