// The move, arrow and end-of-game dialogs: their layout, the ways to press their buttons,
// and the keys that must not close them, driven through the main window's commands.
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "arrow_unit.h"
#include "form_fonts.h"
#include "game_window_fixture.h"
#include "move_unit.h"
#include "quit_unit.h"

namespace {

// What one control of a prompt dialog must look like. expect_laid_out finds it by object name and
// compares its place, text and font.
struct placed_control {
  const char* name;
  QRect geometry;  // an empty size: sized to its text
  // The raw text, with the ampersand that marks the access key: "&OK" is pressed by Alt+O.
  const char* text;
  int font_pixels;
  bool bold;
};

// A prompt dialog and the call that brings it up. The call returns only when the dialog has
// closed, so the expectations are checked by a script step that runs while it is open.
struct dialog_layout {
  const char* caption;
  std::function<void()> ask;
  // The position includes the window frame and the size below excludes it, so the two do not
  // describe one rectangle.
  QPoint outer_top_left;
  QSize client_size;
  std::vector<placed_control> controls;
  std::vector<const char*> tab_order;  // starting with the control focused at first
};

// The sizes are those inside the frame. The outer sizes noted beside them are 8 pixels wider and
// 27 higher: 260 x 160 becomes 268 x 187, and 409 x 184 becomes 417 x 211.
std::vector<dialog_layout> prompt_dialog_layouts() {
  return {
      {"Move ???",
       [] { ask_move_dialog(7); },
       {200, 106},
       {260, 160},  // 268 x 187 outside the frame
       {{"Where", {24, 16, 0, 0}, "You are currently in room #7", 11, true},
        {"Label1", {24, 40, 171, 13}, "Enter the room # to move to ?", 11, true},
        {"Edit1", {24, 64, 73, 21}, "", 11, false},
        {"Okay_button", {40, 104, 81, 33}, "&OK", 13, true},
        {"Cancel", {144, 104, 81, 33}, "&Cancel", 13, true}},
       {"Edit1", "Okay_button", "Cancel"}},
      {"Arrow's Path ???",
       [] { ask_arrow_path_dialog(7); },
       {188, 169},
       {409, 184},  // 417 x 211 outside the frame
       {{"Where", {40, 24, 0, 0}, "You are currently in room #7", 11, true},
        {"Label1", {40, 56, 208, 13}, "Enter the rooms for the arrow's path:", 11, true},
        {"Room1", {40, 88, 81, 21}, "0", 11, false},
        {"Room2", {160, 88, 81, 21}, "0", 11, false},
        {"Room3", {280, 88, 81, 21}, "0", 11, false},
        {"Okay_button", {80, 128, 97, 33}, "&OK", 13, true},
        {"Cancel", {216, 128, 97, 33}, "&Cancel", 13, true}},
       {"Room1", "Room2", "Room3", "Okay_button", "Cancel"}},
  };
}

// Tries the widget types that have a text in turn. Any other type gives "?", which matches no
// expected text in the tables and so fails the comparison.
QString text_of(const QWidget& widget) {
  if (auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(&widget)) return edit->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  return "?";
}

void expect_laid_out(const QWidget& dialog, const dialog_layout& layout) {
  EXPECT_EQ(dialog.windowTitle(), layout.caption);
  EXPECT_EQ(dialog.frameGeometry().topLeft(), layout.outer_top_left);
  EXPECT_EQ(dialog.size(), layout.client_size);
  // QFontInfo tells which font is really in use, while the QFont itself tells only what was asked
  // for. The expected family therefore depends on what the machine has installed.
  EXPECT_EQ(QFontInfo(dialog.font()).family(), first_installed_family(sans_families()));
  for (const placed_control& expected : layout.controls) {
    SCOPED_TRACE(expected.name);
    const QWidget& placed = control<QWidget>(dialog, expected.name);
    // A QRect with no width or height is empty but keeps its corner. For {24, 16, 0, 0} the
    // position must be (24, 16), and the size must be the widget's own hint, since the width of
    // the text varies with the font.
    if (expected.geometry.isEmpty()) {
      EXPECT_EQ(placed.pos(), expected.geometry.topLeft());
      EXPECT_EQ(placed.size(), placed.sizeHint()) << "sized to its text";
    } else {
      EXPECT_EQ(placed.geometry(), expected.geometry);
    }
    EXPECT_EQ(text_of(placed), expected.text);
    const QFontInfo font(placed.font());
    EXPECT_EQ(font.pixelSize(), expected.font_pixels);
    EXPECT_EQ(font.bold(), expected.bold);
  }
}

// No button is a default button, nor becomes one when it takes the focus.
void expect_no_default_button(const QWidget& dialog) {
  // Qt turns autoDefault on by itself for a push button in a QDialog, so both properties need
  // checking: either could let Enter in an edit box press a button.
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
  }
}

