// Start-up, the Instructions command, and the entry points of the other commands.
#include "controller.h"

#include "cave_file.h"
#include "end_of_game.h"
#include "instructions_file.h"
#include "moving.h"
#include "random_source.h"
#include "shooting.h"
#include "turn_report.h"

// The random source is seeded before new_layout draws from it, and a failure in any step skips the
// steps after it.
void game_controller::start_up() {
  seed_random_from_clock();
  session_.view.clear_log();
  // The instructions come before the window is first shown.
  print_instructions();
  session_.view.show_main_window();
  session_.view.append_line("");
  session_.view.append_line("Let the Hunt begin...");
  read_cave_file(session_.state);
  // This must come before restart, which copies the starting rooms recorded here; without it both
  // would still be 0.
  new_layout(session_.state);
  restart(session_.state);
  report_turn(session_.state, session_.view);
}

void game_controller::print_instructions() {
  auto lines = read_instruction_lines(instructions_file_name);
  // A missing file is only reported, so start_up carries on; one that exists but cannot be opened
  // raises a failure instead.
  if (!lines) {
    session_.view.show_message(
        "Error: the \"instructions.txt\" file is missing\rSo I can't show you the instruction!!!");
    return;
  }
  for (const std::string& line : *lines) {
    session_.view.append_line(line);
    // The count adds up over repeated printings: a 30-line file shown twice gives 60.
    ++instruction_lines_printed_;
  }
}

void game_controller::instructions_command() {
  print_instructions();
  report_turn(session_.state, session_.view);
}

// The leading :: picks the free function; without it the name would find this member, which takes
// no argument.
void game_controller::move_command() { ::move_command(session_); }

void game_controller::shoot_command() { ::shoot_command(session_); }

void game_controller::quit_command() { ::quit_command(session_); }
