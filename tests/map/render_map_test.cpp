// The render_map program: it reproduces the committed pictures and the map in words, draws
// and tells the passages of the cave file it is given, and fails without writing anything
// when it cannot.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_reader.h"
#include "cave_file.h"
#include "map_picture_checks.h"
#include "png_reader.h"
#include "test_support.h"

// Each test enters a fresh scratch folder, runs the real program there as a child process with
// relative file names, and then judges the exit status and the file left behind. The output is
// compared with committed assets, decoded by the PNG and bitmap readers, or searched for
// sentences. The folder has to be made before the run, because the child inherits the working
// directory. Caves other than the accompanying one are built as text by rewired_cave and
// cave_with, or given as short literals, and written into the folder first.
extern char** environ;

namespace {

// Used after scratch_folder has changed the working directory, so GRONAX_ASSETS_DIR must be an
// absolute path; the same goes for RENDER_MAP_PROGRAM.
const std::string accompanying_cave = std::string(GRONAX_ASSETS_DIR) + "/gronax.dat";

// Runs render_map with `arguments` and returns its exit status.
int run_render_map(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{RENDER_MAP_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // Holds pointers into the strings of `words`, which must therefore stay unchanged until the
  // child is started. The closing null pointer marks the end of the list.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // posix_spawn returns an error number, not -1, when it fails.
  if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start render_map");
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal has no exit status; -1 equals none of the statuses the tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty string and no error, so a missing output shows up
// only when the caller compares or decodes the bytes.
std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

struct committed_output {
  const char* name;
  const char* asset;
  std::vector<std::string> options;
};

// GoogleTest finds this by the argument's type and uses it to show the parameter in its messages.
void PrintTo(const committed_output& output, std::ostream* out) { *out << output.asset; }

class render_map_output : public testing::TestWithParam<committed_output> {};

TEST_P(render_map_output, reproduces_the_committed_file_byte_for_byte) {
  scratch_folder folder;
  std::vector<std::string> arguments = GetParam().options;
  // Options come first, then the cave, then the output. The output name has no extension, yet the
  // picture cases expect bitmap bytes under it.
  arguments.insert(arguments.end(), {accompanying_cave, "rendered"});
  ASSERT_EQ(run_render_map(arguments), 0);
  const std::string rendered = file_bytes(folder.path() / "rendered");
  // Comparing sizes first gives a readable message for the commonest kind of difference; the
  // contents are then compared inside EXPECT_TRUE, which keeps whole binary files out of the test
  // log.
  ASSERT_EQ(rendered.size(), asset_bytes(GetParam().asset).size());
  std::string command = "render_map";
  for (const std::string& option : GetParam().options) command += " " + option;
  EXPECT_TRUE(rendered == asset_bytes(GetParam().asset))
      << "redraw it with " << command << " assets/gronax.dat assets/" << GetParam().asset;
}

INSTANTIATE_TEST_SUITE_P(assets, render_map_output,
                         testing::Values(committed_output{"picture", "cave_map.bmp", {}},
                                         committed_output{"sharp_picture", "cave_map@2x.bmp", {"--scale", "2"}},
                                         committed_output{"map_in_words", "cave_map.txt", {"--describe"}}),
                         [](const testing::TestParamInfo<committed_output>& info) { return info.param.name; });

// Naming the scale must give the same bytes as the picture case above, which passes no option.
TEST(render_map, at_scale_1_draws_the_natural_size_picture) {
  scratch_folder folder;
  ASSERT_EQ(run_render_map({"--scale", "1", accompanying_cave, "rendered.bmp"}), 0);
  EXPECT_TRUE(file_bytes(folder.path() / "rendered.bmp") == asset_bytes("cave_map.bmp"));
}

// The web page's PNGs hold the very pixels and colours of the committed bitmaps.
class render_map_png : public testing::TestWithParam<int> {};

TEST_P(render_map_png, draws_the_pixels_and_colours_of_the_bitmap) {
  const int scale = GetParam();
  scratch_folder folder;
  // Nothing but the .png ending of the output name asks for a PNG here.
  ASSERT_EQ(run_render_map({"--scale", std::to_string(scale), accompanying_cave, "map.png"}), 0);
  const bitmap_image png = read_png(file_bytes(folder.path() / "map.png"));
  const bitmap_image bmp = read_bmp(asset_bytes(scale == 1 ? "cave_map.bmp" : "cave_map@2x.bmp"));
  EXPECT_EQ(png.width, bmp.width);
  EXPECT_EQ(png.height, bmp.height);
  // The order of the entries matters too: the PNG's pixels are indices, so equal indices mean
  // equal colours only under equal palettes.
  EXPECT_EQ(png.palette, bmp.palette);
  EXPECT_TRUE(png.pixels == bmp.pixels);
}

INSTANTIATE_TEST_SUITE_P(scales, render_map_png, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "at_scale_" + std::to_string(info.param); });

// The accompanying cave with passage 8-9 replaced by 8-18; room 9 lists 10 twice.
std::string rewired_cave() {
  // Only the rows of rooms 8 and 9 change. Room 18 ends up with four passages although a row has
  // three numbers, so its description can be right only if passages are gathered from both ends.
  std::string cave = asset_bytes("gronax.dat");
  // ASSERT_NE returns from the lambda alone, which is why the lambda returns nothing; when the old
  // line is not found, the failure is recorded and the text stays as it was.
  const auto replace_line = [&cave](const std::string& old_line, const std::string& new_line) {
    const std::size_t at = cave.find(old_line);
    ASSERT_NE(at, std::string::npos) << old_line;
    cave.replace(at, old_line.size(), new_line);
  };
  // The \r\n ties the match to the end of a line, so that a longer last number cannot match. Both
  // lines have to agree with the text of gronax.dat exactly.
  replace_line("1 7 9\r\n", "1 7 18\r\n");
  replace_line("8 10 18\r\n", "10 18 10\r\n");
  return cave;
}

class render_map_scale : public testing::TestWithParam<int> {};

TEST_P(render_map_scale, draws_the_passages_of_the_cave_file_it_is_given) {
  const int scale = GetParam();
  const std::string cave = rewired_cave();
  game_state rewired{};
  read_cave_text(rewired, cave);
  // Taken from the same text the program is given, so that picture and expectation describe one
  // cave.
  const std::vector<passage> rewired_passages = passages_of(rewired);

  scratch_folder folder;
  folder.write("rewired.dat", cave);
  ASSERT_EQ(run_render_map({"--scale", std::to_string(scale), "rewired.dat", "rewired.bmp"}), 0);
  const bitmap_image picture = read_bmp(file_bytes(folder.path() / "rewired.bmp"));

  EXPECT_TRUE(passage_problems(picture, rewired_passages, scale).empty());
  EXPECT_TRUE(stray_ink_problems(picture, rewired_passages, scale).empty());
  EXPECT_TRUE(room_number_problems(picture, scale).empty());
  // The same picture is held against the unaltered cave, where just 8-9 must be missing. This
  // shows that the check does notice an absent passage; one that found nothing ever would satisfy
  // the expectations above.
  const std::vector<std::string> against_accompanying =
      passage_problems(picture, passages_of(state_with_accompanying_cave()), scale);
  ASSERT_EQ(against_accompanying.size(), 1u);
  // rfind from position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(against_accompanying.front().rfind("passage 8-9:", 0), 0u) << against_accompanying.front();
}

INSTANTIATE_TEST_SUITE_P(scales, render_map_scale, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "at_scale_" + std::to_string(info.param); });

// A cave of twenty lines in which every room listed only itself, but for `rows`.
std::string cave_with(const std::map<int, std::string>& rows) {
  std::string cave;
  for (int room = 1; room <= room_count; ++room) {
    const std::string self = std::to_string(room);
    cave += (rows.contains(room) ? rows.at(room) : self + " " + self + " " + self) + "\r\n";
  }
  return cave;
}

struct described_cave {
  const char* name;
  std::string cave;
  std::vector<std::string> sentences;  // some of what the description must say
};

// Shows the name alone, as the cave text would fill twenty lines.
void PrintTo(const described_cave& cave, std::ostream* out) { *out << cave.name; }

class render_map_description : public testing::TestWithParam<described_cave> {};

TEST_P(render_map_description, tells_each_room_with_the_rooms_its_passages_lead_to) {
  scratch_folder folder;
  folder.write("cave.dat", GetParam().cave);
  ASSERT_EQ(run_render_map({"--describe", "cave.dat", "map.txt"}), 0);
  const std::string description = file_bytes(folder.path() / "map.txt");
  // A string holding several sentences also fixes their order and that nothing stands between
  // them.
  for (const std::string& sentence : GetParam().sentences) {
    EXPECT_NE(description.find(sentence), std::string::npos) << sentence << "\nmissing from\n" << description;
  }
}

// In the first case the row "4 2 3" must come out sorted as 2, 3 and 4, and room 2 must name room
// 1 though its own row does not. In the second, rows 7 and 8 list the passage 7-8 three times
// between them, and each room still tells it once.
INSTANTIATE_TEST_SUITE_P(
    caves, render_map_description,
    testing::Values(
        // Passages are told from both ends, whichever room lists them; a room listing
        // itself has no passage there.
        described_cave{"one_room_listing_three",
                       cave_with({{1, "4 2 3"}}),
                       {"Room 1: passages to 2, 3 and 4. Room 2: a passage to 1. Room 3: a passage to 1. "
                        "Room 4: a passage to 1. Room 5: no passages.",
                        "Room 20: no passages.\n"}},
        described_cave{"a_passage_listed_twice_and_from_both_ends",
                       cave_with({{7, "8 8 7"}, {8, "7 9 8"}}),
                       {"Room 7: a passage to 8. Room 8: passages to 7 and 9. Room 9: a passage to 8."}},
        described_cave{"the_accompanying_cave_rewired",
                       rewired_cave(),
                       {"Room 8: passages to 1, 7 and 18. Room 9: passages to 10 and 18.",
                        "Room 18: passages to 8, 9, 17 and 19."}}),
    [](const testing::TestParamInfo<described_cave>& info) { return info.param.name; });

struct failing_run {
  const char* name;
  const char* cave_text;  // nullptr: no cave file at all
  std::vector<std::string> arguments;
  // 1 when the arguments are fine but the cave cannot be used, 2 when the arguments themselves are
  // wrong.
  int exit_status;
};

void PrintTo(const failing_run& run, std::ostream* out) { *out << run.name; }

class render_map_failure : public testing::TestWithParam<failing_run> {};

TEST_P(render_map_failure, exits_with_a_failure_and_writes_no_picture) {
  scratch_folder folder;
  if (GetParam().cave_text) folder.write("cave.dat", GetParam().cave_text);
  EXPECT_EQ(run_render_map(GetParam().arguments), GetParam().exit_status);
  // The folder began empty, so a file of this name could only come from the run.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.bmp"));
}

// The cave "2 5 8" alone fails with 1, as rooms_without_exits shows. The argument cases use that
// same text and expect 2, so wrong arguments must be reported ahead of a bad cave. The describing
// cases that name an output also call it out.bmp, so that the one check for a leftover file serves
// them too.
INSTANTIATE_TEST_SUITE_P(
    runs, render_map_failure,
    testing::Values(failing_run{"missing_cave_file", nullptr, {"cave.dat", "out.bmp"}, 1},
                    failing_run{"exit_that_is_no_room", "2 5 25\r\n", {"cave.dat", "out.bmp"}, 1},
                    failing_run{"rooms_without_exits", "2 5 8\r\n", {"cave.dat", "out.bmp"}, 1},
                    failing_run{"cave_file_that_is_not_numbers", "2 x 8\r\n", {"cave.dat", "out.bmp"}, 1},
                    failing_run{"describing_an_exit_that_is_no_room", "2 5 25\r\n",
                                {"--describe", "cave.dat", "out.bmp"}, 1},
                    failing_run{"scale_other_than_1_or_2", "2 5 8\r\n", {"--scale", "3", "cave.dat", "out.bmp"}, 2},
                    failing_run{"scale_without_a_number", "2 5 8\r\n", {"--scale", "cave.dat", "out.bmp"}, 2},
                    failing_run{"describing_with_no_output_path", "2 5 8\r\n", {"--describe", "cave.dat"}, 2},
                    failing_run{"no_picture_path", "2 5 8\r\n", {"cave.dat"}, 2},
                    failing_run{"extra_argument", "2 5 8\r\n", {"cave.dat", "out.bmp", "more"}, 2}),
    [](const testing::TestParamInfo<failing_run>& info) { return info.param.name; });

}  // namespace
