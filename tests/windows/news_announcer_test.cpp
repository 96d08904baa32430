// What a screen reader is told of the news: the lines each command shows, as one message
// at each point where they come into the log, heard wherever the focus is.
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <private/qguiapplication_p.h>

#include "game_window_fixture.h"
#include "news_announcer.h"
#include "screen_reader_listener.h"

namespace {

// One input for news_message and the text expected from it. instruction_lines says how many lines
// at the front of the list are instructions; 0 means that none are.
struct message_case {
  const char* what;
  QStringList lines;
  int instruction_lines;
  QString message;
};

class news_message_for : public ::testing::TestWithParam<message_case> {};

TEST_P(news_message_for, says_each_line_that_says_something_and_what_is_too_long_by_its_lines) {
  const QStringList& lines = GetParam().lines;
  // The function gets the number of lines and a way to fetch one by its index, not the list
  // itself.
  EXPECT_EQ(news_message(static_cast<int>(lines.size()), GetParam().instruction_lines,
                         [&](int index) { return lines.at(index); }),
            GetParam().message);
}

// Instructions of `lines` lines of `width` characters each.
QStringList instructions(int lines, int width) { return QStringList(lines, QString(width, 'i')); }

// The leading empty line is there to be left out of the spoken text, while the spaces at the end
// of the third line are kept.
const QStringList report = {"", "You are in room #1 and have 5 arrows left.",
                            "The connecting rooms are: 2  5  8  ", "I feel a draft!"};
const QString report_heard =
    "You are in room #1 and have 5 arrows left.\nThe connecting rooms are: 2  5  8  \nI feel a draft!";

// Two limits are tried on both sides. Instructions over 1,000 characters are replaced by their
// number of lines, empty ones included: 40 lines of 30 make 1,200 + 39 = 1,239. News over 10,000
// is replaced as a whole: 100 lines of 99, their 100 line ends and one more letter make 10,001.
// The last case passes both limits, and the count of all 40 + 200 lines wins. Each name becomes
// part of a test name, so it may hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    cases, news_message_for,
    ::testing::Values(
        message_case{"no_lines", {}, 0, ""},
        message_case{"empty_lines", {"", " ", ""}, 0, ""},
        message_case{"a_report", report, 0, report_heard},
        message_case{"short_instructions_in_full", {"Hunt well.", "", "Good luck!", "", "Let the Hunt begin..."},
                     3, "Hunt well.\nGood luck!\nLet the Hunt begin..."},
        // Ten lines and their nine line ends: a thousand characters, just short enough.
        message_case{"instructions_of_a_thousand_characters_in_full",
                     instructions(9, 99) + QStringList{QString(100, 'i')}, 10,
                     (instructions(9, 99) + QStringList{QString(100, 'i')}).join('\n')},
        message_case{"instructions_a_character_longer", instructions(9, 99) + QStringList{QString(101, 'i')},
                     10, "The instructions are in the log, 10 lines."},
        message_case{"long_instructions_and_the_report_after_them", instructions(40, 30) + report, 40,
                     "The instructions are in the log, 40 lines.\n" + report_heard},
        message_case{"long_instructions_count_their_empty_lines",
                     instructions(20, 60) + QStringList{"", ""} + instructions(20, 60), 42,
                     "The instructions are in the log, 42 lines."},
        message_case{"one_long_line_of_instructions", {QString(1001, 'i')}, 1,
                     "The instructions are in the log, 1 line."},
        message_case{"a_long_text_that_is_not_instructions_in_full", instructions(40, 30), 0,
                     instructions(40, 30).join('\n')},
        // Ten thousand characters are more than anyone would listen to at once.
        message_case{"ten_thousand_characters_of_news_in_full", instructions(100, 99) + QStringList{""}, 0,
                     instructions(100, 99).join('\n')},
        message_case{"more_news_than_anyone_would_listen_to", instructions(100, 99) + QStringList{"i"}, 0,
                     "101 lines came into the log."},
        message_case{"long_instructions_and_more_news_than_anyone_would_listen_to",
                     instructions(40, 30) + instructions(200, 60), 40, "240 lines came into the log."}),
    [](const auto& info) { return info.param.what; });

// Sets the application state through Qt's private interface, so a test can send the player away
// and back without a second program taking the focus.
void set_player_in_the_game(bool in_the_game) {
  QGuiApplicationPrivate::setApplicationState(in_the_game ? Qt::ApplicationActive : Qt::ApplicationInactive);
}

// The program starts with the player elsewhere: the game becomes the active application
// when its window comes up.
class news_for_screen_readers : public game_window {
 protected:
  // The state is set after the base class has done its own set-up and before a test opens the
  // form, so the start-up news finds the player away.
  void SetUp() override {
    game_window::SetUp();
    set_player_in_the_game(false);
  }

