// The program-wide random source behind every draw of the game, replaceable in tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>

class random_source {
 public:
  virtual ~random_source() = default;
  // A uniform value in 0..n-1.
  virtual int below(int n) = 0;
};

// The generator the program plays with: seeded once, never reseeded.
class seeded_random final : public random_source {
 public:
  void seed(std::uint32_t seed) { engine_.seed(seed); }
  int below(int n) override;

 private:
  std::mt19937 engine_;
};

// Hands out the values a test gives it, in order, and fails loudly (std::logic_error)
// when asked for more than it holds or when a value does not fit the draw.
class scripted_random final : public random_source {
 public:
  scripted_random() = default;
  scripted_random(std::initializer_list<int> values) : values_(values) {}
  void add(int value) { values_.push_back(value); }
  bool exhausted() const { return values_.empty(); }
  int below(int n) override;

 private:
  std::deque<int> values_;
};

// A uniform integer in 0..n-1 from the program-wide source.
int random_below(int n);

// A random room, 1..20.
int random_room();

// Milliseconds since midnight UTC: different for runs started at different times of day.
std::uint32_t time_of_day_seed(std::chrono::system_clock::time_point now);

// Seeds the program's own generator from the clock (what start-up does first).
void seed_random_from_clock();

// While alive, makes `source` the program-wide source; the previous one comes back after.
class random_source_override {
 public:
  explicit random_source_override(random_source& source);
  ~random_source_override();
  random_source_override(const random_source_override&) = delete;
  random_source_override& operator=(const random_source_override&) = delete;

 private:
  random_source* previous_;
};
