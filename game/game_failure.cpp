// Failure texts shared by the file readers and the range checks.
#include "game_failure.h"

#include <cerrno>

void throw_range_check_error() { throw game_failure("Range check error"); }

std::string file_failure_message(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
      return "File not found";
    case EACCES:
    case EPERM:
      return "File access denied";
    case ENAMETOOLONG:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    default:
      return "I/O error " + std::to_string(error_number);
  }
}