// Needs at least one name, and the focus must already be on the first.
void expect_tab_order(QWidget& dialog, const std::vector<const char*>& order) {
  EXPECT_EQ(QApplication::focusWidget(), &control<QWidget>(dialog, order.front()))
      << "first focus on " << order.front();
  // The extra step at the end proves that Tab wraps round. With three controls the steps look for
  // entries 1, 2 and then 3 % 3 = 0, which leaves the focus where it started.
  for (std::size_t step = 1; step <= order.size(); ++step) {
    press_key(dialog, Qt::Key_Tab);
    const char* next = order[step % order.size()];
    EXPECT_EQ(QApplication::focusWidget(), &control<QWidget>(dialog, next)) << "Tab to " << next;
  }
}

TEST(prompt_dialogs, are_captioned_placed_and_laid_out_as_designed) {
  for (const dialog_layout& layout : prompt_dialog_layouts()) {
    SCOPED_TRACE(layout.caption);
    // The script has to exist before the dialog is asked for, because the asking call blocks until
    // a step closes the dialog.
    modal_script script{[&](QWidget& dialog) {
      expect_laid_out(dialog, layout);
      expect_no_default_button(dialog);
      expect_tab_order(dialog, layout.tab_order);
      EXPECT_EQ(dialog.parentWidget(), nullptr) << "no owner window";
      // Without this click the modal loop would not end and the asking call would not return.
      click(control<QPushButton>(dialog, "Cancel"));
    }};
    layout.ask();
    // No main window is opened in this test, so not one top-level widget may be left.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "the dialog outlived its question";
  }
}

// The ways a player presses a dialog's button.
enum class press_way { click, access_key, enter_with_focus, space_with_focus, frame_close_box };

// The switch has no default, so a compiler can warn when a new way is missing here. The last
// return serves only values outside the enum.
const char* name_of(press_way way) {
  switch (way) {
    case press_way::click: return "click";
    case press_way::access_key: return "access key";
    case press_way::enter_with_focus: return "Enter while focused";
    case press_way::space_with_focus: return "space while focused";
    case press_way::frame_close_box: return "frame's close box";
  }
  return "?";
}

void PrintTo(press_way way, std::ostream* out) { *out << name_of(way); }

// Presses `button` of `dialog` (or closes the dialog through its frame) and waits until
// the dialog has gone.
void press(QWidget& dialog, const char* button_name, Qt::Key access_key, press_way way) {
  // The button is looked up for every way, closing through the frame included, so its name must
  // always be a real one. The access key matters only to the way that uses it.
  auto& button = control<QPushButton>(dialog, button_name);
  switch (way) {
    case press_way::click:
      click(button);
      break;
    case press_way::access_key:
      press_alt(dialog, access_key);
      break;
    case press_way::enter_with_focus:
      // Enter in an edit box does not close a prompt dialog, so the button must have the focus
      // before the key is sent.
      button.setFocus();
      press_key(dialog, Qt::Key_Return);
      break;
    case press_way::space_with_focus:
      button.setFocus();
      press_key(dialog, Qt::Key_Space);
      break;
    case press_way::frame_close_box:
      dialog.close();
      break;
  }
  // Waiting covers a dialog that closes a little after the key or click has been delivered. On
  // failure the message names the way that did not work.
  EXPECT_TRUE(eventually([&] { return !dialog.isVisible(); })) << name_of(way);
}

// For boxes that open with a text in them. The arrow boxes start at "0", and selecting it first
// makes the typed "2" replace it rather than join it.
void replace_text(QWidget& dialog, const char* edit_name, const QString& text) {
  auto& edit = control<QLineEdit>(dialog, edit_name);
  edit.setFocus();
  edit.selectAll();
  QTest::keyClicks(&edit, text);
}

