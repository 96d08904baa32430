// The program-wide random source and its clock seeding.
#include "random_source.h"

#include <stdexcept>
#include <string>

namespace {

// Sends draws through the pointer current_source, which starts at a generator built on first use
// and can be redirected by an override, while clock seeding reaches that generator directly,
// whatever source is current.
seeded_random& program_generator() {
  static seeded_random generator;
  return generator;
}

random_source* current_source = &program_generator();

}  // namespace

int seeded_random::below(int n) {
  return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

int scripted_random::below(int n) {
  if (values_.empty()) {
    throw std::logic_error("scripted random source ran out (asked for a value below " +
                           std::to_string(n) + ")");
  }
  // The value is checked before it is removed, so a misfit stays queued: with 5 in front, below(3)
  // throws and a later below(6) still returns 5.
  int value = values_.front();
  if (value < 0 || value >= n) {
    throw std::logic_error("scripted random value " + std::to_string(value) +
                           " does not fit a draw below " + std::to_string(n));
  }
  values_.pop_front();
  return value;
}

int random_below(int n) { return current_source->below(n); }

int random_room() { return random_below(20) + 1; }

std::uint32_t time_of_day_seed(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  // Cutting off whole days leaves at most 86,399,999 ms, which fits 32 bits; 00:01:00 gives 60000.
  const auto since_midnight = now - floor<days>(now);
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(since_midnight).count());
}

void seed_random_from_clock() {
  program_generator().seed(time_of_day_seed(std::chrono::system_clock::now()));
}

random_source_override::random_source_override(random_source& source)
    : previous_(current_source) {
  current_source = &source;
}

random_source_override::~random_source_override() { current_source = previous_; }
