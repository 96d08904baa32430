// The committed map in words, which screen readers read out for the map picture, against
// the cave file that accompanies the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

struct told_room {
  int room;
  std::vector<int> leads_to;  // in the order told
};

// The sentences "Room N: passages to a, b and c." (or "a passage to a.", "no passages.")
// in the order they come, read back into numbers.
std::vector<told_room> read_back(const std::string& description) {
  std::vector<told_room> rooms;
  const std::regex sentence(R"(Room (\d+): (no passages|a passage to (\d+)|passages to ([\d, ]+) and (\d+))\.)");
  for (auto found = std::sregex_iterator(description.begin(), description.end(), sentence);
       found != std::sregex_iterator(); ++found) {
    const std::smatch& match = *found;
    told_room told{std::stoi(match[1]), {}};
    if (match[3].matched) told.leads_to.push_back(std::stoi(match[3]));
    if (match[4].matched) {
      const std::string listed = match[4];
      const std::regex number(R"(\d+)");
      for (auto n = std::sregex_iterator(listed.begin(), listed.end(), number); n != std::sregex_iterator(); ++n) {
        told.leads_to.push_back(std::stoi(n->str()));
      }
      told.leads_to.push_back(std::stoi(match[5]));
    }
    rooms.push_back(told);
  }
  return rooms;
}

TEST(map_in_words, starts_as_a_screen_reader_user_hears_it) {
  EXPECT_EQ(asset_bytes("cave_map.txt").rfind("Room 1: passages to 2, 5 and 8. Room 2: passages to 1, 3 and 10. ", 0),
            0u);
}

TEST(map_in_words, tells_every_room_in_order_with_the_exits_of_the_accompanying_cave_lowest_first) {
  const std::string description = asset_bytes("cave_map.txt");
  const std::vector<told_room> told = read_back(description);
  ASSERT_EQ(told.size(), static_cast<std::size_t>(room_count)) << description;

  const game_state cave = state_with_accompanying_cave();
  for (int room = 1; room <= room_count; ++room) {
    SCOPED_TRACE("room " + std::to_string(room));
    const told_room& heard = told[static_cast<std::size_t>(room - 1)];
    EXPECT_EQ(heard.room, room);
    const auto& exits = cave.cave[static_cast<std::size_t>(room - 1)];
    std::vector<int> expected(exits.begin(), exits.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard.leads_to, expected);
  }
}

TEST(map_in_words, is_one_line_of_sentences_and_nothing_else) {
  std::string description = asset_bytes("cave_map.txt");
  ASSERT_FALSE(description.empty());
  EXPECT_EQ(description.back(), '\n');
  description.pop_back();
  EXPECT_EQ(description.find_first_of("\r\n"), std::string::npos);
  // Rebuilding the text from what was read back leaves nothing unaccounted for.
  std::string rebuilt;
  for (const told_room& room : read_back(description)) {
    ASSERT_EQ(room.leads_to.size(), 3u) << "room " << room.room;
    if (!rebuilt.empty()) rebuilt += ' ';
    rebuilt += "Room " + std::to_string(room.room) + ": passages to " + std::to_string(room.leads_to[0]) + ", " +
               std::to_string(room.leads_to[1]) + " and " + std::to_string(room.leads_to[2]) + ".";
  }
  EXPECT_EQ(rebuilt, description);
}

}  // namespace
