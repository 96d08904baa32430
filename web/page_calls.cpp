// The calls the game makes into the page's script, each a few lines of JavaScript that hand
// the game's bytes to the page object (Module.page, page/hunt_the_gronax.js) and its answers
// back.
#include "page_calls.h"

#include <emscripten.h>

// The page's answers to a prompt wait in Module.page.answers, as UTF-8, until the game has
// copied each into its own memory.
EM_JS(int, gronax_page_answer_size, (int index), {
  return Module['page'].answers[index].length;
});

EM_JS(void, gronax_page_copy_answer, (int index, char* into), {
  HEAPU8.set(Module['page'].answers[index], into);
});

EM_JS(int, gronax_page_decode_line, (const char* bytes, int size), {
  return Module['page'].decode_line(HEAPU8.slice(bytes, bytes + size));
});

EM_JS(void, gronax_page_add_decoded_line, (), {
  Module['page'].add_decoded_line();
});

EM_JS(void, gronax_page_clear_log, (), {
  Module['page'].clear_log();
});

EM_JS(void, gronax_page_show_window, (), {
  Module['page'].show_window();
});

EM_ASYNC_JS(void, gronax_page_show_message, (const char* bytes, int size, int error_report), {
  await Module['page'].show_message(HEAPU8.slice(bytes, bytes + size), error_report !== 0);
});

EM_ASYNC_JS(int, gronax_page_ask_move, (int room), {
  return Module['page'].keep_answers(await Module['page'].ask_move(room));
});

EM_ASYNC_JS(int, gronax_page_ask_arrow_path, (int room), {
  return Module['page'].keep_answers(await Module['page'].ask_arrow_path(room));
});

EM_ASYNC_JS(int, gronax_page_ask_end_choice, (int quit_mode), {
  return await Module['page'].ask_end_choice(quit_mode !== 0);
});

EM_ASYNC_JS(void, gronax_page_show_map, (), {
  await Module['page'].show_map();
});

EM_ASYNC_JS(int, gronax_page_next_button_press, (), {
  return await Module['page'].next_button_press();
});

EM_JS(void, gronax_page_program_ended, (), {
  Module['page'].program_ended();
});

namespace page {

namespace {

int size_of(std::string_view text) { return static_cast<int>(text.size()); }

// The answer the page keeps at `index`, as the game's 8-bit text.
std::string answer(int index) {
  std::string text(static_cast<std::size_t>(gronax_page_answer_size(index)), '\0');
  gronax_page_copy_answer(index, text.data());
  return text;
}

}  // namespace

std::size_t decode_line(std::string_view bytes) {
  return static_cast<std::size_t>(gronax_page_decode_line(bytes.data(), size_of(bytes)));
}

void add_decoded_line() { gronax_page_add_decoded_line(); }

void clear_log() { gronax_page_clear_log(); }

void show_window() { gronax_page_show_window(); }

void show_message(std::string_view text) { gronax_page_show_message(text.data(), size_of(text), 0); }

void show_error_report(std::string_view text) {
  gronax_page_show_message(text.data(), size_of(text), 1);
}

std::optional<std::string> ask_move(room_number player_room) {
  if (gronax_page_ask_move(player_room) < 0) return std::nullopt;
  return answer(0);
}

std::optional<arrow_path_texts> ask_arrow_path(room_number player_room) {
  if (gronax_page_ask_arrow_path(player_room) < 0) return std::nullopt;
  return arrow_path_texts{answer(0), answer(1), answer(2)};
}

end_choice ask_end_choice(choice_mode mode) {
  return static_cast<end_choice>(gronax_page_ask_end_choice(mode == choice_mode::quit ? 1 : 0));
}

void show_map() { gronax_page_show_map(); }

button next_button_press() { return static_cast<button>(gronax_page_next_button_press()); }

void program_ended() { gronax_page_program_ended(); }

}  // namespace page
