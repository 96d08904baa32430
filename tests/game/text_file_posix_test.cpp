// The game's files on POSIX systems: the failure that only the system's limits bring about.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "cave_file.h"
#include "game_failure.h"
#include "test_support.h"

namespace {

// Lowers this process's limit of open files to the lowest descriptor still free, so that
// the next file it opens finds none: the system then refuses with EMFILE.
bool use_up_file_descriptors() {
  const int lowest_free = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (lowest_free < 0) return false;
  ::close(lowest_free);
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  limit.rlim_cur = static_cast<rlim_t>(lowest_free);
  return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

TEST(text_file, a_process_that_may_open_no_more_files_is_told_too_many_open_files) {
  scratch_folder folder;
  folder.copy_asset("gronax.dat");
  // run_unprivileged runs it in a forked child here, so that the limit is the child's alone.
  const std::string outcome = run_unprivileged([] {
    if (!use_up_file_descriptors()) return std::string("the limit could not be lowered");
    game_state state{};
    try {
      read_cave_file(state);
      return std::string("read");
    } catch (const game_failure& failure) {
      return std::string(failure.what());
    }
  });
  EXPECT_EQ(outcome, "Too many open files");
}

}  // namespace
