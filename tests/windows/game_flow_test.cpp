// Whole commands played through the real windows: a move, a shot and a quit, the ways the
// program ends, and the failures the error report shows.
#include <QCloseEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "game_window_fixture.h"

namespace {

using game_flow = game_window;

// Must stay above gronax_shot, which is built from it: globals in one file are initialised from
// top to bottom.
const QStringList take_aim = {"Your arrow can travel through a maximum of 3 rooms.",
                              "Enter the rooms you want it to travel through (0 stops it)",
                              "Take aim..."};

// The shot from room 2 into room 3, where the gronax sleeps.
const QStringList gronax_shot = take_aim + QStringList{"", "You fire the arrow...",
                                                       "The arrow enters room #3",
                                                       "What a shot! You got the gronax!",
                                                       "The gronax is dead! Long live the gronax!"};

// Makes a script step that answers the move dialog. The room is captured by value because the step
// runs later, when a command opens the dialog and the argument may be gone.
modal_script::step move_to(const QString& room) {
  return [room](QWidget& dialog) {
    QTest::keyClicks(&control<QLineEdit>(dialog, "Edit1"), room);
    click(control<QPushButton>(dialog, "Okay_button"));
  };
}

modal_script::step shoot_into(const QString& room) {
  return [room](QWidget& dialog) {
    auto& first = control<QLineEdit>(dialog, "Room1");
    // The box opens with "0" in it, which the typed room must replace.
    first.selectAll();
    QTest::keyClicks(&first, room);
    click(control<QPushButton>(dialog, "Okay_button"));
  };
}

// Only the pointer is captured, so the name must outlive the step, as a string literal does.
modal_script::step choose(const char* option) {
  return [option](QWidget& dialog) {
    click(control<QRadioButton>(dialog, option));
    click(control<QPushButton>(dialog, "OK_button"));
  };
}

// Notes what the log held, and whether the window was showing, when the window closed.
class close_watch : public QObject {
 public:
  // An event filter sees the close event before the form does, so the log and the visibility noted
  // are those from just before the window goes. The watched form must outlive the watch.
  explicit close_watch(Tmain_form& form) : form_(form) { form.installEventFilter(this); }
  bool closed = false;
  QStringList log_when_closed;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Only the first close is noted, so a second one cannot overwrite the saved log.
    if (event->type() == QEvent::Close && !closed) {
      closed = true;
      EXPECT_TRUE(form_.isVisible()) << "the window must stay up until it closes";
      log_when_closed = log_lines(form_);
    }
    // False passes the event on. True would swallow it and keep the window open.
    return false;
  }

 private:
  Tmain_form& form_;
};

TEST_F(game_flow, a_move_a_winning_shot_a_new_game_and_a_quit_to_exit) {
  Tmain_form& form = open_main_form();
  QSignalSpy closed(&form, &Tmain_form::closed);
  // One script serves the whole test: the steps for each command are added just before the click
  // that needs them.
  modal_script player;

  player.add(move_to("2"));
  click(control<QPushButton>(form, "Move_Button"));
  QStringList expected = start_up_lines() + report_in_room_2();
  EXPECT_EQ(log_lines(form), expected);
  expect_only_the_main_window();

  // The new game draws the same layout again.
  for (int draw : first_layout_draws) random.add(draw);
  QString game_over_caption;
  player.add(shoot_into("3"));
  player.add([&](QWidget& dialog) {
    game_over_caption = dialog.windowTitle();
    // choose only builds a step, so the step is called at once on the dialog whose caption was
    // just noted.
    choose("rb_play_new_game")(dialog);
  });
  click(control<QPushButton>(form, "Shoot_Button"));
  EXPECT_EQ(game_over_caption, "Game Over");
  // The new game's own report, then the Shoot command's.
  expected += gronax_shot + QStringList{"*** Playing new game ***"} + hunt_begins() +
              report_in_room_1() + report_in_room_1();
  EXPECT_EQ(log_lines(form), expected);
  // The new game used up the queued layout draws, so none was left over.
  EXPECT_TRUE(random.exhausted());
  expect_only_the_main_window();
  EXPECT_EQ(closed.count(), 0);

  close_watch watch(form);
  QString quit_caption;
  player.add([&](QWidget& dialog) {
    quit_caption = dialog.windowTitle();
    // Exit is already selected.
    click(control<QPushButton>(dialog, "OK_button"));
  });
  click(control<QPushButton>(form, "Quit_Button"));
  EXPECT_EQ(quit_caption, "Select Quit option");
  EXPECT_TRUE(watch.closed);
  EXPECT_EQ(closed.count(), 1);
  // The log is compared as it stood at the moment of closing, so a turn report written after the
  // choice would show up here.
  EXPECT_EQ(watch.log_when_closed, expected) << "Quit then exit appends nothing";
  EXPECT_TRUE(visible_windows().isEmpty());
}

TEST_F(game_flow, an_exit_chosen_mid_command_closes_the_window_only_once_the_command_is_done) {
  Tmain_form& form = open_main_form();
  bool visible_while_choosing = false;
  // The first step serves the Move click and the other two serve the Shoot click, whose game-over
  // dialog opens while the command is still running.
  modal_script player{move_to("2"), shoot_into("3"), [&](QWidget& dialog) {
                        visible_while_choosing = form.isVisible();
                        choose("rb_exit")(dialog);
                      }};
  click(control<QPushButton>(form, "Move_Button"));
  // The spy and the watch are set up before the shot, since the window closes within that click.
  QSignalSpy closed(&form, &Tmain_form::closed);
  close_watch watch(form);
  click(control<QPushButton>(form, "Shoot_Button"));
  EXPECT_TRUE(visible_while_choosing);
  EXPECT_TRUE(watch.closed);
  EXPECT_EQ(closed.count(), 1);
  // The Shoot command's turn report comes after the choice, and before the window closes.
  EXPECT_EQ(watch.log_when_closed, start_up_lines() + report_in_room_2() + gronax_shot + report_in_room_2(4));
  EXPECT_TRUE(form.controller().exit_chosen());
  EXPECT_TRUE(visible_windows().isEmpty());
}

