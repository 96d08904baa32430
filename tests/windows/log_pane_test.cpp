// The log pane takes a command's lines in batches: whatever shows the player the log (the
// window, a message box, a dialog, the map, the error report) has every line written so
// far in it, in order, with the newest one in view; the capacity stays exact and a long
// batch keeps its lines as they were.
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "game_failure.h"
#include "game_window_fixture.h"
#include "log_pane_writer.h"
#include "log_view.h"

namespace {

using log_pane = game_window;

// More lines than the pane shows at once, so the newest one is in view only if the pane
// has scrolled to it.
QStringList lines_past_a_screenful() {
  QStringList lines;
  for (int line = 1; line <= 40; ++line) lines << QString("Line %1 of many").arg(line);
  return lines;
}

// What the log held, and whether its newest line was in view, when a window came up.
struct log_seen {
  QStringList lines;
  bool newest_in_view = false;
};

void note_log(const QWidget& main_form, log_seen& seen) {
  seen.lines = log_lines(main_form);
  seen.newest_in_view = newest_line_in_view(main_form);
}

// A window the main window shows over its log, how a command brings it up, and how the
// player closes it.
struct window_over_the_log {
  const char* name;
  std::function<void(Tmain_form&)> bring_up;
  modal_script::step close_it;
};

void PrintTo(const window_over_the_log& window, std::ostream* out) { *out << window.name; }

const auto press_ok = [](QWidget& box) {
  click(*dynamic_cast<QMessageBox&>(box).button(QMessageBox::Ok));
};
const auto cancel = [](QWidget& dialog) { click(control<QPushButton>(dialog, "Cancel")); };

const window_over_the_log windows_over_the_log[] = {
    {"game_message", [](Tmain_form& form) { form.show_message("Illegal room #. Try again."); },
     press_ok},
    {"move_dialog", [](Tmain_form& form) { form.ask_move(1); }, cancel},
    {"arrow_dialog", [](Tmain_form& form) { form.ask_arrow_path(1); }, cancel},
    {"end_of_game_dialog", [](Tmain_form& form) { form.ask_end_choice(choice_mode::quit); },
     [](QWidget& dialog) {
       click(control<QRadioButton>(dialog, "rb_cancel_quit"));
       click(control<QPushButton>(dialog, "OK_button"));
     }},
    {"map_window", [](Tmain_form& form) { click(control<QPushButton>(form, "Map_button")); },
     [](QWidget& map) { map.close(); }},
    {"error_report",
     [](Tmain_form& form) {
       form.run_command([] { throw game_failure("Range check error"); });
     },
     press_ok},
};

class each_window_over_the_log : public game_window,
                                 public ::testing::WithParamInterface<window_over_the_log> {};

TEST_P(each_window_over_the_log, comes_up_with_every_line_written_before_it_in_view) {
  Tmain_form& form = open_main_form();
  for (const QString& line : lines_past_a_screenful()) form.append_line(line.toStdString());
  log_seen seen;
  {
    modal_script script{[&](QWidget& window) {
      note_log(form, seen);
      GetParam().close_it(window);
    }};
    GetParam().bring_up(form);
  }
  EXPECT_EQ(seen.lines, start_up_lines() + lines_past_a_screenful());
  EXPECT_TRUE(seen.newest_in_view);
  expect_only_the_main_window();
}

INSTANTIATE_TEST_SUITE_P(log_pane, each_window_over_the_log,
                         ::testing::ValuesIn(windows_over_the_log),
                         [](const auto& info) { return std::string(info.param.name); });

// Notes the main window's log when `window` is sent its show event, before it appears.
class log_when_shown : public QObject {
 public:
  log_when_shown(QWidget& window, const QWidget& main_form) : main_form_(main_form) {
    window.installEventFilter(this);
  }
  log_seen seen;
  bool shown = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      shown = true;
      note_log(main_form_, seen);
    }
    return false;
  }

 private:
  const QWidget& main_form_;
};

