// The game's files as the system gives them: bytes unchanged, the end of a file, names that
// lead nowhere, and Windows' error numbers as the game's failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "text_file.h"
#include "windows_file_failure.h"

namespace {

std::string whole_file(const std::string& path, std::size_t chunk_size) {
  text_file file(path);
  std::string bytes;
  std::string chunk(chunk_size, '\0');
  while (const std::size_t count = file.read(chunk.data(), chunk.size())) {
    EXPECT_LE(count, chunk_size);
    bytes.append(chunk, 0, count);
  }
  EXPECT_EQ(file.read(chunk.data(), chunk.size()), 0u) << "a read past the end";
  return bytes;
}

// Line ends, Ctrl-Z, NUL and 8-bit characters are the cave's and the instructions' own
// business: the file gives them as they are, across chunks of any size.
TEST(text_file, gives_every_byte_as_it_is_in_chunks_up_to_the_end) {
  scratch_folder folder;
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += "2 5 8\r\n\n\r\x1a" + std::string(1, '\0') + "caf\xe9\xff";
  folder.write("big.txt", bytes);
  folder.write("empty.txt", "");
  for (const std::size_t chunk_size : {std::size_t{1}, std::size_t{4096}, bytes.size() + 1}) {
    SCOPED_TRACE(chunk_size);
    EXPECT_EQ(whole_file("big.txt", chunk_size), bytes);
    EXPECT_EQ(whole_file("empty.txt", chunk_size), "");
  }
}

TEST(text_file, finds_files_and_not_folders) {
  scratch_folder folder;
  folder.write("there.txt", "x");
  std::filesystem::create_directory("folder.txt");
  EXPECT_TRUE(is_existing_file("there.txt"));
  EXPECT_FALSE(is_existing_file("folder.txt"));
  EXPECT_FALSE(is_existing_file("missing.txt"));
  EXPECT_FALSE(is_existing_file("missing/there.txt"));
  EXPECT_FALSE(is_existing_file(""));
}

std::string open_outcome(const std::string& path) {
  try {
    text_file file(path);
    return "opened";
  } catch (const file_open_failure& failure) {
    return failure.what();
  }
}

// Names that lead to no file fail the same on every system, with the system's own kinds of
// names that cannot be.
TEST(text_file, names_that_lead_nowhere_carry_the_same_texts_everywhere) {
  scratch_folder folder;
  folder.write("gronax.dat", "x");
  struct name_case {
    const char* what;
    std::string path;
    const char* failure;
  };
  std::vector<name_case> cases = {
      {"no such file", "missing.dat", "File not found"},
      {"no such folder", "missing/gronax.dat", "File not found"},
      {"a file taken for a folder", "gronax.dat/gronax.dat", "File not found"},
      {"the file itself", "gronax.dat", "opened"},
  };
  if (const auto refused = refused_file_name()) {
    cases.push_back({"a name the system refuses", *refused, "Invalid filename"});
  }
  for (const auto& c : cases) {
    EXPECT_EQ(open_outcome(c.path), c.failure) << c.what;
  }
}

// The numbers are Windows' own (winerror.h), written out so that the table is checked on
// every system.
TEST(windows_file_failure, each_error_number_gives_the_game_s_text) {
  const struct {
    unsigned long error_number;
    const char* message;
  } cases[] = {
      {2, "File not found"},        // ERROR_FILE_NOT_FOUND
      {3, "File not found"},        // ERROR_PATH_NOT_FOUND
      {5, "File access denied"},    // ERROR_ACCESS_DENIED
      {32, "File access denied"},   // ERROR_SHARING_VIOLATION
      {33, "File access denied"},   // ERROR_LOCK_VIOLATION
      {123, "Invalid filename"},    // ERROR_INVALID_NAME
      {161, "Invalid filename"},    // ERROR_BAD_PATHNAME
      {206, "Invalid filename"},    // ERROR_FILENAME_EXCED_RANGE
      {1113, "Invalid filename"},   // ERROR_NO_UNICODE_TRANSLATION
      {4, "Too many open files"},   // ERROR_TOO_MANY_OPEN_FILES
      {0, "I/O error 0"},
      {6, "I/O error 6"},           // ERROR_INVALID_HANDLE
      {21, "I/O error 21"},         // ERROR_NOT_READY
      {23, "I/O error 23"},         // ERROR_CRC
      {112, "I/O error 112"},       // ERROR_DISK_FULL
      {1392, "I/O error 1392"},     // ERROR_FILE_CORRUPT
      {4294967295ul, "I/O error 4294967295"},
  };
  for (const auto& [error_number, message] : cases) {
    EXPECT_EQ(windows_file_failure_message(error_number), message) << "error " << error_number;
  }
}

}  // namespace
