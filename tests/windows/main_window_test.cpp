// The main window: its layout, the five buttons, start-up, the message box, the error
// report, the log and the ways the program ends.
#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "form_fonts.h"
#include "game_window_fixture.h"
#include "message_boxes.h"

namespace {

using main_window = game_window;

// An expected child of the main window: the name it is looked up by, its rectangle inside the
// window, and its button text where it has one. A null caption tells the layout test that the
// control is no QPushButton.
struct placed_control {
  const char* name;
  QRect geometry;
  const char* caption;  // nullptr for the log
};

// Button lefts step by 96, so 75-pixel buttons leave gaps of 21. The log ends at y = 16 + 305 =
// 321, 15 above the button row. The ampersands belong to the expected text, because text() returns
// them, and they mark the access keys: "Mo&ve" answers to V, not M, which Map already has.
const placed_control main_window_controls[] = {
    {"Map_button", {24, 336, 75, 25}, "&Map"},
    {"Instructions_button", {120, 336, 75, 25}, "&Instructions"},
    {"Move_Button", {216, 336, 75, 25}, "Mo&ve"},
    {"Shoot_Button", {312, 336, 75, 25}, "&Shoot"},
    {"Quit_Button", {408, 336, 75, 25}, "&Quit"},
    {"RichEdit1", {16, 16, 593, 305}, nullptr},
};

TEST_F(main_window, is_captioned_placed_and_laid_out_as_designed) {
  Tmain_form& form = open_main_form();
  EXPECT_EQ(form.windowTitle(), "Hunt the Gronax");
  // frameGeometry() counts the window frame and size() leaves it out. Of the outer size below, the
  // width loses two borders, 638 - 8 = 630, and the height two borders and the caption, 403 - 8 -
  // 19 = 376.
  EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(86, 104));
  // 638 x 403 outside a Windows frame of 4-pixel borders and a 19-pixel caption.
  EXPECT_EQ(form.size(), QSize(630, 376));
  for (const placed_control& expected : main_window_controls) {
    // Puts the control's name into a failure message, since the checks below share their lines
    // between all rows.
    SCOPED_TRACE(expected.name);
    const QWidget& placed = control<QWidget>(form, expected.name);
    EXPECT_EQ(placed.geometry(), expected.geometry);
    // A child counts as visible only when its window is shown too, so this also covers the form.
    EXPECT_TRUE(placed.isVisible());
    if (expected.caption) {
      EXPECT_EQ(control<QPushButton>(form, expected.name).text(), expected.caption);
    }
  }
}

TEST_F(main_window, keeps_its_controls_in_place_when_resized) {
  Tmain_form& form = open_main_form();
  // Equal minimum and maximum sizes are how a Qt window is made unresizable.
  EXPECT_FALSE(form.minimumSize() == form.maximumSize()) << "the frame must be resizable";
  form.resize(900, 700);
  // The window system may apply a resize later, so the test waits for the new size before it looks
  // at the controls. Otherwise unchanged positions would prove nothing.
  EXPECT_TRUE(eventually([&] { return form.size() == QSize(900, 700); }));
  for (const placed_control& expected : main_window_controls) {
    EXPECT_EQ(control<QWidget>(form, expected.name).geometry(), expected.geometry) << expected.name;
  }
}

TEST_F(main_window, uses_the_sans_serif_font_for_buttons_and_the_fixed_pitch_font_for_the_log) {
  Tmain_form& form = open_main_form();
  // QFontInfo describes the font Qt really picked, not the one asked for, so the expected family
  // is the first of the candidates that is installed on this machine.
  const QFontInfo button_font(control<QPushButton>(form, "Map_button").font());
  EXPECT_EQ(button_font.family(), first_installed_family(sans_families()));
  EXPECT_EQ(button_font.pixelSize(), 11);
  EXPECT_FALSE(button_font.bold());
  const QFontInfo log_font(control<log_view>(form, "RichEdit1").font());
  EXPECT_EQ(log_font.family(), first_installed_family(fixed_pitch_families()));
  EXPECT_EQ(log_font.pixelSize(), 11);
  EXPECT_TRUE(log_font.fixedPitch());
}