// A window no part of the game knows of yet, modal or not, comes up over the lines written
// before it all the same.
TEST_F(log_pane, any_window_shown_mid_command_comes_up_over_every_line_written_before_it) {
  Tmain_form& form = open_main_form();
  for (const bool modal : {true, false}) {
    SCOPED_TRACE(modal ? "modal" : "not modal");
    const QStringList written = lines_past_a_screenful().mid(modal ? 0 : 20);
    QDialog window;
    window.setWindowTitle("A window to come");
    log_when_shown watch(window, form);
    modal_script script;
    if (modal) script.add([](QWidget& dialog) { dynamic_cast<QDialog&>(dialog).reject(); });
    form.run_command([&] {
      for (const QString& line : written) form.append_line(line.toStdString());
      if (modal) {
        window.exec();
      } else {
        window.show();
        window.close();
      }
    });
    EXPECT_TRUE(watch.shown);
    EXPECT_EQ(watch.seen.lines.mid(watch.seen.lines.size() - written.size()), written);
    EXPECT_TRUE(watch.seen.newest_in_view);
  }
}

// Where and how often the log told of new lines, as lines_shown gives them.
struct news_heard {
  explicit news_heard(Tmain_form& form) {
    QObject::connect(&control<log_view>(form, "RichEdit1"), &log_view::lines_shown,
                     [this](int first, int count) { batches.push_back({first, count}); });
  }
  std::vector<std::pair<int, int>> batches;
};

TEST_F(log_pane, tells_of_each_batch_of_new_lines_once_with_where_it_starts_and_how_many) {
  Tmain_form& form = open_main_form();
  const int lines_before = static_cast<int>(start_up_lines().size());
  news_heard news(form);
  std::size_t batches_when_the_box_came = 0;
  modal_script script{[&](QWidget& box) {
    batches_when_the_box_came = news.batches.size();
    click(*dynamic_cast<QMessageBox&>(box).button(QMessageBox::Ok));
  }};
  form.run_command([&] {
    form.append_line("You feel a draft.");
    form.append_line("Bats nearby!");
    form.show_message("Illegal room #. Try again.");
    for (const char* line : {"", "You are in room #1 and have 5 arrows left.", "Take aim..."}) {
      form.append_line(line);
    }
  });
  const std::vector<std::pair<int, int>> expected = {{lines_before, 2}, {lines_before + 2, 3}};
  EXPECT_EQ(news.batches, expected);
  EXPECT_EQ(batches_when_the_box_came, 1u) << "the lines before the box are told before it shows";
  form.run_command([] {});
  EXPECT_EQ(news.batches.size(), 2u) << "a command that writes nothing tells of nothing";
}

// The pane's own writer with a capacity of twelve characters, each line end counting as one.
class log_capacity : public ::testing::Test {
 protected:
  void expect_full(const QString& line) {
    try {
      writer.append_line(line);
      ADD_FAILURE() << "\"" << line.toStdString() << "\" went in";
    } catch (const game_failure& failure) {
      EXPECT_STREQ(failure.what(), "RichEdit line insertion error");
    }
  }

  log_view pane;
  log_pane_writer writer{pane, 12};
};

TEST_F(log_capacity, a_line_that_fills_the_log_goes_in_and_every_line_after_one_that_does_not_fit_fails) {
  writer.append_line("Bats");
  writer.append_line("Pits");
  expect_full("Gro");  // four characters with its line end: two more than are left
  // Nothing of the failed line went in, and lines that would fit in what is left fail too.
  EXPECT_EQ(pane.document().held_characters(), 10);
  expect_full("");
  expect_full("G");
  writer.show_news();
  EXPECT_EQ(pane.text(0, -1), "Bats\nPits");
  writer.clear();
  writer.append_line("Gronax here");  // exactly the capacity
  expect_full("");
  writer.show_news();
  EXPECT_EQ(pane.text(0, -1), "Gronax here");
}

// Instructions long enough that the log scrolls before the first dialog of a game.
std::string instructions_of(const QStringList& lines) {
  std::string text;
  for (const QString& line : lines) text += line.toStdString() + "\r\n";
  return text;
}

