// Cutting the instructions file into log lines, and finding or failing to open it.
#include <gtest/gtest.h>

#include "game_failure.h"
#include "instructions_file.h"
#include "test_support.h"

namespace {

using lines = std::vector<std::string>;

// CR followed by LF is one line end, while a lone CR or a lone LF is one each. A line end closes a
// line and does not open another, so "one" with or without a final line end gives one line. Texts
// holding a NUL are built with a length, since a plain literal would be cut at the NUL.
TEST(instructions_file, line_ends_of_every_kind_give_the_same_lines) {
  const struct {
    std::string text;
    lines expected;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"one\r\n\r\n\r\ntwo", {"one", "", "", "two"}},
      {"\n", {""}},
      {"\n\n", {"", ""}},
      {"one\n\rtwo", {"one", "", "two"}},  // LF then CR are two line ends
      {"one\r\r\ntwo", {"one", "", "two"}},
      {std::string("one\ntw\0o\nthree", 15), {"one", "tw"}},  // a NUL ends the text
      {std::string("\0rest", 5), {}},
      {"caf\xe9 \t tab", {"caf\xe9 \t tab"}},  // bytes pass through untouched
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(split_instruction_lines(text), expected) << "text: " << ::testing::PrintToString(text);
  }
}

TEST(instructions_file, a_missing_file_or_a_folder_of_that_name_is_no_file) {
  scratch_folder folder;
  EXPECT_EQ(read_instruction_lines("instructions.txt"), std::nullopt);
  // The name now exists but is a folder, so a test for existence alone would not be enough to
  // return no file.
  std::filesystem::create_directory("instructions.txt");
  EXPECT_EQ(read_instruction_lines("instructions.txt"), std::nullopt);
}

TEST(instructions_file, reads_the_file_afresh_each_time) {
  scratch_folder folder;
  folder.write("instructions.txt", "first\r\n");
  EXPECT_EQ(read_instruction_lines("instructions.txt"), lines{"first"});
  // A result kept from the first read would still give "first" here.
  folder.write("instructions.txt", "second\nthird");
  EXPECT_EQ(read_instruction_lines("instructions.txt"), (lines{"second", "third"}));
}

TEST(instructions_file, a_file_that_cannot_be_opened_fails_with_its_name) {
  scratch_folder folder;
  folder.write("instructions.txt", "secret");
  const unopenable_file unopenable("instructions.txt");
  // The outcome comes back as text, so a read that succeeds shows up as "read" in the comparison
  // below. Unlike a missing file, which gives no value, one that cannot be opened must throw.
  const std::string outcome = run_unprivileged([] {
    try {
      read_instruction_lines("instructions.txt");
      return std::string("read");
    } catch (const game_failure& failure) {
      return std::string(failure.what());
    }
  });
  EXPECT_EQ(outcome, "Cannot open file instructions.txt");
}

}  // namespace
