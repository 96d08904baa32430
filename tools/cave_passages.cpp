// The cave's passages as the map draws them, and the same passages told in words.
#include "cave_passages.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// "2", "2 and 5", "2, 5 and 8", ...
std::string spoken_list(const std::vector<int>& rooms) {
  std::string text;
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    // The separator goes before each room but the first: for 2, 5 and 8, i = 1 adds a comma and i
    // = 2, the last, adds "and".
    if (i > 0) text += i + 1 == rooms.size() ? " and " : ", ";
    text += std::to_string(rooms[i]);
  }
  return text;
}

}  // namespace

std::set<passage> passages_of(const game_state& state) {
  std::set<passage> passages;
  for (int room = 1; room <= room_count; ++room) {
    // Rooms count from 1 and the array from 0, so room 1's exits are at index 0.
    for (const room_number exit : state.cave[static_cast<std::size_t>(room - 1)]) {
      if (exit < 1 || exit > room_count) {
        throw std::runtime_error("room " + std::to_string(room) + " lists exit " + std::to_string(exit) +
                                 ", which is not a room");
      }
      // Room 2 listing 5 and room 5 listing 2 both become (2, 5), which the set keeps once. The
      // cast gives minmax two arguments of the same type, as it requires.
      if (exit != room) passages.insert(std::minmax(room, static_cast<int>(exit)));
    }
  }
  return passages;
}

std::string describe_passages(const std::set<passage>& passages) {
  std::map<int, std::vector<int>> leads_to;
  // Each passage is noted at both ends: (2, 5) puts 5 under room 2 and 2 under room 5.
  for (const auto& [a, b] : passages) {
    leads_to[a].push_back(b);
    leads_to[b].push_back(a);
  }
  std::string text;
  for (int room = 1; room <= room_count; ++room) {
    // Looking up a room without passages creates an empty list, which leads to the "no passages"
    // wording below.
    std::vector<int>& rooms = leads_to[room];
    std::sort(rooms.begin(), rooms.end());
    if (room > 1) text += ' ';
    text += "Room " + std::to_string(room) + ": ";
    if (rooms.empty()) {
      text += "no passages.";
    } else {
      text += (rooms.size() == 1 ? "a passage to " : "passages to ") + spoken_list(rooms) + ".";
    }
  }
  return text;
}