TEST_F(main_window, starts_with_the_focus_on_map_and_tabs_through_buttons_then_log) {
  Tmain_form& form = open_main_form();
  EXPECT_EQ(QApplication::focusWidget(), &control<QWidget>(form, "Map_button"));
  // The list ends with the first button again, which shows that Tab leaves the log instead of
  // being typed into it, and that the order wraps round.
  for (const char* next : {"Instructions_button", "Move_Button", "Shoot_Button", "Quit_Button",
                           "RichEdit1", "Map_button"}) {
    press_key(form, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &control<QWidget>(form, next)) << next;
  }
}

TEST_F(main_window, start_up_writes_the_instructions_then_the_first_turn_report) {
  modal_script none;
  Tmain_form& form = open_main_form();
  EXPECT_EQ(log_lines(form), start_up_lines());
  EXPECT_TRUE(form.controller().state().player_alive);
  expect_only_the_main_window();
}

TEST_F(main_window, without_instructions_shows_the_two_line_message_before_the_window) {
  // The file has to go before the form is opened, because start-up is when it is read.
  std::filesystem::remove(folder.path() / "instructions.txt");
  // Declared outside the block, since the script's step fills it while the form opens and the
  // checks read it after the script is gone.
  message_box_seen seen;
  {
    // The script must be in place before the form opens: the box appears during start-up and holds
    // it up until the step presses OK.
    modal_script script{read_and_press_ok(seen)};
    open_main_form();
  }
  EXPECT_EQ(seen.title, "Hunt the Gronax");
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.text,
            "Error: the \"instructions.txt\" file is missing\nSo I can't show you the instruction!!!");
  EXPECT_FALSE(seen.main_form_visible);
  // The log starts with an empty line, which must not be lost in an empty log.
  EXPECT_EQ(log_lines(*main_form), hunt_begins() + report_in_room_1());
  expect_only_the_main_window();
}

TEST_F(main_window, without_a_cave_file_reports_file_not_found_over_the_shown_window) {
  std::filesystem::remove(folder.path() / "gronax.dat");
  message_box_seen seen;
  {
    modal_script script{read_and_press_ok(seen)};
    open_main_form();
  }
  EXPECT_EQ(seen.title, "Hunt the Gronax");
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.text, "File not found.");
  EXPECT_TRUE(seen.main_form_visible);
  EXPECT_TRUE(main_form->isVisible());
  // The instructions and the start of the hunt are already in the log when reading the cave fails,
  // but no turn report follows them.
  EXPECT_EQ(log_lines(*main_form), short_instruction_lines() + hunt_begins());
  expect_only_the_main_window();
}

// What each button does, seen from the modal window it opens (if any) and the log.
struct button_press {
  const char* button;
  Qt::Key access_key;
  const char* modal_title;  // nullptr: the command opens no modal window
  // Closes the modal window the way that leaves the game as it was.
  modal_script::step close_it;
  // What the log gains after its start-up lines, once the modal window, if there is one, has been
  // closed.
  QStringList lines_added;
};

// Builds the whole table anew on each call. Tests refer to a row by its index, so the order of the
// rows decides which button a test number means.
std::vector<button_press> button_presses() {
  const auto close_map = [](QWidget& map) { map.close(); };
  const auto cancel = [](QWidget& dialog) { click(control<QPushButton>(dialog, "Cancel")); };
  // Choosing the radio button first matters: OK acts on the selected option, and this one keeps
  // the game going.
  const auto carry_on = [](QWidget& dialog) {
    click(control<QRadioButton>(dialog, "rb_cancel_quit"));
    click(control<QPushButton>(dialog, "OK_button"));
  };
  // These lines are written before the arrow dialog opens, so cancelling it does not take them
  // back; a turn report follows them.
  const QStringList take_aim = {"Your arrow can travel through a maximum of 3 rooms.",
                                "Enter the rooms you want it to travel through (0 stops it)",
                                "Take aim..."};
  return {
      {"Map_button", Qt::Key_M, "Map to the Caverns.", close_map, {}},
      {"Instructions_button", Qt::Key_I, nullptr, {}, short_instruction_lines() + report_in_room_1()},
      {"Move_Button", Qt::Key_V, "Move ???", cancel, {}},
      {"Shoot_Button", Qt::Key_S, "Arrow's Path ???", cancel, take_aim + report_in_room_1()},
      {"Quit_Button", Qt::Key_Q, "Select Quit option", carry_on, {}},
  };
}

enum class pressed_by { click, access_key };

