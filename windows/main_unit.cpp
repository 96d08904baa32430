// The main window: the log, the five command buttons, and the game view on them.
#include "main_unit.h"

#include <QCloseEvent>
#include <exception>

#include "application_title.h"
#include "arrow_unit.h"
#include "form_frame.h"
#include "form_look.h"
#include "game_text.h"
#include "map_unit.h"
#include "message_boxes.h"
#include "move_unit.h"
#include "news_announcer.h"
#include "quit_unit.h"

Tmain_form::Tmain_form(std::size_t log_capacity)
    : Map_button(new push_button("&Map", this)),
      Instructions_button(new push_button("&Instructions", this)),
      Move_Button(new push_button("Mo&ve", this)),
      Shoot_Button(new push_button("&Shoot", this)),
      Quit_Button(new push_button("&Quit", this)),
      RichEdit1(new log_view(fixed_pitch_font(small_font_pixels), this)),
      log_(*RichEdit1, log_capacity) {
  setWindowTitle(application_title);
  place_form(*this, {86, 104}, {638, 403});

  place_control(*Map_button, "Map_button", {24, 336, 75, 25});
  place_control(*Instructions_button, "Instructions_button", {120, 336, 75, 25});
  place_control(*Move_Button, "Move_Button", {216, 336, 75, 25});
  place_control(*Shoot_Button, "Shoot_Button", {312, 336, 75, 25});
  place_control(*Quit_Button, "Quit_Button", {408, 336, 75, 25});
  place_control(*RichEdit1, "RichEdit1", {16, 16, 593, 305});

  // The log has no caption on screen; a screen reader needs one to tell it from the buttons.
  RichEdit1->setAccessibleName("Game log");
  RichEdit1->setAccessibleDescription("What the game has told you, the newest line last");
  // Screen readers hear each line the log shows, wherever the focus is (owned by the log).
  new news_announcer(*RichEdit1, [this] { return controller_.instruction_lines_printed(); });

  setTabOrder(Map_button, Instructions_button);
  setTabOrder(Instructions_button, Move_Button);
  setTabOrder(Move_Button, Shoot_Button);
  setTabOrder(Shoot_Button, Quit_Button);
  setTabOrder(Quit_Button, RichEdit1);
  Map_button->setFocus();

  connect(Map_button, &QPushButton::clicked, this, &Tmain_form::Map_buttonClick);
  connect(Instructions_button, &QPushButton::clicked, this, &Tmain_form::Instructions_buttonClick);
  connect(Move_Button, &QPushButton::clicked, this, &Tmain_form::Move_ButtonClick);
  connect(Shoot_Button, &QPushButton::clicked, this, &Tmain_form::Shoot_ButtonClick);
  connect(Quit_Button, &QPushButton::clicked, this, &Tmain_form::Quit_ButtonClick);

  FormCreate();
}

void Tmain_form::FormCreate() {
  run_command([this] { controller_.start_up(); });
}

void Tmain_form::Map_buttonClick() {
  run_command([] { show_map(); });
}

void Tmain_form::Instructions_buttonClick() {
  run_command([this] { controller_.instructions_command(); });
}

void Tmain_form::Move_ButtonClick() {
  run_command([this] { controller_.move_command(); });
}

void Tmain_form::Shoot_ButtonClick() {
  run_command([this] { controller_.shoot_command(); });
}

void Tmain_form::Quit_ButtonClick() {
  run_command([this] { controller_.quit_command(); });
}

void Tmain_form::run_command(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& failure) {
    show_error_report(failure.what());
  }
  log_.show_news();
  if (close_when_command_returns_) close();
}

void Tmain_form::append_line(const std::string& text) { log_.append_line(display_text(text)); }

void Tmain_form::clear_log() { log_.clear(); }

void Tmain_form::show_main_window() {
  show();
  log_.show_news();
}

void Tmain_form::show_message(const std::string& text) { show_game_message(text); }

std::optional<std::string> Tmain_form::ask_move(room_number player_room) {
  return ask_move_dialog(player_room);
}

std::optional<arrow_path_texts> Tmain_form::ask_arrow_path(room_number player_room) {
  return ask_arrow_path_dialog(player_room);
}

end_choice Tmain_form::ask_end_choice(choice_mode mode) { return ask_end_choice_dialog(mode); }

void Tmain_form::close_main_window() {
  // Closing now would end the program in the middle of the command, which may still
  // have lines to write; run_command closes the window when the command returns.
  close_when_command_returns_ = true;
}

void Tmain_form::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closed();
}
