// The program's entry on the web page, started once the page has put the cave and the
// instructions in the program's current folder: the game's start-up, then one command for
// each press of the page's buttons, until the player chooses to leave.
#include "controller.h"
#include "page_calls.h"
#include "web_view.h"

int main() {
  web_view view;
  game_controller controller(view);
  view.run_command([&controller] { controller.start_up(); });
  // A start-up that failed before showing the window leaves it to be shown here.
  view.show_main_window();

  while (!view.window_closed()) {
    switch (page::next_button_press()) {
      case page::button::map:
        view.run_command(page::show_map);
        break;
      case page::button::instructions:
        view.run_command([&controller] { controller.instructions_command(); });
        break;
      case page::button::move:
        view.run_command([&controller] { controller.move_command(); });
        break;
      case page::button::shoot:
        view.run_command([&controller] { controller.shoot_command(); });
        break;
      case page::button::quit:
        view.run_command([&controller] { controller.quit_command(); });
        break;
    }
  }
  page::program_ended();
  return 0;
}
