// Windows' error numbers as the game's file failures; plain numbers, so that the table is
// built and tested on every system.
#include "windows_file_failure.h"

namespace {

// Windows' system error codes (winerror.h): fixed numbers, the same on every version.
enum : unsigned long {
  file_not_found = 2,          // ERROR_FILE_NOT_FOUND
  path_not_found = 3,          // ERROR_PATH_NOT_FOUND
  too_many_open_files = 4,     // ERROR_TOO_MANY_OPEN_FILES
  access_denied = 5,           // ERROR_ACCESS_DENIED
  sharing_violation = 32,      // ERROR_SHARING_VIOLATION: another program holds the file
  lock_violation = 33,         // ERROR_LOCK_VIOLATION
  invalid_name = 123,          // ERROR_INVALID_NAME: a character no file name may hold
  bad_pathname = 161,          // ERROR_BAD_PATHNAME
  filename_exceeds_range = 206,  // ERROR_FILENAME_EXCED_RANGE: a name or path too long
  no_unicode_translation = 1113,  // ERROR_NO_UNICODE_TRANSLATION: not text of the code page
};

}  // namespace

std::string windows_file_failure_message(unsigned long error_number) {
  switch (error_number) {
    case file_not_found:
    case path_not_found:
      return "File not found";
    case access_denied:
    case sharing_violation:
    case lock_violation:
      return "File access denied";
    case invalid_name:
    case bad_pathname:
    case filename_exceeds_range:
    case no_unicode_translation:
      return "Invalid filename";
    case too_many_open_files:
      return "Too many open files";
    default:
      return "I/O error " + std::to_string(error_number);
  }
}