// The lines that the Shoot command writes before the path is known. They stay in the log even when
// the dialog is cancelled.
const QStringList take_aim = {"Your arrow can travel through a maximum of 3 rooms.",
                              "Enter the rooms you want it to travel through (0 stops it)",
                              "Take aim..."};

// A shot from room 1 into room 2 that misses and leaves the woken gronax where it was.
QStringList missed_shot_into_room_2() {
  // The closing report counts 4 arrows, one fewer than the 5 at the start. A test that expects
  // these lines must first queue a 0 for the gronax's random decision.
  return take_aim + QStringList{"", "You fire the arrow...", "The arrow enters room #2",
                                "You shooting the arrow has woken up the gronax.",
                                "He will now randomly decide whether to move to another room."} +
         report_in_room_1(4);
}

// game_window is a fixture already, so the parameter comes from WithParamInterface. TestWithParam
// would bring in a second testing::Test base.
class prompt_dialog_ok : public game_window, public ::testing::WithParamInterface<press_way> {};

TEST_P(prompt_dialog_ok, hands_the_typed_room_to_the_move_command) {
  Tmain_form& form = open_main_form();
  modal_script script{[](QWidget& dialog) {
    // The text goes to whatever has the focus, not to the edit box by name, so this also shows
    // that a player can type at once.
    QTest::keyClicks(QApplication::focusWidget(), "2");
    press(dialog, "Okay_button", Qt::Key_O, GetParam());
  }};
  // The whole dialog plays out inside this click: the script step runs in its modal loop, and the
  // click returns after the command is finished.
  click(control<QPushButton>(form, "Move_Button"));
  EXPECT_TRUE(script.used_up());
  EXPECT_EQ(log_lines(form), start_up_lines() + report_in_room_2());
  EXPECT_EQ(form.controller().state().player_room, 2);
  expect_only_the_main_window();
}

TEST_P(prompt_dialog_ok, hands_the_typed_path_to_the_shoot_command) {
  Tmain_form& form = open_main_form();
  random.add(0);  // the woken gronax stays where it is
  modal_script script{[](QWidget& dialog) {
    // The other two boxes keep their "0", which stops the arrow, so the path is room 2 alone.
    replace_text(dialog, "Room1", "2");
    press(dialog, "Okay_button", Qt::Key_O, GetParam());
  }};
  click(control<QPushButton>(form, "Shoot_Button"));
  EXPECT_TRUE(script.used_up());
  EXPECT_EQ(log_lines(form), start_up_lines() + missed_shot_into_room_2());
  EXPECT_EQ(form.controller().state().arrows_left, 4);
  expect_only_the_main_window();
}

// The frame's close box is absent because it counts as Cancel. It appears in the list for the
// cancelling tests.
INSTANTIATE_TEST_SUITE_P(pressed_by, prompt_dialog_ok,
                         ::testing::Values(press_way::click, press_way::access_key,
                                           press_way::enter_with_focus, press_way::space_with_focus));

class prompt_dialog_cancel : public game_window, public ::testing::WithParamInterface<press_way> {};

TEST_P(prompt_dialog_cancel, leaves_the_move_undone) {
  Tmain_form& form = open_main_form();
  // A copy taken before the command, so that the whole state can be compared afterwards and not
  // just the room.
  const game_state before = form.controller().state();
  modal_script script{[](QWidget& dialog) {
    QTest::keyClicks(QApplication::focusWidget(), "2");
    press(dialog, "Cancel", Qt::Key_C, GetParam());
  }};
  // A valid room was typed before cancelling, so an unchanged log shows that the text was thrown
  // away and not that it was missing.
  click(control<QPushButton>(form, "Move_Button"));
  EXPECT_TRUE(script.used_up());
  EXPECT_EQ(log_lines(form), start_up_lines());
  EXPECT_EQ(form.controller().state(), before);
  expect_only_the_main_window();
}