// GoogleTest finds this overload by argument-dependent lookup, because pressed_by, a template
// argument of the tuple, belongs to this namespace. It makes a failing parameter read "Map_button
// clicked".
void PrintTo(const std::tuple<int, pressed_by>& press, std::ostream* out) {
  const auto& [index, way] = press;
  *out << button_presses().at(static_cast<std::size_t>(index)).button
       << (way == pressed_by::click ? " clicked" : " pressed by its access key");
}

class each_button : public game_window,
                    public ::testing::WithParamInterface<std::tuple<int, pressed_by>> {};

TEST_P(each_button, runs_its_command_when_clicked_or_pressed_by_its_access_key) {
  const auto [index, way] = GetParam();
  // Copied, not bound by reference to the row: the table is a temporary and is destroyed at the
  // end of this statement.
  const button_press press = button_presses().at(static_cast<std::size_t>(index));
  Tmain_form& form = open_main_form();
  const game_state before = form.controller().state();
  modal_script script;
  // A button without a modal window leaves the script empty, and the title check below then
  // expects an empty list.
  if (press.modal_title) script.add(press.close_it);
  if (way == pressed_by::click) {
    click(control<QPushButton>(form, press.button));
  } else {
    press_alt(form, press.access_key);
  }
  const QStringList expected_log = start_up_lines() + press.lines_added;
  // An access key may take effect only when events are processed, so the test waits for both the
  // script and the log. The comparison is repeated below to print the differing lines on failure.
  EXPECT_TRUE(eventually([&] { return script.used_up() && log_lines(form) == expected_log; }));
  EXPECT_EQ(log_lines(form), expected_log);
  EXPECT_EQ(script.titles(), press.modal_title ? QStringList{press.modal_title} : QStringList{});
  EXPECT_EQ(form.controller().state(), before);
  expect_only_the_main_window();
}

// Test names may hold only letters, digits and underscores, so this cannot share the wording of
// PrintTo, which has spaces. Row 0 gives "Map_button_clicked" and "Map_button_by_access_key".
std::string button_and_way(const ::testing::TestParamInfo<std::tuple<int, pressed_by>>& info) {
  const auto& [index, way] = info.param;
  return std::string(button_presses().at(static_cast<std::size_t>(index)).button) +
         (way == pressed_by::click ? "_clicked" : "_by_access_key");
}

// Range leaves out its end, so the indices are 0 to 4 and the two ways make ten tests. A sixth row
// in the table would not be tested until the 5 is raised.
INSTANTIATE_TEST_SUITE_P(main_window, each_button,
                         ::testing::Combine(::testing::Range(0, 5),
                                            ::testing::Values(pressed_by::click, pressed_by::access_key)),
                         button_and_way);

// The ways a player dismisses the game's message box.
const std::pair<const char*, modal_script::step> message_dismissals[] = {
    {"OK button", [](QWidget& box) { click(*dynamic_cast<QMessageBox&>(box).button(QMessageBox::Ok)); }},
    {"Enter", [](QWidget& box) { press_key(box, Qt::Key_Return); }},
    {"Escape", [](QWidget& box) { press_key(box, Qt::Key_Escape); }},
    {"frame's close box", [](QWidget& box) { box.close(); }},
};

TEST_F(main_window, message_box_has_no_icon_one_ok_and_closes_by_each_way) {
  Tmain_form& form = open_main_form();
  for (const auto& [way, dismiss] : message_dismissals) {
    SCOPED_TRACE(way);
    QString text;
    // The starting values are wrong on purpose: if the step never ran, the icon and button checks
    // below would fail.
    QMessageBox::Icon icon = QMessageBox::Critical;
    int buttons = 0;
    modal_script script{[&](QWidget& modal) {
      auto& box = dynamic_cast<QMessageBox&>(modal);
      text = box.text();
      icon = box.icon();
      buttons = static_cast<int>(box.buttons().size());
      EXPECT_EQ(box.windowTitle(), "Hunt the Gronax");
      // Comes last, after everything has been read from the box while it is still open.
      dismiss(box);
    }};
    // The carriage return in the game's text must come out as a line feed in the box.
    form.show_message("Illegal room #.\rTry again.");
    EXPECT_TRUE(script.used_up());
    EXPECT_EQ(text, "Illegal room #.\nTry again.");
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, 1);
    expect_only_the_main_window();
  }
}

}  // namespace
