// The texts of the game's file failures from Windows' own error numbers.
#pragma once

#include <string>

// The failure text for a Windows system error number (what GetLastError gives): "File not
// found", "File access denied", "Invalid filename", "Too many open files", or "I/O error"
// and the number.
std::string windows_file_failure_message(unsigned long error_number);