TEST_F(log_pane, a_command_s_dialogs_come_up_over_the_lines_it_wrote_before_them) {
  folder.write("instructions.txt", instructions_of(lines_past_a_screenful()));
  Tmain_form& form = open_main_form();
  const QStringList started = lines_past_a_screenful() + hunt_begins() + report_in_room_1();
  const QStringList take_aim = {"Your arrow can travel through a maximum of 3 rooms.",
                                "Enter the rooms you want it to travel through (0 stops it)",
                                "Take aim..."};
  const QStringList gronax_shot = {"", "You fire the arrow...", "The arrow enters room #3",
                                   "What a shot! You got the gronax!",
                                   "The gronax is dead! Long live the gronax!"};
  log_seen at_move, at_aim, at_game_over;
  modal_script player{
      [&](QWidget& dialog) {
        note_log(form, at_move);
        QTest::keyClicks(&control<QLineEdit>(dialog, "Edit1"), "2");
        click(control<QPushButton>(dialog, "Okay_button"));
      },
      [&](QWidget& dialog) {
        note_log(form, at_aim);
        auto& first_room = control<QLineEdit>(dialog, "Room1");
        first_room.selectAll();
        QTest::keyClicks(&first_room, "3");
        click(control<QPushButton>(dialog, "Okay_button"));
      },
      [&](QWidget& dialog) {
        note_log(form, at_game_over);
        click(control<QRadioButton>(dialog, "rb_exit"));
        click(control<QPushButton>(dialog, "OK_button"));
      }};
  click(control<QPushButton>(form, "Move_Button"));
  click(control<QPushButton>(form, "Shoot_Button"));
  EXPECT_TRUE(player.used_up());
  EXPECT_EQ(at_move.lines, started);
  EXPECT_EQ(at_aim.lines, started + report_in_room_2() + take_aim);
  EXPECT_EQ(at_game_over.lines, started + report_in_room_2() + take_aim + gronax_shot);
  for (const log_seen* seen : {&at_move, &at_aim, &at_game_over}) EXPECT_TRUE(seen->newest_in_view);
}

// Notes the log the first time the game's main window draws it.
class log_when_first_drawn : public QObject {
 public:
  log_when_first_drawn() { QApplication::instance()->installEventFilter(this); }
  bool drawn = false;
  QStringList lines;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The log draws its lines on its viewport, a child of the log itself.
    auto* log = qobject_cast<log_view*>(watched->parent());
    if (log != nullptr && watched == log->viewport() && event->type() == QEvent::Paint &&
        !drawn && qobject_cast<Tmain_form*>(log->window()) != nullptr) {
      drawn = true;
      lines = log_lines(*log->window());
    }
    return false;
  }
};

TEST_F(log_pane, the_window_is_first_drawn_with_the_instructions_and_the_first_report_in_its_log) {
  log_when_first_drawn watch;
  open_main_form();
  QTRY_VERIFY(watch.drawn);
  EXPECT_EQ(watch.lines, start_up_lines());
}

TEST_F(log_pane, a_failure_mid_command_is_reported_over_the_lines_written_before_it) {
  folder.write("gronax.dat", "2 x 8\r\n");
  {
    modal_script cave_failure{press_ok};
    open_main_form();
  }
  // With no game laid out, the turn report fails on room 0 after its first two lines.
  log_seen seen;
  modal_script script{[&](QWidget& box) {
    note_log(*main_form, seen);
    press_ok(box);
  }};
  click(control<QPushButton>(*main_form, "Instructions_button"));
  EXPECT_TRUE(script.used_up());
  const QStringList failed_report = {"", "You are in room #0 and have 0 arrows left."};
  EXPECT_EQ(seen.lines,
            short_instruction_lines() + hunt_begins() + short_instruction_lines() + failed_report);
  EXPECT_TRUE(seen.newest_in_view);
}

TEST_F(log_pane, a_full_log_keeps_every_line_that_fit_and_shows_them_behind_the_report) {
  folder.write("instructions.txt", instructions_of(lines_past_a_screenful()));
  const QStringList started = lines_past_a_screenful() + hunt_begins() + report_in_room_1();
  // Room for the start-up and 30 lines of the instructions again: the 31st fails.
  const QStringList fitting = lines_past_a_screenful().mid(0, 30);
  Tmain_form& form = open_main_form(characters_of(started) + characters_of(fitting));
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    message_box_seen report;
    log_seen seen;
    {
      modal_script script{[&](QWidget& box) {
        note_log(form, seen);
        read_and_press_ok(report)(box);
      }};
      click(control<QPushButton>(form, "Instructions_button"));
    }
    EXPECT_EQ(report.text, "RichEdit line insertion error.");
    EXPECT_EQ(seen.lines, started + fitting);
    EXPECT_TRUE(seen.newest_in_view);
    EXPECT_EQ(log_lines(form), started + fitting);
  }
}