TEST_P(prompt_dialog_cancel, leaves_the_arrow_unshot) {
  Tmain_form& form = open_main_form();
  modal_script script{[](QWidget& dialog) {
    replace_text(dialog, "Room1", "2");
    press(dialog, "Cancel", Qt::Key_C, GetParam());
  }};
  click(control<QPushButton>(form, "Shoot_Button"));
  EXPECT_TRUE(script.used_up());
  // Unlike a cancelled move, a cancelled shot does write: the aiming lines, then a turn report
  // that still has all 5 arrows. No random number is queued, as no arrow flies.
  EXPECT_EQ(log_lines(form), start_up_lines() + take_aim + report_in_room_1(5));
  EXPECT_EQ(form.controller().state().arrows_left, 5);
  expect_only_the_main_window();
}

INSTANTIATE_TEST_SUITE_P(pressed_by, prompt_dialog_cancel,
                         ::testing::Values(press_way::click, press_way::access_key,
                                           press_way::enter_with_focus, press_way::space_with_focus,
                                           press_way::frame_close_box));

// Enter in an edit box and Escape leave the dialog open with what was typed.
void expect_enter_and_escape_do_nothing(QWidget& dialog, const char* edit_name) {
  // The keys go straight to the edit box. The main Enter key and the one on the keypad have
  // different key codes in Qt, so each is tried.
  QWidget& edit = control<QWidget>(dialog, edit_name);
  edit.setFocus();
  QTest::keyClick(&edit, Qt::Key_Return);
  QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(dialog.isVisible()) << "Enter in " << edit_name << " closed the dialog";
  QTest::keyClick(&edit, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible()) << "Escape closed the dialog";
}

TEST_F(game_window, enter_in_an_edit_box_and_escape_leave_the_move_dialog_open) {
  Tmain_form& form = open_main_form();
  modal_script script{[](QWidget& dialog) {
    QTest::keyClicks(QApplication::focusWidget(), "2");
    expect_enter_and_escape_do_nothing(dialog, "Edit1");
    click(control<QPushButton>(dialog, "Okay_button"));
  }};
  click(control<QPushButton>(form, "Move_Button"));
  // Only a kept "2" can lead to room 2, so this line also proves that Enter and Escape did not
  // clear the box.
  EXPECT_EQ(log_lines(form), start_up_lines() + report_in_room_2());
}

TEST_F(game_window, enter_in_an_edit_box_and_escape_leave_the_arrow_dialog_open) {
  Tmain_form& form = open_main_form();
  // The shot is fired in the end, so the gronax wakes and needs its decision queued.
  random.add(0);
  modal_script script{[](QWidget& dialog) {
    replace_text(dialog, "Room1", "2");
    for (const char* box : {"Room1", "Room2", "Room3"}) expect_enter_and_escape_do_nothing(dialog, box);
    click(control<QPushButton>(dialog, "Okay_button"));
  }};
  click(control<QPushButton>(form, "Shoot_Button"));
  EXPECT_EQ(log_lines(form), start_up_lines() + missed_shot_into_room_2());
}

TEST_F(game_window, every_illegal_room_brings_a_fresh_empty_move_dialog) {
  Tmain_form& form = open_main_form();
  // A QPointer turns null when its widget is destroyed, so the list can later tell whether each
  // dialog has gone without touching freed memory.
  QList<QPointer<QWidget>> dialogs;
  message_box_seen seen;
  const auto type_illegal_room = [&](QWidget& dialog) {
    dialogs << &dialog;
    EXPECT_EQ(control<QLineEdit>(dialog, "Edit1").text(), "");
    // Room 1 has passages to 2, 5 and 8 only, which makes 7 a real room but an illegal move.
    QTest::keyClicks(QApplication::focusWidget(), "7");
    click(control<QPushButton>(dialog, "Okay_button"));
  };
  // One press of Move leads through seven windows: three rounds of dialog and message box, then a
  // last dialog that is cancelled. The cancel is what ends the asking.
  modal_script script{type_illegal_room, read_and_press_ok(seen), type_illegal_room,
                      read_and_press_ok(seen), type_illegal_room, read_and_press_ok(seen),
                      [&](QWidget& dialog) {
                        dialogs << &dialog;
                        EXPECT_EQ(control<QLineEdit>(dialog, "Edit1").text(), "");
                        click(control<QPushButton>(dialog, "Cancel"));
                      }};
  click(control<QPushButton>(form, "Move_Button"));
  EXPECT_TRUE(script.used_up());
  // The three boxes share one record, so the text is checked once. The titles below show that a
  // box came up after each illegal room.
  EXPECT_EQ(seen.text, "Illegal room #. Try again.");
  EXPECT_EQ(script.titles(), QStringList({"Move ???", "Hunt the Gronax", "Move ???", "Hunt the Gronax",
                                          "Move ???", "Hunt the Gronax", "Move ???"}));
  // Three refused dialogs and the cancelled one.
  EXPECT_EQ(dialogs.size(), 4);
  for (const QPointer<QWidget>& dialog : dialogs) EXPECT_TRUE(dialog.isNull()) << "not destroyed";
  EXPECT_EQ(log_lines(form), start_up_lines());
  expect_only_the_main_window();
}