  // As a member it is constructed before SetUp and the test body run, so it is already listening
  // when the form is created.
  screen_reader_listener heard;
};

// The start-up lines as one message, with the empty lines of the log left out.
QString start_up_heard() { return "Hunt well.\nGood luck!\nLet the Hunt begin...\n" + report_heard; }

const QString take_aim_heard =
    "Your arrow can travel through a maximum of 3 rooms.\n"
    "Enter the rooms you want it to travel through (0 stops it)\nTake aim...";

TEST_F(news_for_screen_readers, start_up_is_heard_as_one_message_once_the_window_comes_up) {
  // The form is made directly, not through open_main_form(), so that the test can look between its
  // construction and its showing.
  main_form = std::make_unique<Tmain_form>();
  EXPECT_TRUE(heard.announcements().isEmpty()) << "heard before the window came up";
  main_form->show();
  // Activation is what releases the waiting news; the wait below allows for it to arrive a little
  // later.
  ASSERT_TRUE(activate(*main_form));
  EXPECT_TRUE(eventually([&] { return !heard.announcements().isEmpty(); }));
  EXPECT_EQ(heard.announcements(), QStringList{start_up_heard()});
}

TEST_F(news_for_screen_readers, each_point_where_lines_come_into_the_log_tells_those_lines_once) {
  Tmain_form& form = open_main_form();
  // The start-up message must be in before the command runs, or the lists compared below could
  // lack it or have it joined to later news.
  ASSERT_TRUE(eventually([&] { return heard.announcements() == QStringList{start_up_heard()}; }));
  QStringList heard_at_the_arrow_dialog;
  QStringList heard_at_the_end_of_game;
  // The steps run in the order in which the windows open: first the arrow dialog, then the
  // end-of-game dialog. Each first takes a copy of what has been heard so far, because the order
  // of speech and dialog cannot be told afterwards.
  modal_script player{[&](QWidget& dialog) {
                        heard_at_the_arrow_dialog = heard.announcements();
                        // Through room 2 back into the player's own room 1.
                        control<QLineEdit>(dialog, "Room1").setText("2");
                        control<QLineEdit>(dialog, "Room2").setText("1");
                        click(control<QPushButton>(dialog, "Okay_button"));
                      },
                      [&](QWidget& dialog) {
                        heard_at_the_end_of_game = heard.announcements();
                        click(control<QPushButton>(dialog, "OK_button"));  // replay, as selected
                      }};
  click(control<QPushButton>(form, "Shoot_Button"));
  ASSERT_TRUE(player.used_up());
  // The prompt is already heard while the dialog is open, so a player knows what to enter before
  // typing.
  EXPECT_EQ(heard_at_the_arrow_dialog, QStringList({start_up_heard(), take_aim_heard}));
  const QString shot_heard =
      "You fire the arrow...\nThe arrow enters room #2\nThe arrow enters room #1\n"
      "You imbecile, you just shot yourself!\nYou are dead!";
  EXPECT_EQ(heard_at_the_end_of_game, QStringList({start_up_heard(), take_aim_heard, shot_heard}))
      << "how the game ended comes before the end-of-game dialog";
  // The replay's report, then the Shoot command's own.
  const QString replay_heard =
      "*** Replaying same game ***\nLet the Hunt begin...\n" + report_heard + "\n" + report_heard;
  // The four messages repeat nothing already told. The last one holds the room report twice, since
  // the replay and the end of the command both write it and no dialog comes between them.
  EXPECT_EQ(heard.announcements(), QStringList({start_up_heard(), take_aim_heard, shot_heard, replay_heard}));
}

TEST_F(news_for_screen_readers, nothing_is_heard_from_a_command_that_writes_nothing) {
  Tmain_form& form = open_main_form();
  ASSERT_TRUE(eventually([&] { return !heard.announcements().isEmpty(); }));
  // One step for each of the two commands below, in the order of the clicks.
  modal_script player{[](QWidget& map) { map.close(); },
                      [](QWidget& dialog) { click(control<QPushButton>(dialog, "Cancel")); }};
  click(control<QPushButton>(form, "Map_button"));
  click(control<QPushButton>(form, "Move_Button"));
  ASSERT_TRUE(player.used_up());
  EXPECT_EQ(player.titles(), QStringList({"Map to the Caverns.", "Move ???"}));
  // Still the start-up message alone: a command without new lines must not produce an empty
  // announcement either.
  EXPECT_EQ(heard.announcements(), QStringList{start_up_heard()});
}

