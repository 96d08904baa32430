// The test fixtures that differ by system, on Windows: files held open unshared, and the
// process's handle count.
#include "test_support.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

// Open handles do here what permission bits do elsewhere: a file opened with share mode 0 cannot
// be opened again, even by this process, until its handle is closed. The action can therefore run
// in place, and its exceptions reach the caller as they are. For a file written elsewhere, a
// helper program is started with two pipes as its standard input and output, one to report that it
// holds the file and one whose closing tells it to end.
std::string run_unprivileged(const std::function<std::string()>& action) { return action(); }

unopenable_file::unopenable_file(const fs::path& path) {
  // OPEN_EXISTING: the file must already be there, and its contents are kept.
  const HANDLE file = ::CreateFileW(path.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path.string());
  holder_ = file;
}

// Until this runs the file cannot be deleted, so the object has to be destroyed before its
// scratch_folder, as happens when it is declared after it.
unopenable_file::~unopenable_file() { ::CloseHandle(holder_); }

file_no_one_can_open::file_no_one_can_open(const fs::path& path) {
  // CREATE_ALWAYS makes the file, or empties one already there.
  const HANDLE file = ::CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path.string());
  holder_ = file;
}

file_no_one_can_open::~file_no_one_can_open() { ::CloseHandle(holder_); }

namespace {

// A pipe whose one end the child inherits as its standard input or output.
struct inherited_pipe {
  // Nothing here closes the handles; whoever makes the pipe must.
  HANDLE read = nullptr;
  HANDLE write = nullptr;

  // Both ends start inheritable, then the parent's is withdrawn. A child holding its own copy of
  // the release pipe's writing end would never see its input end.
  explicit inherited_pipe(bool child_reads) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    if (!::CreatePipe(&read, &write, &inheritable, 0)) throw std::runtime_error("CreatePipe failed");
    ::SetHandleInformation(child_reads ? write : read, HANDLE_FLAG_INHERIT, 0);
  }
};

}  // namespace

// The other process is keep_open_for_writing.exe (keep_open_for_writing_win32.cpp).
file_written_elsewhere::file_written_elsewhere(const fs::path& path) {
  const inherited_pipe release(true);
  const inherited_pipe ready(false);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = release.read;
  start.hStdOutput = ready.write;
  start.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  // Quoted, so that a path with spaces stays one argument; the helper accepts exactly one.
  std::wstring command = L"\"" + fs::path(GRONAX_KEEP_OPEN_PROGRAM).wstring() + L"\" \"" +
                         fs::absolute(path).wstring() + L"\"";
  PROCESS_INFORMATION child{};
  const bool started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &start, &child);
  ::CloseHandle(release.read);
  ::CloseHandle(ready.write);
  char byte = 0;
  DWORD count = 0;
  // The first byte of "holding" is enough. If the helper ends without writing, the read fails
  // instead of waiting, because this process has already closed its copy of the writing end.
  const bool holding = started && ::ReadFile(ready.read, &byte, 1, &count, nullptr) && count == 1;
  ::CloseHandle(ready.read);
  if (started) ::CloseHandle(child.hThread);
  if (!holding) {
    ::CloseHandle(release.write);
    if (started) {
      ::WaitForSingleObject(child.hProcess, INFINITE);
      ::CloseHandle(child.hProcess);
    }
    throw std::runtime_error("no other process could open " + path.string() + " for writing");
  }
  process_ = reinterpret_cast<std::intptr_t>(child.hProcess);
  release_ = reinterpret_cast<std::intptr_t>(release.write);
}

// Closing the pipe ends the helper's input; waiting for its exit then ensures that the file is
// released on return.
file_written_elsewhere::~file_written_elsewhere() {
  ::CloseHandle(reinterpret_cast<HANDLE>(release_));
  ::WaitForSingleObject(reinterpret_cast<HANDLE>(process_), INFINITE);
  ::CloseHandle(reinterpret_cast<HANDLE>(process_));
}

int open_handle_count() {
  DWORD count = 0;
  if (!::GetProcessHandleCount(::GetCurrentProcess(), &count)) {
    throw std::runtime_error("cannot count this process's handles");
  }
  return static_cast<int>(count);
}

std::optional<std::string> refused_file_name() { return "where?.dat"; }

std::string folder_read_failure() { return "File access denied"; }
