// How fast the game opens its window: the real program, started again and again on an X
// display of the benchmark's own under openbox, in rounds with an empty Qt Widgets window of
// the same size and with that window holding the same controls, from exec to the window
// mapped on the screen and to its first frame drawn, which for the game shows the first
// turn report; and the peak memory of each by then. Prints each round, the medians, and
// how this run's figures stand against the goals, which are set against the empty window;
// the window with the controls shows how much of the rest Qt takes for any such window.
//
//   build/bench/start_up_bench [--real-time] [rounds [program]]
//
// The program is the game as built beside the benchmark unless another build is named.
// With --real-time (run as root), the X server, openbox and the programs run before any
// other work on the machine, nearly as on an idle one.
#include <sched.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "form_frame.h"
#include "start_up_watch.h"
#include "test_support.h"

namespace {

constexpr int default_rounds = 21;

// The goals: the game's window at most 5 % slower to come up than the empty window, and
// its peak memory at most 5 MiB above the empty window's. The window's coming up is timed
// to its mapping, with the first turn report already in the log, and to its first frame
// drawn, which shows that report.
constexpr double most_time_against_empty = 1.05;
constexpr double most_extra_memory_mib = 5.0;

// The benchmark reads the clock as soon as the X server reports each step, however busy
// the machine: it sleeps but for that, so it may run before anything else. The programs
// it starts run at the usual priority, unless `everything` asks for the X server, the
// window manager and the programs to run before other work too: on a machine that other
// work keeps busy, they then start nearly as on an idle one. Returns whether it could.
bool read_the_clock_promptly(bool everything) {
  sched_param priority{};
  priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
  const int policy = everything ? SCHED_FIFO : SCHED_FIFO | SCHED_RESET_ON_FORK;
  if (sched_setscheduler(0, policy, &priority) == 0) return true;
  std::fprintf(stderr, "Running at the usual priority (a higher one needs root): on a busy "
                       "machine, the clock is now and then read late.\n");
  return false;
}

// The machine's load averages over 1, 5 and 15 minutes, to say how busy it was.
std::string load_averages() {
  std::ifstream load("/proc/loadavg");
  std::string one, five, fifteen;
  load >> one >> five >> fifteen;
  return one + ", " + five + ", " + fifteen;
}

double median(std::vector<double> figures) {
  std::sort(figures.begin(), figures.end());
  const std::size_t middle = figures.size() / 2;
  return figures.size() % 2 == 1 ? figures[middle] : (figures[middle - 1] + figures[middle]) / 2;
}

struct runs {
  std::vector<double> mapped_ms, drawn_ms, processor_ms, peak_memory_mib;

  void add(const start_up_figures& run) {
    mapped_ms.push_back(run.mapped_ms);
    drawn_ms.push_back(run.drawn_ms);
    processor_ms.push_back(run.processor_ms);
    peak_memory_mib.push_back(run.peak_memory_mib);
  }
};

// One program's start-ups against another's, taken within each round, so that both met the
// machine in the same state.
struct ratios {
  std::vector<double> mapped, drawn, processor;