TEST_F(news_for_screen_readers, long_instructions_are_said_to_be_in_the_log_and_what_follows_is_heard) {
  // Written before the form opens, so that start-up and the button both read the long text: 40
  // lines of 30 characters and 39 line ends are 1,239, over the 1,000 that are read out.
  folder.write("instructions.txt", instructions(40, 30).join("\r\n").toStdString());
  Tmain_form& form = open_main_form();
  click(control<QPushButton>(form, "Instructions_button"));
  EXPECT_TRUE(eventually([&] { return heard.announcements().size() == 2; }));
  // Both messages shorten the instructions but give the rest in full. The line that begins the
  // hunt is in the first one only, since the button does not write it.
  EXPECT_EQ(heard.announcements(),
            QStringList({"The instructions are in the log, 40 lines.\nLet the Hunt begin...\n" + report_heard,
                         "The instructions are in the log, 40 lines.\n" + report_heard}));
}

TEST_F(news_for_screen_readers, news_waits_while_the_player_is_in_another_application) {
  Tmain_form& form = open_main_form();
  ASSERT_TRUE(eventually([&] { return heard.announcements().size() == 1; }));
  // From here on news must be kept back, until the state is set to active again.
  set_player_in_the_game(false);
  click(control<QPushButton>(form, "Instructions_button"));
  EXPECT_EQ(heard.announcements().size(), 1) << "heard while elsewhere";
  set_player_in_the_game(true);
  // The news kept back arrives as a message of its own and does not repeat the start-up message.
  // It is checked without waiting, so it has to be told during the change of state itself.
  EXPECT_EQ(heard.announcements(), QStringList({start_up_heard(), "Hunt well.\nGood luck!\n" + report_heard}));
}

TEST_F(news_for_screen_readers, more_news_than_anyone_would_listen_to_while_away_is_told_by_its_number_of_lines) {
  Tmain_form& form = open_main_form();
  ASSERT_TRUE(eventually([&] { return heard.announcements().size() == 1; }));
  set_player_in_the_game(false);
  // Thirty commands of ten lines each, together more than anyone would listen to.
  for (int command = 0; command < 30; ++command) {
    // The lines appended inside one run_command call make up the news of one command. Here that is
    // 10 x 40 + 9 = 409 characters, far below the limit, so only the sum of what waits can exceed
    // it.
    form.run_command([&] {
      for (int line = 0; line < 10; ++line) form.append_line(std::string(40, 'x'));
    });
  }
  // One more line after the limit has been passed, to show that counting goes on: 30 x 10 + 1 =
  // 301.
  form.run_command([&] { form.append_line("The last line"); });
  set_player_in_the_game(true);
  EXPECT_EQ(heard.announcements(), QStringList({start_up_heard(), "301 lines came into the log."}));
}

struct waiting_case {
  const char* what;
  // The length of the second command's single line, in characters; the first command's line has a
  // constant length.
  int second_command_s_line;
  bool heard_in_full;
};

// Without this, GoogleTest would print the bytes of the struct as the parameter of a failed test.
void PrintTo(const waiting_case& tried, std::ostream* out) { *out << tried.what; }

class news_waiting_for_the_player : public news_for_screen_readers,
                                    public ::testing::WithParamInterface<waiting_case> {};

// Two commands while the player is away: their news, joined by a line end, is what waits;
// ten thousand characters of it are heard in full, as the news of one command is, and a
// character more is told by its number of lines.
TEST_P(news_waiting_for_the_player, is_heard_in_full_up_to_ten_thousand_characters) {
  Tmain_form& form = open_main_form();
  ASSERT_TRUE(eventually([&] { return heard.announcements().size() == 1; }));
  set_player_in_the_game(false);
  // With the line end that joins the two lines, 4,999 + 1 + 5,000 = 10,000 is heard in full, and
  // 4,999 + 1 + 5,001 = 10,001 is told as two lines.
  const std::string first(4'999, 'a');
  const std::string second(static_cast<std::size_t>(GetParam().second_command_s_line), 'b');
  form.run_command([&] { form.append_line(first); });
  form.run_command([&] { form.append_line(second); });
  set_player_in_the_game(true);
  // The expected text has the joining line end between the two lines and none after the second,
  // just as the limit counts it.
  const QString waited = QString::fromStdString(first + '\n' + second);
  EXPECT_EQ(heard.announcements(),
            QStringList({start_up_heard(), GetParam().heard_in_full ? waited : "2 lines came into the log."}))
      << waited.size() << " characters waited";
}

// The two lengths lie on either side of the limit, so a shift of the boundary by one character
// makes one of the tests fail.
INSTANTIATE_TEST_SUITE_P(news_for_screen_readers, news_waiting_for_the_player,
                         ::testing::Values(waiting_case{"ten_thousand_characters", 5'000, true},
                                           waiting_case{"a_character_more", 5'001, false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
