// The game's files in the web page's build: the in-memory file system keeps only so many files
// open at once, and refuses one more as a POSIX system does at its limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cave_file.h"
#include "game_failure.h"
#include "test_support.h"

namespace {

// Far more than the file system ever keeps open, so that a file system without a limit ends
// the test instead of running on.
constexpr int most_files_tried = 100'000;

TEST(text_file, a_process_that_may_open_no_more_files_is_told_too_many_open_files) {
  scratch_folder folder;
  folder.copy_asset("gronax.dat");
  std::vector<int> held;
  int refusal = 0;
  while (held.size() < most_files_tried) {
    const int descriptor = ::open("gronax.dat", O_RDONLY);
    if (descriptor < 0) {
      refusal = errno;
      break;
    }
    held.push_back(descriptor);
  }
  std::string outcome;
  try {
    game_state state{};
    read_cave_file(state);
    outcome = "read";
  } catch (const game_failure& failure) {
    outcome = failure.what();
  }
  for (const int descriptor : held) ::close(descriptor);
  EXPECT_EQ(refusal, EMFILE);
  EXPECT_EQ(outcome, "Too many open files");
}

}  // namespace
