// The render_map program: it reproduces the committed picture, draws the passages of the
// cave file it is given, and fails without writing anything when it cannot.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_reader.h"
#include "cave_file.h"
#include "map_picture_checks.h"
#include "test_support.h"

extern char** environ;

namespace {

const std::string accompanying_cave = std::string(GRONAX_ASSETS_DIR) + "/gronax.dat";

// Runs render_map with `arguments` and returns its exit status.
int run_render_map(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{RENDER_MAP_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start render_map");
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

TEST(render_map, reproduces_the_committed_picture_byte_for_byte) {
  scratch_folder folder;
  ASSERT_EQ(run_render_map({accompanying_cave, "rendered.bmp"}), 0);
  const std::string rendered = file_bytes(folder.path() / "rendered.bmp");
  ASSERT_EQ(rendered.size(), asset_bytes("cave_map.bmp").size());
  EXPECT_TRUE(rendered == asset_bytes("cave_map.bmp"))
      << "re-render the committed picture with render_map assets/gronax.dat assets/cave_map.bmp";
}

TEST(render_map, draws_the_passages_of_the_cave_file_it_is_given) {
  // The accompanying cave with passage 8-9 replaced by 8-18.
  std::string cave = asset_bytes("gronax.dat");
  const auto replace_line = [&cave](const std::string& old_line, const std::string& new_line) {
    const std::size_t at = cave.find(old_line);
    ASSERT_NE(at, std::string::npos) << old_line;
    cave.replace(at, old_line.size(), new_line);
  };
  replace_line("1 7 9\r\n", "1 7 18\r\n");
  replace_line("8 10 18\r\n", "10 18 10\r\n");
  game_state rewired{};
  read_cave_text(rewired, cave);
  const std::vector<passage> rewired_passages = passages_of(rewired);

  scratch_folder folder;
  folder.write("rewired.dat", cave);
  ASSERT_EQ(run_render_map({"rewired.dat", "rewired.bmp"}), 0);
  const bitmap_image picture = read_bmp(file_bytes(folder.path() / "rewired.bmp"));

  EXPECT_TRUE(passage_problems(picture, rewired_passages).empty());
  EXPECT_TRUE(stray_ink_problems(picture, rewired_passages).empty());
  const std::vector<std::string> against_accompanying =
      passage_problems(picture, passages_of(state_with_accompanying_cave()));
  ASSERT_EQ(against_accompanying.size(), 1u);
  EXPECT_EQ(against_accompanying.front().rfind("passage 8-9:", 0), 0u) << against_accompanying.front();
}

struct failing_run {
  const char* name;
  const char* cave_text;  // nullptr: no cave file at all
  std::vector<std::string> arguments;
  int exit_status;
};

class render_map_failure : public testing::TestWithParam<failing_run> {};

TEST_P(render_map_failure, exits_with_a_failure_and_writes_no_picture) {
  scratch_folder folder;
  if (GetParam().cave_text) folder.write("cave.dat", GetParam().cave_text);
  EXPECT_EQ(run_render_map(GetParam().arguments), GetParam().exit_status);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.bmp"));
}

INSTANTIATE_TEST_SUITE_P(
    runs, render_map_failure,
    testing::Values(failing_run{"missing_cave_file", nullptr, {"cave.dat", "out.bmp"}, 1},
                    failing_run{"exit_that_is_no_room", "2 5 25\r\n", {"cave.dat", "out.bmp"}, 1},
                    failing_run{"rooms_without_exits", "2 5 8\r\n", {"cave.dat", "out.bmp"}, 1},
                    failing_run{"cave_file_that_is_not_numbers", "2 x 8\r\n", {"cave.dat", "out.bmp"}, 1},
                    failing_run{"no_picture_path", "2 5 8\r\n", {"cave.dat"}, 2},
                    failing_run{"extra_argument", "2 5 8\r\n", {"cave.dat", "out.bmp", "more"}, 2}),
    [](const testing::TestParamInfo<failing_run>& info) { return info.param.name; });

}  // namespace
