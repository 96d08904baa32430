// The windowless game view used by tests, benchmarks, tools and fuzzers.
#include "scripted_view.h"

#include <stdexcept>

namespace {

// Stands in for the player by recording the calls it gets and answering prompts from queues filled
// beforehand. Each kind of prompt has its own queue, so answers keep their order within a kind but
// not between kinds. A prompt notes its event first and then takes the front answer, so the prompt
// that finds its queue empty and throws is still the last event recorded.
template <class Queue>
auto take_answer(Queue& answers, const char* prompt) {
  if (answers.empty()) {
    throw std::logic_error(std::string("scripted view has no answer left for ") + prompt);
  }
  auto answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace

bool scripted_view::script_used_up() const {
  return moves_.empty() && arrow_paths_.empty() && end_choices_.empty();
}

void scripted_view::forget_events() {
  events.clear();
  log.clear();
}

void scripted_view::note(std::string event) {
  if (record) events.push_back(std::move(event));
}

void scripted_view::append_line(const std::string& text) {
  ++lines_appended;
  if (record) log.push_back(text);
  // The record flag is tested again inside note, so with recording off only lines_appended changes
  // here.
  note("log: " + text);
}

void scripted_view::clear_log() {
  log.clear();
  note("clear log");
}

void scripted_view::show_main_window() { note("show main window"); }

void scripted_view::show_message(const std::string& text) { note("message: " + text); }

std::optional<std::string> scripted_view::ask_move(room_number player_room) {
  note("ask move " + std::to_string(player_room));
  return take_answer(moves_, "ask_move");
}

std::optional<arrow_path_texts> scripted_view::ask_arrow_path(room_number player_room) {
  note("ask arrow path " + std::to_string(player_room));
  return take_answer(arrow_paths_, "ask_arrow_path");
}

end_choice scripted_view::ask_end_choice(choice_mode mode) {
  note(mode == choice_mode::quit ? "ask end choice quit" : "ask end choice game over");
  return take_answer(end_choices_, "ask_end_choice");
}

void scripted_view::close_main_window() { note("close main window"); }
