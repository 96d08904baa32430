// The program-wide random source: its range, its clock seeding and its scripted stand-in.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "random_source.h"

namespace {

using namespace std::chrono;

TEST(random_source, draws_stay_below_the_bound_and_cover_it) {
  for (int n : {3, 4, 20}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int value = random_below(n);
      ASSERT_GE(value, 0);
      ASSERT_LT(value, n);
      seen.insert(value);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(n));
  }
}

TEST(random_source, seed_is_the_milliseconds_since_utc_midnight) {
  const sys_days day = year{2026} / December / 16;
  EXPECT_EQ(time_of_day_seed(day), 0u);
  EXPECT_EQ(time_of_day_seed(day + hours{1} + minutes{2} + seconds{3} + milliseconds{4}),
            3'723'004u);
  EXPECT_EQ(time_of_day_seed(day + hours{23} + minutes{59} + seconds{59} + milliseconds{999}),
            86'399'999u);
  // The same time of day on another date gives the same seed; another time does not.
  EXPECT_EQ(time_of_day_seed(day + days{3} + milliseconds{5}), 5u);
  EXPECT_NE(time_of_day_seed(day + milliseconds{5}), time_of_day_seed(day + milliseconds{6}));
}

TEST(random_source, the_same_seed_gives_the_same_sequence) {
  seeded_random first, second;
  first.seed(1234);
  second.seed(1234);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(first.below(20), second.below(20));
}

TEST(random_source, scripted_source_replaces_the_program_source_while_installed) {
  scripted_random script{4, 0, 19};
  {
    random_source_override use(script);
    EXPECT_EQ(random_below(20), 4);
    EXPECT_EQ(random_room(), 1);
    EXPECT_EQ(random_room(), 20);
    EXPECT_TRUE(script.exhausted());
  }
  script.add(2);
  for (int i = 0; i < 50; ++i) ASSERT_LT(random_below(3), 3);  // the program source is back
  EXPECT_FALSE(script.exhausted());
}

TEST(random_source, scripted_source_fails_loudly_when_run_out_or_misfit) {
  scripted_random script{3};
  EXPECT_THROW(script.below(3), std::logic_error);  // 3 does not fit a draw below 3
  EXPECT_EQ(script.below(4), 3);
  EXPECT_THROW(script.below(4), std::logic_error);  // nothing left
}

}  // namespace
