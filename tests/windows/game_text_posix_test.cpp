// The game's 8-bit text on screen on POSIX systems: UTF-8, or Windows-1252 where it is not.
#include <gtest/gtest.h>

#include "game_text.h"
#include "game_window_fixture.h"

namespace {

struct shown_text_case {
  const char* bytes;
  const char16_t* shown;
};

const shown_text_case shown_texts[] = {
    {"You are in room #1", u"You are in room #1"},
    {"", u""},
    // Valid UTF-8 is shown as such, up to four-byte characters.
    {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", u"café € 😀"},
    // Anything else: every byte as its Windows-1252 character.
    {"caf\xE9", u"café"},
    {"\x80\x82\x8A\x99\x9F", u"€‚Š™Ÿ"},
    {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},  // undefined there: kept
    {"\xA0\xBF\xFF", u"\u00A0¿ÿ"},
    // One bad sequence makes the whole line Windows-1252, valid parts included.
    {"\xC3\xA9 \xE9", u"Ã© é"},
    {"\xC0\xAF", u"À¯"},                  // overlong '/'
    {"\xE0\x80\xAF", u"à€¯"},              // overlong three-byte '/'
    {"\xED\xA0\x80", u"í\u00A0€"},        // a surrogate
    {"\xF4\x90\x80\x80", u"ô\u0090€€"},   // above U+10FFFF
    {"\xE2\x82", u"â‚"},                  // cut short
    {"\xA9", u"©"},                       // a lone continuation byte
};

TEST(game_text, shows_utf8_as_utf8_and_anything_else_as_windows_1252) {
  for (const shown_text_case& test_case : shown_texts) {
    EXPECT_EQ(display_text(test_case.bytes), QString::fromUtf16(test_case.shown)) << test_case.bytes;
  }
}

TEST(game_text, typed_text_comes_back_as_it_is_shown) {
  for (const QString& typed : {QString("12"), QString(" $A"), QString::fromUtf16(u"dreizehn ä €")}) {
    EXPECT_EQ(display_text(game_text(typed)), typed);
  }
}

TEST_F(game_window, instruction_lines_are_shown_in_utf8_or_windows_1252_line_by_line) {
  folder.write("instructions.txt", "Gr\xC3\xBC\xC3\x9F Gott\r\nGr\xFC\xDF Gott \x93Gronax\x94\r\n");
  Tmain_form& form = open_main_form();
  EXPECT_EQ(log_lines(form).mid(0, 2),
            QStringList({QString::fromUtf16(u"Grüß Gott"), QString::fromUtf16(u"Grüß Gott “Gronax”")}));
}

TEST_F(game_window, an_instruction_line_holding_a_paragraph_or_line_separator_stays_one_line) {
  // U+2029, U+2028 and the text engine's own frame marks U+FDD0 and U+FDD1, in UTF-8.
  folder.write("instructions.txt",
               "one\xE2\x80\xA9" "two\r\nthree\xE2\x80\xA8" "four\r\nfive\xEF\xB7\x90" "six\xEF\xB7\x91\r\nafter\r\n");
  Tmain_form& form = open_main_form();
  EXPECT_EQ(log_lines(form).mid(0, 4),
            QStringList({QString::fromUtf16(u"one\u2029two"), QString::fromUtf16(u"three\u2028four"),
                         QString::fromUtf16(u"five\uFDD0six\uFDD1"), "after"}));
}

}  // namespace
