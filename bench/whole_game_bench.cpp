// How fast the game logic plays: whole games of random play, and one long chain of rides.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "cave_file.h"
#include "end_of_game.h"
#include "game_session.h"
#include "moving.h"
#include "random_player.h"
#include "random_source.h"
#include "scripted_view.h"
#include "shooting.h"
#include "turn_report.h"

namespace {

// A game nobody has left by then is abandoned, as in the whole-game test.
constexpr int most_presses = 200;

game_state accompanying_cave() {
  game_state state{};
  read_cave_file(state, GRONAX_ASSETS_DIR "/gronax.dat");
  return state;
}

// One game per iteration: a fresh layout on the accompanying cave, then random presses with
// random typed input until the player chooses exit. Instructions gives only its turn
// report here: reading the file from disk is not what is measured.
void whole_random_games(benchmark::State& run) {
  const game_state cave_only = accompanying_cave();
  seeded_random game_draws;
  random_source_override use(game_draws);
  std::uint32_t seed = 1;
  std::int64_t presses = 0;
  std::int64_t lines = 0;
  for (auto _ : run) {
    game_draws.seed(seed);
    random_player player(seed, cave_only.cave);
    player.recent_limit = 0;
    game_session session(player);
    session.state = cave_only;
    new_layout(session.state);
    restart(session.state);
    report_turn(session.state, session.view);
    for (int press = 0; press < most_presses && !session.exit_chosen; ++press) {
      switch (player.next_button()) {
        case button::move: move_command(session); break;
        case button::shoot: shoot_command(session); break;
        case button::quit: quit_command(session); break;
        case button::instructions: report_turn(session.state, session.view); break;
      }
      ++presses;
    }
    lines += static_cast<std::int64_t>(player.lines_appended);
    ++seed;
  }
  run.SetItemsProcessed(run.iterations());
  run.counters["presses"] = benchmark::Counter(static_cast<double>(presses),
                                               benchmark::Counter::kIsRate);
  run.counters["lines"] = benchmark::Counter(static_cast<double>(lines),
                                             benchmark::Counter::kIsRate);
}
BENCHMARK(whole_random_games);

// A move into bat 1's room whose drops all land back in that room until the last one:
// the rides nest `depth` deep, then unwind with bat 1 settling once per ride.
struct ride_chain {
  explicit ride_chain(int depth) {
    view.record = false;
    view.answer_move("2");
    session.state = accompanying_cave();
    game_state& state = session.state;
    state.player_room = state.start_player_room = 1;
    state.gronax_room = state.start_gronax_room = 20;
    state.pit_rooms = {11, 12};
    state.bat_rooms = {2, 14};
    state.player_alive = state.gronax_alive = true;
    state.arrows_left = arrows_at_start;
    for (int ride = 1; ride < depth; ++ride) draws.add(2 - 1);
    draws.add(7 - 1);
    for (int ride = 0; ride < depth; ++ride) draws.add(9 - 1);
  }

  scripted_view view;
  scripted_random draws;
  random_source_override use_draws{draws};
  game_session session{view};
};

void deep_ride_chain(benchmark::State& run) {
  const int depth = static_cast<int>(run.range(0));
  for (auto _ : run) {
    run.PauseTiming();
    auto chain = std::make_unique<ride_chain>(depth);
    run.ResumeTiming();
    move_command(chain->session);
    run.PauseTiming();
    if (!chain->draws.exhausted()) run.SkipWithError("the ride chain did not unwind fully");
    chain.reset();
    run.ResumeTiming();
  }
  run.SetItemsProcessed(run.iterations() * depth);
}
BENCHMARK(deep_ride_chain)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
