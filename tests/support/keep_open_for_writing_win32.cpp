// Another program holding a file open for writing, for the tests of what the game can still
// read meanwhile (test_support.h, file_written_elsewhere; and the Windows build's tests of
// uninstalling while a file is in use):
//
//   keep_open_for_writing FILE
//
// opens FILE for writing, sharing it for reading alone as editors and loggers do, writes one
// line ("holding") to standard output once it holds it, and lets go and ends when its
// standard input ends. Exits with 1 when it cannot open the file.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const HANDLE file = ::CreateFileA(argv[1], GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD count = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "holding\n", 8, &count, nullptr);
  char byte = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &count, nullptr) && count > 0) {
  }
  ::CloseHandle(file);
  return 0;
}
