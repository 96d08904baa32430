// Asks what comes after a death or a Quit, and carries it out.
#include "end_of_game.h"

#include "turn_report.h"

namespace {

// Writes only to the log; the caller resets the state afterwards.
void begin_again(game_session& session, const char* banner) {
  session.view.append_line(banner);
  session.view.append_line("");
  session.view.append_line("Let the Hunt begin...");
}

}  // namespace

void check_end_of_game(game_session& session) {
  // enter_room may check several times while rides unwind, and after an exit the state still
  // counts as ended, so without this the player would be asked again.
  if (session.exit_chosen) return;
  game_state& state = session.state;
  if (state.player_alive && state.gronax_alive && !state.quit_requested) return;

  // A pending Quit decides the mode even if somebody has died.
  const choice_mode mode = state.quit_requested ? choice_mode::quit : choice_mode::game_over;
  const end_choice what_to_do_on_quitting = session.view.ask_end_choice(mode);
  switch (what_to_do_on_quitting) {
    case end_choice::replay_same_game:
      begin_again(session, "*** Replaying same game ***");
      restart(state);
      report_turn(state, session.view);
      break;
    case end_choice::play_new_game:
      begin_again(session, "*** Playing new game ***");
      new_layout(state);
      restart(state);
      report_turn(state, session.view);
      break;
    case end_choice::exit:
      session.exit_chosen = true;
      session.view.close_main_window();
      break;
    default:
      // Cancel lands here. After a death nothing is reset, so the next check asks again.
      if (state.quit_requested) {
        state.quit_requested = false;  // the game goes on exactly where it was
      } else {
        session.view.show_message("Error!!! what_to_do_on_quitting is not valid.");
      }
      break;
  }
}

// The request is a flag so that Quit shares the dialog used after a death. Replay, new game and
// cancel clear it; exit leaves it set.
void quit_command(game_session& session) {
  session.state.quit_requested = true;
  check_end_of_game(session);
}
