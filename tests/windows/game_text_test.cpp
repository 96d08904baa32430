// The full stop the error report adds to a failure's text.
#include <gtest/gtest.h>

#include "message_boxes.h"

namespace {

struct full_stop_case {
  std::string failure;
  std::string reported;
};

const full_stop_case full_stops[] = {
    {"File not found", "File not found."},
    {"I/O error 5", "I/O error 5."},
    {"Cannot open file instructions.txt", "Cannot open file instructions.txt."},
    {"Already a sentence.", "Already a sentence."},
    {"Range check error!", "Range check error!"},  // '!' comes before '.'
    {"ends in a dash -", "ends in a dash -"},      // and so does '-'
    {"ends in a slash /", "ends in a slash /."},   // '/' comes after it
    {"ends in \xE9", "ends in \xE9."},             // bytes above 127 count as high
    {"", ""},
};

TEST(error_report, adds_a_full_stop_when_the_last_character_comes_after_it) {
  for (const full_stop_case& test_case : full_stops) {
    EXPECT_EQ(with_full_stop(test_case.failure), test_case.reported) << test_case.failure;
  }
}

}  // namespace
