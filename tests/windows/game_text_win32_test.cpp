// The game's 8-bit text on screen on Windows: the ANSI code page, both ways.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "game_text.h"
#include "game_window_fixture.h"

namespace {

// The cases are Windows-1252's, the ANSI code page of Windows in western languages, which
// the tests run under (under Wine, tools/windows/run_under_wine.sh pins it).
constexpr UINT windows_1252 = 1252;

TEST(game_text, shows_bytes_and_takes_typed_text_in_the_ansi_code_page) {
  ASSERT_EQ(::GetACP(), windows_1252) << "run the tests with Windows-1252 as the ANSI code page";
  const struct {
    const char* bytes;
    const char16_t* shown;
  } cases[] = {
      {"You are in room #1", u"You are in room #1"},
      {"", u""},
      {"caf\xE9 \x80 \x93Gronax\x94", u"café € “Gronax”"},
      {"caf\xC3\xA9", u"cafÃ©"},  // UTF-8 is no different from any other bytes here
      {"\xA0\xBF\xFF", u"\u00A0¿ÿ"},
  };
  for (const auto& [bytes, shown] : cases) {
    EXPECT_EQ(display_text(bytes), QString::fromUtf16(shown)) << bytes;
    EXPECT_EQ(game_text(QString::fromUtf16(shown)), bytes) << bytes;
  }
  // What the code page lacks is typed as its stand-in.
  EXPECT_EQ(game_text(QString::fromUtf16(u"12 \u65E5")), "12 ?");
}

TEST_F(game_window, instruction_lines_are_shown_in_the_ansi_code_page) {
  ASSERT_EQ(::GetACP(), windows_1252) << "run the tests with Windows-1252 as the ANSI code page";
  folder.write("instructions.txt", "Gr\xFC\xDF Gott \x93Gronax\x94\r\n");
  Tmain_form& form = open_main_form();
  EXPECT_EQ(log_lines(form).mid(0, 1), QStringList({QString::fromUtf16(u"Grüß Gott “Gronax”")}));
}

}  // namespace