  void add(const start_up_figures& run, const start_up_figures& floor) {
    mapped.push_back(run.mapped_ms / floor.mapped_ms);
    drawn.push_back(run.drawn_ms / floor.drawn_ms);
    processor.push_back(run.processor_ms / floor.processor_ms);
  }
};

// The programs of each round: the game and its two floors.
enum contender { game, empty_window, controls_window, contenders };

constexpr std::array<const char*, contenders> contender_names{
    "game:                 ", "empty window:         ", "window with controls: "};

void print_run(const char* what, const start_up_figures& run) {
  std::printf("%s %6.1f ms (mapped %6.1f, processor %6.1f), %5.1f MiB", what, run.drawn_ms,
              run.mapped_ms, run.processor_ms, run.peak_memory_mib);
}

void print_medians(const char* what, const runs& program) {
  std::printf("  %s %6.1f ms (mapped %6.1f, processor %6.1f), peak memory %5.1f MiB\n", what,
              median(program.drawn_ms), median(program.mapped_ms),
              median(program.processor_ms), median(program.peak_memory_mib));
}

void print_ratios(const char* what, const ratios& round_by_round) {
  std::printf("  %s %.3f (mapped %.3f, processor %.3f)\n", what, median(round_by_round.drawn),
              median(round_by_round.mapped), median(round_by_round.processor));
}

void print_time_goal(const char* step, double ratio) {
  std::printf("  %s against the empty window: %.3f (goal: at most %.2f) %s\n", step, ratio,
              most_time_against_empty, ratio <= most_time_against_empty ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  const bool real_time = argc > 1 && std::string(argv[1]) == "--real-time";
  if (real_time) {
    --argc;
    ++argv;
  }
  const int rounds = argc > 1 ? std::atoi(argv[1]) : default_rounds;
  const std::string game_program = argc > 2 ? argv[2] : GRONAX_PROGRAM;
  if (argc > 3 || rounds < 1) {
    std::fprintf(stderr, "usage: %s [--real-time] [rounds [program]]\n", argv[0]);
    return 2;
  }
  if (!read_the_clock_promptly(real_time) && real_time) return 1;
  try {
    // The game reads its cave and instructions in its working folder, as when installed.
    scratch_folder working_folder;
    working_folder.copy_asset("gronax.dat");
    working_folder.copy_asset("instructions.txt");

    virtual_x_display display;
    const QSize window_size = client_size_of({638, 403});
    const start_up_watch watch(display, static_cast<std::uint16_t>(window_size.width()),
                               static_cast<std::uint16_t>(window_size.height()));
    const std::array<std::string, contenders> programs{game_program, EMPTY_WINDOW_PROGRAM,
                                                       CONTROLS_WINDOW_PROGRAM};
    // One start-up each first, so that every timed one finds the programs and their
    // libraries read into memory.
    for (const std::string& program : programs) watch.time_start_up(program);

    std::printf("Load averages before: %s%s\n", load_averages().c_str(),
                real_time ? " (the X server, openbox and the programs at a real-time priority)"
                          : "");
    std::printf("From exec to the window drawn on the screen (and to the window mapped; the "
                "processor time by then), and the peak memory by then:\n");
    std::array<runs, contenders> runs_of;
    ratios game_against_empty, controls_against_empty, game_against_controls;
    for (int round = 1; round <= rounds; ++round) {
      // Each goes first, second and last in turn, so none gains from the order.
      std::array<start_up_figures, contenders> run{};
      for (int turn = 0; turn < contenders; ++turn) {
        const int which = (round + turn) % contenders;
        run[which] = watch.time_start_up(programs[which]);
      }
      for (int which = 0; which < contenders; ++which) runs_of[which].add(run[which]);
      game_against_empty.add(run[game], run[empty_window]);
      controls_against_empty.add(run[controls_window], run[empty_window]);
      game_against_controls.add(run[game], run[controls_window]);
      std::printf("%3d: ", round);
      print_run("game", run[game]);
      print_run("; empty window", run[empty_window]);
      print_run("; with controls", run[controls_window]);
      std::printf("; %.3f\n", game_against_empty.drawn.back());
      std::fflush(stdout);
    }
    std::printf("Load averages after: %s\n", load_averages().c_str());

    std::printf("\nMedians of %d rounds:\n", rounds);
    for (int which = 0; which < contenders; ++which) {
      print_medians(contender_names[which], runs_of[which]);
    }
    std::printf("Round by round, to the first frame drawn:\n");
    print_ratios("game against the empty window:         ", game_against_empty);
    print_ratios("window with controls against the empty:", controls_against_empty);
    print_ratios("game against the window with controls: ", game_against_controls);

    const double extra_memory = median(runs_of[game].peak_memory_mib) -
                                median(runs_of[empty_window].peak_memory_mib);
    std::printf("\nGoals, from this run's figures:\n");
    print_time_goal("window mapped", median(game_against_empty.mapped));
    print_time_goal("first frame drawn", median(game_against_empty.drawn));
    std::printf("  peak memory beyond the empty window's: %+.2f MiB (goal: at most %.0f MiB) %s\n",
                extra_memory, most_extra_memory_mib,
                extra_memory <= most_extra_memory_mib ? "met" : "MISSED");
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "start_up_bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
