// The main window on a known game, for the window tests.
#include "game_window_fixture.h"

// Spells out the log text expected for the fixed first layout and gives each window test its own
// folder, main window and closing check. SetUp fills the folder before open_main_form constructs
// the form, because start-up runs during that construction. TearDown then destroys the form and
// looks for leftover windows.
QStringList short_instruction_lines() { return {"Hunt well.", "", "Good luck!"}; }

QStringList hunt_begins() { return {"", "Let the Hunt begin..."}; }

QStringList report_in_room_1(int arrows) {
  // The draft comes from the pit in room 5, one of the exits.
  return {"", QString("You are in room #1 and have %1 arrows left.").arg(arrows),
          "The connecting rooms are: 2  5  8  ", "I feel a draft!"};
}

QStringList report_in_room_2(int arrows) {
  // Exit 3 holds the gronax, hence the smell.
  return {"", QString("You are in room #2 and have %1 arrows left.").arg(arrows),
          "The connecting rooms are: 1  3  10  ", "I smell a gronax !!!"};
}

QStringList start_up_lines() {
  return short_instruction_lines() + hunt_begins() + report_in_room_1();
}

std::size_t characters_of(const QStringList& lines) {
  std::size_t characters = 0;
  // The last line's end counts too: the short instructions give 11 + 1 + 11 = 23.
  for (const QString& line : lines) characters += static_cast<std::size_t>(line.size()) + 1;
  return characters;
}

void game_window::SetUp() {
  folder.write("instructions.txt", short_instructions);
  folder.copy_asset("gronax.dat");
}

void game_window::TearDown() {
  // The form is itself a top-level widget, so it must go before the check.
  main_form.reset();
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty())
      << QApplication::topLevelWidgets().size() << " window(s) left behind";
}

Tmain_form& game_window::open_main_form(std::size_t log_capacity) {
  // On a second call the new form is constructed before the old one is destroyed.
  main_form = std::make_unique<Tmain_form>(log_capacity);
  main_form->show();
  EXPECT_TRUE(activate(*main_form));
  return *main_form;
}

void game_window::expect_only_the_main_window() const {
  EXPECT_EQ(QApplication::topLevelWidgets(), QList<QWidget*>{main_form.get()});
  // The list above includes hidden widgets, so this also proves the main window is showing.
  EXPECT_EQ(visible_windows(), QList<QWidget*>{main_form.get()});
}
