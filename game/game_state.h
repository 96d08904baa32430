// The cave and the state of the game in progress, with the rules that lay out and restart a game.
#pragma once

#include <array>
#include <cstdint>

// A room, 1..20, or 0 for no room. Stores of drawn, typed or computed numbers go
// through to_room_number, which enforces that range.
using room_number = std::uint8_t;

inline constexpr int room_count = 20;
inline constexpr int exits_per_room = 3;
inline constexpr int arrows_at_start = 5;

// Row r-1 holds the exits of room r, in the order the cave file gives them.
using cave_table = std::array<std::array<room_number, exits_per_room>, room_count>;

struct game_state {
  cave_table cave{};
  room_number gronax_room = 0;
  room_number player_room = 0;
  room_number start_gronax_room = 0;
  room_number start_player_room = 0;
  std::array<room_number, 2> pit_rooms{};  // pit 1, pit 2
  std::array<room_number, 2> bat_rooms{};  // bat 1, bat 2
  std::array<room_number, 3> arrow_path{};  // positions 1, 2, 3; 0 ends the flight
  bool player_alive = false;
  bool gronax_alive = false;
  bool quit_requested = false;
  std::int32_t arrows_left = 0;

  bool operator==(const game_state&) const = default;
};

// A number about to be stored in a room_number field: 0..20, else "Range check error".
room_number to_room_number(long long value);

// The exits of `room` (which must be 1..20, else "Range check error").
const std::array<room_number, exits_per_room>& exits_of(const game_state& state, long long room);

// Exit `position` (1..3) of `room` (1..20); either out of range is a "Range check error".
room_number exit_of(const game_state& state, long long room, long long position);

// Whether `number` is one of the exits of `room`.
bool is_exit_of(const game_state& state, long long room, long long number);

// Pit 1, pit 2, bat 1 and bat 2 are pairwise different.
bool hazards_distinct(const game_state& state);

// The player shares a room with no pit, no bat and not the gronax.
bool player_clear(const game_state& state);

// Draws the gronax, the hazards and the player afresh and records the starting rooms.
void new_layout(game_state& state);

// Starts play on the current layout: both alive, five arrows, back in the starting rooms.
void restart(game_state& state);
