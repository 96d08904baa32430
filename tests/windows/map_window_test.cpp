// The map window: the cave's picture built into the program, opened by the Map button and
// closed only through its frame.
#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "game_window_fixture.h"
#include "map_unit.h"

namespace {

TEST(map_window, shows_the_built_in_cave_picture_at_its_natural_size) {
  const QImage committed_picture(QString(GRONAX_ASSETS_DIR) + "/cave_map.bmp");
  // Stops the test here when the file cannot be loaded, since a null image would make the
  // comparison of pictures meaningless.
  ASSERT_FALSE(committed_picture.isNull());
  modal_script script{[&](QWidget& map) {
    EXPECT_EQ(map.windowTitle(), "Map to the Caverns.");
    EXPECT_EQ(map.frameGeometry().topLeft(), QPoint(255, 152));
    EXPECT_EQ(map.size(), QSize(548, 519));  // 556 x 546 outside the frame
    EXPECT_TRUE(map.findChildren<QPushButton*>().isEmpty()) << "the map has no buttons";
    EXPECT_EQ(map.parentWidget(), nullptr) << "no owner window";
    const auto& image = control<QLabel>(map, "Image1");
    // The picture starts 8 pixels in from the left and top, which leaves 548 - 538 = 10 pixels at
    // the right and 519 - 503 = 16 at the bottom.
    EXPECT_EQ(image.geometry(), QRect(8, 8, 530, 495));
    const QPixmap shown = image.pixmap();
    EXPECT_EQ(shown.size(), QSize(530, 495));
    // Both pictures are brought to one pixel format, so that a difference in how they are stored
    // does not count as a difference in colour.
    EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_RGB32),
              committed_picture.convertToFormat(QImage::Format_RGB32));
    map.close();
  }};
  show_map();
  // A window that was merely hidden would still be listed here, so an empty list means it was
  // destroyed.
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "the map window outlived its use";
}

TEST(map_window, stays_open_on_escape_and_enter_and_closes_through_its_frame) {
  modal_script script{[](QWidget& map) {
    // Escape closes an ordinary QDialog, so staying open is a behaviour the map window has to
    // provide for itself.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
      press_key(map, key);
      EXPECT_TRUE(map.isVisible()) << "closed by key " << key;
    }
    map.close();
    EXPECT_FALSE(map.isVisible());
  }};
  show_map();
  EXPECT_TRUE(script.used_up());
}

// The line of the text at its caret, as a screen reader reads it on Up and Down.
QString line_at_caret(log_view& text) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&text);
  QAccessibleTextInterface* text_interface = accessible ? accessible->textInterface() : nullptr;
  if (text_interface == nullptr) return "(no text interface)";
  int start = 0;
  int end = 0;
  // The text of the line may include its line end; trimming lets it be compared with a bare room
  // sentence.
  return text_interface->textAtOffset(text_interface->cursorPosition(), QAccessible::LineBoundary, &start, &end)
      .trimmed();
}

TEST(map_window, a_screen_reader_user_steps_through_the_rooms_a_line_at_a_time_under_the_unchanged_picture) {
  const QStringList rooms = rooms_in_words();
  // An assertion, because first(), last() and the indexing below need a list that is long enough.
  ASSERT_EQ(rooms.size(), 20);
  EXPECT_EQ(rooms.first(), "Room 1: passages to 2, 5 and 8.");
  EXPECT_EQ(rooms.last(), "Room 20: passages to 13, 16 and 19.");
  modal_script script{[&](QWidget& map) {
    auto& text = control<log_view>(map, "Rooms_text");
    EXPECT_EQ(map.focusWidget(), &text) << "the rooms have the focus as the window opens";
    EXPECT_EQ(text.accessibleName(), "Rooms and passages");
    EXPECT_EQ(text.text(0, -1), rooms.join('\n'));
    EXPECT_EQ(line_at_caret(text), rooms[0]);
    press_key(map, Qt::Key_Down);
    EXPECT_EQ(line_at_caret(text), rooms[1]);
    // Down goes on to the third room and Up returns to the second, so both directions are covered.
    press_key(map, Qt::Key_Down);
    press_key(map, Qt::Key_Up);
    EXPECT_EQ(line_at_caret(text), rooms[1]);
    // One key would insert text and the other remove it; the text has to survive both.
    type_text(map, "7");
    press_key(map, Qt::Key_Delete);
    EXPECT_EQ(text.text(0, -1), rooms.join('\n')) << "the rooms are read-only";
    press_key(map, Qt::Key_Tab);
    EXPECT_EQ(map.focusWidget(), &text) << "nothing else to go to";

    // The picture covers the text whole: what shows is the picture alone.
    const auto& image = control<QLabel>(map, "Image1");
    EXPECT_EQ(text.geometry(), image.geometry());
    // Grabbing paints the window with its children over that area. The text has the same
    // rectangle, so a single pixel of it showing through would make the two images differ.
    EXPECT_EQ(map.grab(image.geometry()).toImage().convertToFormat(QImage::Format_RGB32),
              image.pixmap().toImage().convertToFormat(QImage::Format_RGB32));
    map.close();
  }};
  show_map();
  EXPECT_TRUE(script.used_up());
}

// The parameter is true for Alt+M and false for a click.
class map_button : public game_window, public ::testing::WithParamInterface<bool> {};

TEST_P(map_button, opens_the_map_and_leaves_the_log_and_the_game_as_they_were) {
  const bool by_access_key = GetParam();
  Tmain_form& form = open_main_form();
  const game_state before = form.controller().state();
  bool opened_modal = false;
  modal_script script{[&](QWidget& map) {
    // Modality can be checked only while the map is open, so the step records it for the check
    // after the command. It stays false if no map appeared.
    opened_modal = map.isModal() && QApplication::activeModalWidget() == &map;
    press_key(map, Qt::Key_Escape);
    EXPECT_TRUE(map.isVisible());
    map.close();
  }};
  if (by_access_key) {
    press_alt(form, Qt::Key_M);
  } else {
    click(control<QPushButton>(form, "Map_button"));
  }
  // The access key may be handled later than the call that presses it, hence the wait before the
  // results are read.
  EXPECT_TRUE(eventually([&] { return script.used_up(); }));
  EXPECT_EQ(script.titles(), QStringList{"Map to the Caverns."});
  EXPECT_TRUE(opened_modal);
  EXPECT_EQ(log_lines(form), start_up_lines());
  EXPECT_EQ(form.controller().state(), before);
  expect_only_the_main_window();
  EXPECT_TRUE(activate(form)) << "the main window takes input again";
}

INSTANTIATE_TEST_SUITE_P(pressed, map_button, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "by_Alt_M" : "by_click"; });

}  // namespace