// The end-of-game dialog, asked directly in each of its modes.
struct end_dialog_mode {
  choice_mode mode;
  const char* caption;
  const char* group_caption;
  // The option checked when the dialog opens, which is also the answer if the player just closes
  // it.
  const char* selected;
  bool cancel_offered;
};

// The modes differ in what they preselect: Quit starts on leaving the program, and the end of a
// game starts on playing it again.
const end_dialog_mode end_dialog_modes[] = {
    {choice_mode::quit, "Select Quit option", "Yes said \"Quit\" -- what's it to be", "rb_exit", true},
    {choice_mode::game_over, "Game Over", "The game's over - what's it to be", "rb_replay_same_game",
     false},
};

const char* const options[] = {"rb_replay_same_game", "rb_play_new_game", "rb_exit", "rb_cancel_quit"};

TEST(end_of_game_dialog, is_laid_out_as_designed_in_both_modes) {
  const std::pair<const char*, QRect> option_places[] = {
      {"rb_replay_same_game", {24, 24, 145, 17}},
      {"rb_play_new_game", {24, 48, 113, 17}},
      {"rb_exit", {24, 72, 113, 17}},
      {"rb_cancel_quit", {24, 96, 185, 17}},
  };
  const std::pair<const char*, const char*> option_captions[] = {
      {"rb_replay_same_game", "Replay Same Game"},
      {"rb_play_new_game", "Play New Game"},
      {"rb_exit", "Exit the Program"},
      {"rb_cancel_quit", "Cancel ( I didn't really mean Quit )"},
  };
  for (const end_dialog_mode& mode : end_dialog_modes) {
    SCOPED_TRACE(mode.caption);
    // The step checks the open dialog and then presses OK, which lets the asking call return and
    // the loop go on to the other mode.
    modal_script script{[&](QWidget& dialog) {
      EXPECT_EQ(dialog.windowTitle(), mode.caption);
      EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(294, 182));
      EXPECT_EQ(dialog.size(), QSize(305, 237));  // 313 x 264 outside the frame
      const auto& group = control<QGroupBox>(dialog, "GroupBox1");
      EXPECT_EQ(group.title(), mode.group_caption);
      EXPECT_EQ(group.geometry(), QRect(32, 16, 241, 129));
      for (const auto& [name, place] : option_places) {
        const auto& option = control<QRadioButton>(dialog, name);
        // The options are children of the group, so their places count from its corner. With the
        // group at (32, 16), rb_exit at (24, 72) lies at (56, 88) in the dialog.
        EXPECT_EQ(option.parentWidget(), &group) << name;
        // A hidden option leaves its place empty: nothing moves up into it.
        EXPECT_EQ(option.geometry(), place) << name;
        // Comparing two char pointers would compare addresses, so one side is made a std::string.
        // Going through all four options also proves that no second one is checked.
        EXPECT_EQ(option.isChecked(), std::string(name) == mode.selected) << name;
      }
      for (const auto& [name, caption] : option_captions) {
        EXPECT_EQ(control<QRadioButton>(dialog, name).text(), caption);
      }
      // A hidden option still exists and can be found by name, so its visibility is asked for
      // here, apart from its place and text.
      EXPECT_EQ(control<QRadioButton>(dialog, "rb_cancel_quit").isVisible(), mode.cancel_offered);
      auto& ok = control<QPushButton>(dialog, "OK_button");
      EXPECT_EQ(ok.geometry(), QRect(32, 168, 241, 41));
      EXPECT_EQ(ok.text(), "OK");
      EXPECT_EQ(QFontInfo(ok.font()).pixelSize(), 16);
      EXPECT_TRUE(QFontInfo(ok.font()).bold());
      expect_no_default_button(dialog);
      click(ok);
    }};
    ask_end_choice_dialog(mode.mode);
  }
}

