// Reading the cave file: its layouts, its odd contents and its failures.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "cave_file.h"
#include "game_failure.h"
#include "test_support.h"

namespace {

using exits = std::array<room_number, 3>;

// The twenty lines of a proper cave, joined with the given line end.
std::string proper_cave(const std::string& line_end) {
  std::string text;
  for (const auto& row : state_with_accompanying_cave().cave) {
    text += std::to_string(row[0]) + " " + std::to_string(row[1]) + " " + std::to_string(row[2]) +
            line_end;
  }
  return text;
}

struct cave_case {
  const char* what;
  std::string text;
  std::map<int, exits> rooms;  // rooms to check; every room not listed must be 0 0 0
  std::optional<std::string> failure = std::nullopt;
  bool whole_accompanying_cave = false;
};

std::string read_outcome(game_state& state, const std::string& text) {
  try {
    read_cave_text(state, text);
    return "";
  } catch (const game_failure& failure) {
    return failure.what();
  }
}

TEST(cave_file, reads_each_layout_of_file_as_the_rules_say) {
  const std::string twenty_rows = proper_cave("\r\n");
  std::string nineteen_rows = twenty_rows.substr(0, twenty_rows.rfind("13 16 19"));
  const cave_case cases[] = {
      {"CR LF line ends", twenty_rows, {}, std::nullopt, true},
      {"lone CR line ends", proper_cave("\r"), {}, std::nullopt, true},
      {"no line end after the last line", twenty_rows.substr(0, twenty_rows.size() - 2), {},
       std::nullopt, true},
      {"lone LF is no line end: room 1 only", proper_cave("\n"), {{1, {2, 5, 8}}}},
      {"trailing text after the third number", "2 5 8 and more words\r\n1 3 10\r\n",
       {{1, {2, 5, 8}}, {2, {1, 3, 10}}}},
      {"numbers over several lines", "2\r\n5\r\n8 junk\r\n1 3 10\r\n",
       {{1, {2, 5, 8}}, {2, {1, 3, 10}}}},
      {"tabs and several blanks", "\t2\t\t5   8\r\n", {{1, {2, 5, 8}}}},
      {"nineteen lines", nineteen_rows, {}, std::nullopt, true},
      {"258 keeps its low 8 bits", "258 -1 256\r\n", {{1, {2, 255, 0}}}},
      {"hexadecimal", "$A x14 0x3\r\n", {{1, {10, 20, 3}}}},
      {"empty file", "", {}},
      {"Ctrl-Z ends the file", "2 5 8\r\n1 3\x1a 10\r\n3 3 3\r\n", {{1, {2, 5, 8}}, {2, {1, 3, 0}}}},
      {"Ctrl-Z ends a number", "2 5 8\x1a", {{1, {2, 5, 8}}}},
      {"lines after the twentieth are ignored", twenty_rows + "1 1 1\r\nnot numbers\r\n", {},
       std::nullopt, true},
      {"a letter as second item", "2 x 8\r\n1 3 10\r\n", {{1, {2, 0, 0}}}, "Invalid numeric input"},
      {"a word", "2 5 8\r\nabc 3 10\r\n", {{1, {2, 5, 8}}}, "Invalid numeric input"},
      {"a 40-character run is cut after 32 characters",
       std::string(31, '0') + "1" + std::string(7, '0') + "5 6\r\n",
       {{1, {1, 5, 6}}}},
      {"a 40-character run that is not a number", std::string(40, 'z') + "\r\n", {},
       "Invalid numeric input"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game_state state{};
    EXPECT_EQ(read_outcome(state, c.text), c.failure.value_or(""));
    if (c.whole_accompanying_cave) {
      cave_table expected = state_with_accompanying_cave().cave;
      if (std::string(c.what) == "nineteen lines") expected[19] = {0, 0, 0};
      EXPECT_EQ(state.cave, expected);
      continue;
    }
    for (int room = 1; room <= room_count; ++room) {
      const auto found = c.rooms.find(room);
      const exits expected = found == c.rooms.end() ? exits{0, 0, 0} : found->second;
      EXPECT_EQ(state.cave[room - 1], expected) << "room " << room;
    }
  }
}

// The file is read a chunk at a time, into the same place each time a cave is read: a cave
// shorter than the one read before it must not take that one's rooms from what its own
// last, short chunk left unfilled.
TEST(cave_file, a_nineteen_line_file_read_after_a_whole_cave_gives_room_20_no_exits) {
  scratch_folder folder;
  const std::string twenty_rows = proper_cave("\r\n");
  folder.write("twenty.dat", twenty_rows);
  folder.write("nineteen.dat", twenty_rows.substr(0, twenty_rows.rfind("13 16 19")));
  // One after the other from the same line, nothing called in between.
  const std::string paths[] = {"twenty.dat", "nineteen.dat"};
  game_state read[2]{};
  for (int file = 0; file < 2; ++file) read_cave_file(read[file], paths[file]);
  EXPECT_EQ(read[0].cave, state_with_accompanying_cave().cave);
  cave_table expected = state_with_accompanying_cave().cave;
  expected[19] = {0, 0, 0};
  EXPECT_EQ(read[1].cave, expected);
}

TEST(cave_file, reading_changes_nothing_but_the_cave) {
  scratch_folder folder;
  folder.copy_asset("gronax.dat");
  game_state state{};
  state.player_room = 7;
  state.arrows_left = 3;
  read_cave_file(state);
  game_state expected{};
  expected.cave = state_with_accompanying_cave().cave;
  expected.player_room = 7;
  expected.arrows_left = 3;
  EXPECT_EQ(state, expected);
}

std::string read_file_outcome() {
  game_state state{};
  try {
    read_cave_file(state);
    return "read";
  } catch (const game_failure& failure) {
    return failure.what();
  }
}

TEST(cave_file, failures_to_open_or_read_carry_the_system_texts) {
  scratch_folder folder;
  const int files_before = open_handle_count();

  EXPECT_EQ(read_file_outcome(), "File not found");

  std::filesystem::create_directory("gronax.dat");
  EXPECT_EQ(read_file_outcome(), folder_read_failure());
  std::filesystem::remove("gronax.dat");

  folder.write("gronax.dat", "2 x 8\r\n");
  EXPECT_EQ(read_file_outcome(), "Invalid numeric input");

  // The file is closed on every path, the failing ones included.
  EXPECT_EQ(open_handle_count(), files_before);
}

TEST(cave_file, a_file_that_cannot_be_opened_is_access_denied) {
  scratch_folder folder;
  folder.copy_asset("gronax.dat");
  const unopenable_file unopenable("gronax.dat");
  EXPECT_EQ(run_unprivileged(read_file_outcome), "File access denied");
}

TEST(cave_file, a_read_only_file_is_enough) {
  scratch_folder folder;
  folder.copy_asset("gronax.dat");
  std::filesystem::permissions("gronax.dat", std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
  EXPECT_EQ(run_unprivileged(read_file_outcome), "read");
}

// An editor or a program logging to the file may hold it open for writing; the game reads
// it all the same, on Windows by letting others write while it reads.
TEST(cave_file, is_read_while_another_program_has_it_open_for_writing) {
  scratch_folder folder;
  folder.copy_asset("gronax.dat");
  const file_written_elsewhere writer("gronax.dat");
  game_state state{};
  read_cave_file(state);
  EXPECT_EQ(state.cave, state_with_accompanying_cave().cave);
}

}  // namespace
