// The game view on the web page: the page's log, within the desktop log's capacity, its
// message boxes and dialogs, and the end of the program once the player leaves.
#include "web_view.h"

#include <exception>

#include "error_report_text.h"
#include "game_failure.h"
#include "page_calls.h"

web_view::web_view(std::size_t log_capacity) : log_capacity_(log_capacity) {}

void web_view::run_command(const std::function<void()>& command) {
  // The report waits for the player outside the handler: the game's stack is put aside while
  // it waits, and the exception being handled is done with by then.
  std::string failure;
  try {
    command();
    return;
  } catch (const std::exception& caught) {
    failure = caught.what();
  }
  page::show_error_report(with_full_stop(failure));
}

void web_view::append_line(const std::string& text) {
  const std::size_t characters = page::decode_line(text);
  if (log_full_ || !line_fits(characters, log_held_, log_capacity_)) {
    log_full_ = true;
    throw game_failure(log_full_failure);
  }
  page::add_decoded_line();
  log_held_ += characters + 1;
}

void web_view::clear_log() {
  page::clear_log();
  log_held_ = 0;
  log_full_ = false;
}

void web_view::show_main_window() { page::show_window(); }

void web_view::show_message(const std::string& text) { page::show_message(text); }

std::optional<std::string> web_view::ask_move(room_number player_room) {
  return page::ask_move(player_room);
}

std::optional<arrow_path_texts> web_view::ask_arrow_path(room_number player_room) {
  return page::ask_arrow_path(player_room);
}

end_choice web_view::ask_end_choice(choice_mode mode) { return page::ask_end_choice(mode); }

void web_view::close_main_window() { window_closed_ = true; }