TEST(end_of_game_dialog, only_the_selected_option_is_a_tab_stop) {
  for (const end_dialog_mode& mode : end_dialog_modes) {
    SCOPED_TRACE(mode.caption);
    modal_script script{[&](QWidget& dialog) {
      // With two stops, Tab goes from the selected option to OK and back, passing over the other
      // options.
      expect_tab_order(dialog, {mode.selected, "OK_button"});
      // The arrow keys move the selection, and the tab stop goes with it.
      control<QWidget>(dialog, mode.selected).setFocus();
      // rb_play_new_game lies between the two preselected options: one step up from rb_exit, one
      // step down from rb_replay_same_game. Both modes can thus check for the same result.
      press_key(dialog, mode.mode == choice_mode::quit ? Qt::Key_Up : Qt::Key_Down);
      EXPECT_TRUE(control<QRadioButton>(dialog, "rb_play_new_game").isChecked());
      // This needs no setFocus before it: the arrow key must have moved the focus along with the
      // selection.
      expect_tab_order(dialog, {"rb_play_new_game", "OK_button"});
      click(control<QPushButton>(dialog, "OK_button"));
    }};
    ask_end_choice_dialog(mode.mode);
  }
}

struct end_choice_case {
  choice_mode mode;
  const char* option_clicked;  // nullptr: the preselected option stays
  // No case uses the access key, since the caption "OK" has none.
  press_way closed_by;
  end_choice expected;
};

// Streaming a null char pointer is undefined, so a case with no option clicked gets words of its
// own.
void PrintTo(const end_choice_case& tried, std::ostream* out) {
  *out << (tried.mode == choice_mode::quit ? "Quit" : "game over") << " dialog, "
       << (tried.option_clicked ? tried.option_clicked : "the preselected option") << ", closed by "
       << name_of(tried.closed_by);
}

class end_of_game_choice : public ::testing::TestWithParam<end_choice_case> {};

TEST_P(end_of_game_choice, is_the_option_selected_however_the_dialog_closes) {
  const end_choice_case& test_case = GetParam();
  modal_script script{[&](QWidget& dialog) {
    if (test_case.option_clicked) click(control<QRadioButton>(dialog, test_case.option_clicked));
    // Escape is no way out of this dialog either.
    press_key(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // The key is a filler that press reads only for the access key way.
    press(dialog, "OK_button", Qt::Key_unknown, test_case.closed_by);
  }};
  // The script runs inside this call, and its result is the choice. Closing through the frame
  // answers with the selected option, whereas in the move and arrow dialogs it cancels.
  EXPECT_EQ(ask_end_choice_dialog(test_case.mode), test_case.expected);
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "the dialog outlived its question";
}

// The cases close each mode both untouched and after a click on another option, so an answer fixed
// by the mode or by the way of closing would fail. rb_cancel_quit is clicked only in the quit
// mode, the one that shows it.
INSTANTIATE_TEST_SUITE_P(
    cases, end_of_game_choice,
    ::testing::Values(
        end_choice_case{choice_mode::quit, nullptr, press_way::click, end_choice::exit},
        end_choice_case{choice_mode::quit, nullptr, press_way::frame_close_box, end_choice::exit},
        end_choice_case{choice_mode::quit, "rb_cancel_quit", press_way::enter_with_focus,
                        end_choice::cancel},
        end_choice_case{choice_mode::quit, "rb_replay_same_game", press_way::space_with_focus,
                        end_choice::replay_same_game},
        end_choice_case{choice_mode::quit, "rb_play_new_game", press_way::frame_close_box,
                        end_choice::play_new_game},
        end_choice_case{choice_mode::game_over, nullptr, press_way::click,
                        end_choice::replay_same_game},
        end_choice_case{choice_mode::game_over, nullptr, press_way::frame_close_box,
                        end_choice::replay_same_game},
        end_choice_case{choice_mode::game_over, "rb_exit", press_way::frame_close_box,
                        end_choice::exit},
        end_choice_case{choice_mode::game_over, "rb_play_new_game", press_way::enter_with_focus,
                        end_choice::play_new_game}));

}  // namespace
