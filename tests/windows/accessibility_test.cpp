// What a screen reader finds in each window: every control named for what it is, the log
// and the map described, and nothing the player can reach left nameless.
#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QWidget>
#include <map>
#include <vector>

#include "arrow_unit.h"
#include "game_window_fixture.h"
#include "map_unit.h"
#include "move_unit.h"
#include "quit_unit.h"

namespace {

// A row of the table that expect_accessible works through: the object name finds the control, and
// the role, name and description must then equal what its accessibility interface reports. A
// control left out of the table is still held to the rule that whatever shows in the window has a
// name.
struct accessible_control {
  const char* name;  // the control's object name
  QAccessible::Role role;
  QString accessible_name;
  // The empty string is compared too, so a row with "" fails if the control reports a description.
  QString description;  // empty: none expected
};

// Every accessible object of `window`, the window's own included.
std::vector<QAccessibleInterface*> accessible_tree(QWidget& window) {
  // An explicit stack replaces recursion: the window goes in first, and each object taken off is
  // recorded before its children are pushed. The interfaces belong to Qt's accessibility cache, so
  // the caller must not delete them.
  std::vector<QAccessibleInterface*> found;
  // The loop dereferences this first entry, so the window must have an interface.
  // expect_accessible asserts that before it calls here.
  std::vector<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(&window)};
  while (!pending.empty()) {
    QAccessibleInterface* next = pending.back();
    pending.pop_back();
    found.push_back(next);
    for (int i = 0; i < next->childCount(); ++i) {
      // An index can yield no interface. Skipping it keeps null out of the result, which callers
      // dereference.
      if (QAccessibleInterface* child = next->child(i)) pending.push_back(child);
    }
  }
  return found;
}

// The expected description of the map picture, read from the asset file so that the test holds no
// second copy of the text. Trimming drops the line break at the end.
QString map_in_words() {
  QFile text(QString(GRONAX_ASSETS_DIR) + "/cave_map.txt");
  // ASSERT_TRUE needs a function returning void, so a failed open is only recorded here and the
  // function goes on to return an empty string.
  EXPECT_TRUE(text.open(QIODevice::ReadOnly));
  return QString::fromUtf8(text.readAll()).trimmed();
}

// The window's name as a screen reader hears it, and the controls in it: each in the table
// has the role, name and description given, and nothing showing in the window is nameless.
void expect_accessible(QWidget& window, const QString& window_name,
                       const std::vector<accessible_control>& expected_controls) {
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window);
  // This leaves the helper only. The test that called it runs on to its next statement.
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->text(QAccessible::Name), window_name);

  std::map<QString, QAccessibleInterface*> by_object_name;
  for (QAccessibleInterface* found : accessible_tree(window)) {
    QObject* object = found->object();
    // Some accessible parts have no QObject behind them. They cannot be looked up by name, but the
    // check below still covers them. If two objects share a name, the one visited last is kept.
    if (object && !object->objectName().isEmpty()) by_object_name[object->objectName()] = found;
    // Hidden parts may be nameless, yet they are already in the map, so a table row can still
    // describe a control that is not showing.
    if (!found->state().invisible) {
      EXPECT_FALSE(found->text(QAccessible::Name).isEmpty())
          << "a nameless " << (object ? object->metaObject()->className() : "part") << " of role "
          << found->role() << " in " << window_name.toStdString();
    }
  }
  for (const accessible_control& expected : expected_controls) {
    SCOPED_TRACE(expected.name);
    // This has to stop the helper: indexing the map with an unknown name would insert a null
    // pointer, which the next lines would dereference.
    ASSERT_TRUE(by_object_name.contains(expected.name)) << "not among the accessible objects";
    QAccessibleInterface* found = by_object_name[expected.name];
    EXPECT_EQ(found->role(), expected.role);
    EXPECT_EQ(found->text(QAccessible::Name), expected.accessible_name);
    EXPECT_EQ(found->text(QAccessible::Description), expected.description);
  }
}

// Both prompt dialogs are built for room 7 below. Their label carries this sentence as its name,
// and their edit boxes carry it as their description.
const QString in_room_7 = "You are currently in room #7";

TEST_F(game_window, main_window_names_its_buttons_by_their_captions_and_its_log_as_the_game_log) {
  Tmain_form& form = open_main_form();
  expect_accessible(form, "Hunt the Gronax",
                    {{"Map_button", QAccessible::Button, "Map", ""},
                     {"Instructions_button", QAccessible::Button, "Instructions", ""},
                     {"Move_Button", QAccessible::Button, "Move", ""},
                     {"Shoot_Button", QAccessible::Button, "Shoot", ""},
                     {"Quit_Button", QAccessible::Button, "Quit", ""},
                     {"RichEdit1", QAccessible::EditableText, "Game log",
                      "What the game has told you, the newest line last"}});
}

