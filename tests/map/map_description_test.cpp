// The committed map in words, which screen readers read out for the map picture, against
// the cave file that accompanies the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace {

struct told_room {
  int room;
  std::vector<int> leads_to;  // in the order told
};

// The numbers in `text`, in order.
std::vector<int> numbers_in(std::string_view text) {
  std::vector<int> numbers;
  for (std::size_t at = 0; at < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    int number = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
      number = number * 10 + (text[at] - '0');
    }
    numbers.push_back(number);
  }
  return numbers;
}

// The sentences, each up to its full stop, read back as the room before the colon and the
// rooms after it. Loose on the wording: the test that rebuilds the text holds that.
std::vector<told_room> read_back(std::string_view description) {
  std::vector<told_room> rooms;
  for (std::size_t start = 0, stop; (stop = description.find('.', start)) != std::string_view::npos;
       start = stop + 1) {
    const std::string_view sentence = description.substr(start, stop - start);
    const std::size_t colon = sentence.find(':');
    const std::vector<int> room = numbers_in(sentence.substr(0, colon));
    if (colon == std::string_view::npos || room.size() != 1) continue;
    rooms.push_back({room.front(), numbers_in(sentence.substr(colon + 1))});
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