// The first line that differs, if any.
::testing::AssertionResult same_lines(const QStringList& shown, const QStringList& expected) {
  const qsizetype common = std::min(shown.size(), expected.size());
  for (qsizetype line = 0; line < common; ++line) {
    if (shown[line] != expected[line]) {
      return ::testing::AssertionFailure() << "line " << line + 1 << " is \""
                                           << shown[line].toStdString() << "\", not \""
                                           << expected[line].toStdString() << '"';
    }
  }
  if (shown.size() != expected.size()) {
    return ::testing::AssertionFailure() << shown.size() << " lines, not " << expected.size();
  }
  return ::testing::AssertionSuccess();
}

// The kinds of line a long batch must keep as they are, as instruction bytes and as shown.
struct line_kind {
  std::string bytes;
  QString shown;
};

const line_kind line_kinds[] = {
    {"", ""},  // the log's very first line is empty
    {"Hunt the gronax through the cave.", "Hunt the gronax through the cave."},
    {"", ""},
    {"", ""},
    {"Gr\xC3\xBC\xC3\x9F Gott", QString::fromUtf16(u"Grüß Gott")},
    {"\x93Gronax\x94 \xE9t\xE9", QString::fromUtf16(u"“Gronax” été")},
    {std::string(300, '#'), QString(300, '#')},
    {" ", " "},
};

TEST_F(log_pane, a_long_batch_keeps_every_line_as_it_was) {
  std::string instructions;
  QStringList shown;
  for (int round = 0; round < 1'000; ++round) {
    for (const line_kind& kind : line_kinds) {
      instructions += kind.bytes + "\r\n";
      shown << kind.shown;
    }
  }
  folder.write("instructions.txt", instructions);
  Tmain_form& form = open_main_form();
  EXPECT_TRUE(same_lines(log_lines(form), shown + hunt_begins() + report_in_room_1()));
  EXPECT_TRUE(eventually([&] { return static_cast<bool>(newest_line_in_view(form)); }));
  click(control<QPushButton>(form, "Instructions_button"));
  EXPECT_TRUE(same_lines(log_lines(form),
                         shown + hunt_begins() + report_in_room_1() + shown + report_in_room_1()));
  EXPECT_TRUE(newest_line_in_view(form));
}

TEST_F(log_pane, a_command_that_writes_nothing_leaves_the_log_where_the_player_scrolled_it) {
  folder.write("instructions.txt", instructions_of(lines_past_a_screenful()));
  Tmain_form& form = open_main_form();
  auto& scroll_bar = *control<log_view>(form, "RichEdit1").verticalScrollBar();
  ASSERT_TRUE(eventually([&] { return scroll_bar.maximum() > 0; }));
  scroll_bar.setValue(0);
  modal_script close_map{[](QWidget& map) { map.close(); }};
  click(control<QPushButton>(form, "Map_button"));
  EXPECT_TRUE(close_map.used_up());
  EXPECT_EQ(scroll_bar.value(), 0);
}

TEST_F(log_pane, clearing_drops_the_lines_not_yet_shown_and_starts_the_log_afresh) {
  Tmain_form& form = open_main_form(characters_of(start_up_lines() + QStringList{"never shown"}));
  // The whole capacity is free again, and an empty first line stays a line of its own.
  const QStringList afresh = {"", "Let the Hunt begin..."};
  form.run_command([&] {
    form.append_line("never shown");
    form.clear_log();
    for (const QString& line : afresh) form.append_line(line.toStdString());
  });
  EXPECT_EQ(log_lines(form), afresh);
}

// The log keeps its place for a player who gives a command from inside it: its dialog takes
// the keyboard, and when it closes the news comes before the main window has the keyboard
// back, yet the log is still where the player is.
TEST_F(log_pane, a_player_reading_in_the_log_keeps_their_place_through_a_command_and_its_dialog) {
  Tmain_form& form = open_main_form();
  auto& log = control<log_view>(form, "RichEdit1");
  log.setFocus();
  log.select(2, 9);
  modal_script player{[](QWidget& dialog) {
    QTest::keyClicks(&control<QLineEdit>(dialog, "Edit1"), "2");
    click(control<QPushButton>(dialog, "Okay_button"));
  }};
  press_alt(form, Qt::Key_V);
  ASSERT_TRUE(eventually([&] { return player.used_up(); }));
  EXPECT_EQ(log_lines(form), start_up_lines() + report_in_room_2());
  EXPECT_EQ(log.anchor(), 2);
  EXPECT_EQ(log.caret(), 9);
  EXPECT_TRUE(newest_line_in_view(form));
}

}  // namespace