// The button captions are "&OK" and "&Cancel", but the expected names have no ampersand, since it
// only marks the access key.
TEST(accessible_dialogs, move_dialog_names_its_box_by_the_question_and_tells_where_the_player_is) {
  Tmove_form move_form(7);
  // The form is shown without a modal loop, so the checks can follow in plain order. Unless it is
  // shown, its parts count as invisible and escape the check for nameless ones.
  move_form.show();
  expect_accessible(move_form, "Move ???",
                    {{"Where", QAccessible::StaticText, in_room_7, ""},
                     {"Label1", QAccessible::StaticText, "Enter the room # to move to ?", ""},
                     {"Edit1", QAccessible::EditableText, "Enter the room # to move to ?", in_room_7},
                     {"Okay_button", QAccessible::Button, "OK", ""},
                     {"Cancel", QAccessible::Button, "Cancel", ""}});
}

// The labels a screen reader takes the control's name from, before the control's own.
QStringList labels_of(const QWidget& form, const char* control_name) {
  QAccessibleInterface* control =
      QAccessible::queryAccessibleInterface(form.findChild<QWidget*>(control_name));
  QStringList labels;
  // A marker instead of an empty list: the arrow dialog's test expects no labels, and a misspelt
  // control name would otherwise pass it.
  if (control == nullptr) return {"(no such control)"};
  for (const auto& [label, relation] : control->relations(QAccessible::Label)) {
    labels << label->text(QAccessible::Name);
  }
  return labels;
}

TEST(accessible_dialogs, move_dialog_box_is_labelled_by_the_question) {
  Tmove_form move_form(7);
  move_form.show();
  EXPECT_EQ(labels_of(move_form, "Edit1"), QStringList{"Enter the room # to move to ?"});
}

// One caption stands above all three boxes. Were it tied to them as their label, a reader could
// announce the same words for each. The names test below would not notice, because it reads the
// name and not the label relation.
TEST(accessible_dialogs, arrow_dialog_boxes_are_labelled_by_nothing_that_would_hide_their_own_names) {
  Tarrow_form arrow_form(7);
  arrow_form.show();
  for (const char* box : {"Room1", "Room2", "Room3"}) {
    EXPECT_EQ(labels_of(arrow_form, box), QStringList()) << box;
  }
}

TEST(accessible_dialogs, arrow_dialog_names_its_boxes_as_the_rooms_of_the_path) {
  Tarrow_form arrow_form(7);
  arrow_form.show();
  expect_accessible(arrow_form, "Arrow's Path ???",
                    {{"Where", QAccessible::StaticText, in_room_7, ""},
                     {"Label1", QAccessible::StaticText, "Enter the rooms for the arrow's path:", ""},
                     {"Room1", QAccessible::EditableText, "First room of the arrow's path", in_room_7},
                     {"Room2", QAccessible::EditableText, "Second room of the arrow's path", in_room_7},
                     {"Room3", QAccessible::EditableText, "Third room of the arrow's path", in_room_7},
                     {"Okay_button", QAccessible::Button, "OK", ""},
                     {"Cancel", QAccessible::Button, "Cancel", ""}});
}

struct end_of_game_names {
  // Also the suffix of the test's name, so it may hold only letters, digits and underscores.
  const char* mode;
  bool quit_mode;
  QString caption;
  QString group;
};

// GoogleTest finds this overload by the argument's type and prints the mode instead of the raw
// bytes of the struct.
void PrintTo(const end_of_game_names& names, std::ostream* out) { *out << names.mode; }

class accessible_end_of_game_dialog : public ::testing::TestWithParam<end_of_game_names> {};

// Both modes share the table of options, the one for cancelling included. Only the window caption
// and the group's name change with the mode.
TEST_P(accessible_end_of_game_dialog, names_its_group_by_the_caption_and_each_option_by_its_text) {
  TQuit_form quit_form;
  quit_form.init(GetParam().quit_mode);
  quit_form.show();
  expect_accessible(quit_form, GetParam().caption,
                    {{"GroupBox1", QAccessible::Grouping, GetParam().group, ""},
                     {"rb_replay_same_game", QAccessible::RadioButton, "Replay Same Game", ""},
                     {"rb_play_new_game", QAccessible::RadioButton, "Play New Game", ""},
                     {"rb_exit", QAccessible::RadioButton, "Exit the Program", ""},
                     {"rb_cancel_quit", QAccessible::RadioButton, "Cancel ( I didn't really mean Quit )", ""},
                     {"OK_button", QAccessible::Button, "OK", ""}});
}

INSTANTIATE_TEST_SUITE_P(
    modes, accessible_end_of_game_dialog,
    ::testing::Values(end_of_game_names{"quit", true, "Select Quit option", "Yes said \"Quit\" -- what's it to be"},
                      end_of_game_names{"game_over", false, "Game Over", "The game's over - what's it to be"}),
    [](const auto& info) { return info.param.mode; });

TEST(accessible_map_window, names_the_picture_and_tells_its_rooms_and_passages_in_words) {
  Tmap_form map_form;
  map_form.show();
  expect_accessible(map_form, "Map to the Caverns.",
                    {{"Image1", QAccessible::Graphic, "Map of the caverns", map_in_words()},
                     {"Rooms_text", QAccessible::EditableText, "Rooms and passages", ""}});
  // The comparison above takes its expected text from the file, so it cannot tell whether that
  // text is right. This fixed opening fails if the file is empty or its first two rooms change.
  EXPECT_TRUE(map_in_words().startsWith("Room 1: passages to 2, 5 and 8. Room 2: passages to 1, 3 and 10."));
}

}  // namespace