TEST_F(game_flow, closing_the_main_window_through_its_frame_ends_without_asking) {
  Tmain_form& form = open_main_form();
  modal_script player{move_to("2")};
  click(control<QPushButton>(form, "Move_Button"));
  const game_state before = form.controller().state();
  QSignalSpy closed(&form, &Tmain_form::closed);
  form.close();
  EXPECT_EQ(closed.count(), 1);
  // The script's one step is spent on the move. Any question asked on closing would add a second
  // title.
  EXPECT_EQ(player.titles(), QStringList{"Move ???"}) << "closing asked something";
  EXPECT_TRUE(visible_windows().isEmpty());
  EXPECT_EQ(form.controller().state(), before);
  EXPECT_EQ(log_lines(form), start_up_lines() + report_in_room_2());
}

TEST_F(game_flow, quit_then_cancel_changes_nothing) {
  Tmain_form& form = open_main_form();
  const game_state before = form.controller().state();
  modal_script quit{choose("rb_cancel_quit")};
  click(control<QPushButton>(form, "Quit_Button"));
  // The whole state is compared, so even a change that leaves no line in the log would be caught.
  EXPECT_EQ(form.controller().state(), before);
  EXPECT_EQ(log_lines(form), start_up_lines());
  expect_only_the_main_window();
}

TEST_F(game_flow, a_full_log_fails_every_command_that_writes_to_it) {
  // Room for the start-up and the first instruction line, not for the empty line after it.
  Tmain_form& form =
      open_main_form(characters_of(start_up_lines()) + characters_of({short_instruction_lines()[0]}));
  const QStringList full_log = start_up_lines() + QStringList{short_instruction_lines()[0]};
  // The two presses fail at different points: the first writes one line and stops at the empty
  // line, while the second finds no room even for that first line. The log must look the same
  // after both.
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    message_box_seen seen;
    {
      // The inner block ends the script before the results are read and before the next round
      // makes its own.
      modal_script script{read_and_press_ok(seen)};
      click(control<QPushButton>(form, "Instructions_button"));
    }
    EXPECT_EQ(seen.title, "Hunt the Gronax");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, "RichEdit line insertion error.");
    EXPECT_EQ(log_lines(form), full_log);
    expect_only_the_main_window();
  }
  // A command that writes nothing still works.
  modal_script cancel_move{[](QWidget& dialog) { click(control<QPushButton>(dialog, "Cancel")); }};
  click(control<QPushButton>(form, "Move_Button"));
  EXPECT_TRUE(cancel_move.used_up());
  EXPECT_EQ(log_lines(form), full_log);
}

TEST_F(game_flow, a_cave_file_that_is_not_numbers_is_reported_and_leaves_no_game) {
  // The x stands where a number is expected. The file has to be in place before the window opens,
  // because the cave is read during start-up.
  folder.write("gronax.dat", "2 x 8\r\n");
  message_box_seen seen;
  {
    modal_script script{read_and_press_ok(seen)};
    open_main_form();
  }
  EXPECT_EQ(seen.text, "Invalid numeric input.");
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  // The instructions and the opening of the hunt are already in the log when the reading fails,
  // and no turn report follows them.
  EXPECT_EQ(log_lines(*main_form), short_instruction_lines() + hunt_begins());
  EXPECT_FALSE(main_form->controller().state().player_alive);
  // The window waits for the next press: the instructions still come.
  message_box_seen range_failure;
  modal_script script{read_and_press_ok(range_failure)};
  click(control<QPushButton>(*main_form, "Instructions_button"));
  // With no game laid out, the turn report meets room 0 when it looks up the exits, which
  // the range check refuses.
  EXPECT_EQ(range_failure.text, "Range check error.");
  // The state still holds zeros. The report gets as far as this line and breaks off before the
  // exits.
  const QStringList failed_report = {"", "You are in room #0 and have 0 arrows left."};
  EXPECT_EQ(log_lines(*main_form),
            short_instruction_lines() + hunt_begins() + short_instruction_lines() + failed_report);
  expect_only_the_main_window();
}

TEST_F(game_flow, an_instructions_file_that_cannot_be_opened_is_reported_before_the_window) {
  // The real file has to go first, so that the object made next can take its place under the same
  // name.
  std::filesystem::remove(folder.path() / "instructions.txt");
  const file_no_one_can_open unopenable(folder.path() / "instructions.txt");
  message_box_seen seen;
  {
    modal_script script{read_and_press_ok(seen)};
    // The form is built directly and not through open_main_form, because the failure comes up in
    // the constructor, before there is a window to show.
    main_form = std::make_unique<Tmain_form>();
  }
  EXPECT_EQ(seen.title, "Hunt the Gronax");
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.text, "Cannot open file instructions.txt.");
  EXPECT_FALSE(seen.main_form_visible) << "the report comes before the window";
  // The program shows the window when its event loop starts: empty, with no game.
  main_form->show();
  EXPECT_TRUE(activate(*main_form));
  EXPECT_TRUE(main_form->isVisible());
  // The instructions are the first text the log receives, so a failure to open them leaves it
  // empty.
  EXPECT_TRUE(log_lines(*main_form).isEmpty());
  EXPECT_FALSE(main_form->controller().state().player_alive);
  expect_only_the_main_window();
}

}  // namespace
