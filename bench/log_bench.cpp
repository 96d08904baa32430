// How fast the log takes the game's lines: the main window's append_line within one command
// against Qt's own appendPlainText, early and late in a long log, and the start-up with an
// instructions file near the log's capacity. Prints, after the figures, how this run's
// ratios stand against the goals.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QWidget>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form_frame.h"
#include "form_look.h"
#include "main_unit.h"
#include "test_support.h"

namespace {

// A log line of 43 characters.
constexpr char log_line[] = "Beware the pits: a draft warns of each one.";
static_assert(sizeof log_line - 1 == 43);

// The lines each timed command writes.
constexpr int lines_per_command = 1'000;
// Where the timed lines start: early in the log, and near its capacity.
constexpr int early_line = 1'000;
constexpr int late_line = 90'000;
// The timed commands start from a log refilled to their first line, so each runs a fixed
// number of times rather than as often as the library would like: the game's often, as
// its commands take a fraction of a millisecond, and Qt's, which take tens, less.
constexpr int game_command_runs = 200;
constexpr int qt_command_runs = 20;
// Room for the late commands' lines beyond the game's own capacity.
constexpr std::size_t roomy_log_capacity = 8'000'000;

// An instructions file near the log's capacity.
constexpr int long_instructions_lines = 90'000;

// The goals, as ratios of this run's figures.
constexpr double most_cost_against_qt = 0.1;
constexpr double most_late_against_early = 1.2;
constexpr double most_start_up_seconds = 1.0;

std::string instructions_of(int lines) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * (sizeof log_line + 1));
  for (int line = 0; line < lines; ++line) text.append(log_line).append("\r\n");
  return text;
}

void count_lines(benchmark::State& run) {
  const auto lines = static_cast<double>(run.iterations() * lines_per_command);
  run.counters["per_line"] = benchmark::Counter(lines, benchmark::Counter::kIsRate |
                                                           benchmark::Counter::kInvert);
}

// A working folder with the accompanying cave and no instructions to speak of, so the
// start-up writes little more than the first turn report.
struct quiet_working_folder {
  quiet_working_folder() {
    folder.copy_asset("gronax.dat");
    folder.write("instructions.txt", "");
  }
  scratch_folder folder;
};

void game_append_line(benchmark::State& run) {
  const auto first_timed_line = static_cast<int>(run.range(0));
  quiet_working_folder working_folder;
  Tmain_form form(roomy_log_capacity);
  const std::string line = log_line;
  for (auto _ : run) {
    run.PauseTiming();
    form.clear_log();
    form.run_command([&] {
      for (int written = 1; written < first_timed_line; ++written) form.append_line(line);
    });
    QApplication::processEvents();
    run.ResumeTiming();
    form.run_command([&] {
      for (int written = 0; written < lines_per_command; ++written) form.append_line(line);
    });
  }
  count_lines(run);
}
BENCHMARK(game_append_line)
    ->ArgName("first_line")
    ->Arg(early_line)
    ->Arg(late_line)
    ->Iterations(game_command_runs)
    ->Unit(benchmark::kMillisecond);

// A window the size of the main window with only a log pane in it, placed, sized and
// lettered as the game's.
struct bare_log_window {
  bare_log_window() : pane(new QPlainTextEdit(&window)) {
    place_form(window, {86, 104}, {638, 403});
    place_control(*pane, "log", {16, 16, 593, 305});
    pane->setFont(fixed_pitch_font(small_font_pixels));
    pane->setReadOnly(true);
    window.show();
    QApplication::processEvents();
  }
  QWidget window;
  QPlainTextEdit* pane;
};

QString lines_joined_by(int lines, QChar separator) {
  QString text;
  for (int written = 0; written < lines; ++written) {
    if (written > 0) text += separator;
    text += QLatin1String(log_line);
  }
  return text;
}

// Times `write_command` on a bare pane refilled each time to the line before the first
// timed one.
template <class Write>
void time_bare_pane(benchmark::State& run, bare_log_window& bare, Write write_command) {
  const auto first_timed_line = static_cast<int>(run.range(0));
  const QString earlier_lines = lines_joined_by(first_timed_line - 1, '\n');
  for (auto _ : run) {
    run.PauseTiming();
    bare.pane->setPlainText(earlier_lines);
    QApplication::processEvents();
    run.ResumeTiming();
    write_command(*bare.pane);
  }
  count_lines(run);
}

void qt_append_plain_text(benchmark::State& run) {
  const QString line = log_line;
  bare_log_window bare;
  time_bare_pane(run, bare, [&](QPlainTextEdit& pane) {
    for (int written = 0; written < lines_per_command; ++written) pane.appendPlainText(line);
  });
}
BENCHMARK(qt_append_plain_text)
    ->ArgName("first_line")
    ->Arg(early_line)
    ->Arg(late_line)
    ->Iterations(qt_command_runs)
    ->Unit(benchmark::kMillisecond);

// Why the log is not a QPlainTextEdit: the least that a command's lines can cost there,
// inserted into its document at once, with no undo history, then one scroll to the end.
// Even this costs more the more lines the document holds.
void qt_insert_text(benchmark::State& run) {
  const QString command_lines = QChar::ParagraphSeparator + lines_joined_by(lines_per_command,
                                                                            QChar::ParagraphSeparator);
  bare_log_window bare;
  bare.pane->document()->setUndoRedoEnabled(false);
  time_bare_pane(run, bare, [&](QPlainTextEdit& pane) {
    QTextCursor end_of_log(pane.document());
    end_of_log.movePosition(QTextCursor::End);
    end_of_log.insertText(command_lines);
    pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum());
  });
}
BENCHMARK(qt_insert_text)
    ->ArgName("first_line")
    ->Arg(early_line)
    ->Arg(late_line)
    ->Iterations(qt_command_runs)
    ->Unit(benchmark::kMillisecond);

// From creating the main window, whose start-up copies the instructions into the log, to
// the first turn report in it and the window painted.
void start_up_with_long_instructions(benchmark::State& run) {
  scratch_folder folder;
  folder.copy_asset("gronax.dat");
  folder.write("instructions.txt", instructions_of(long_instructions_lines));
  for (auto _ : run) {
    auto form = std::make_unique<Tmain_form>();
    QApplication::processEvents();
    run.PauseTiming();
    if (!form->controller().state().player_alive) run.SkipWithError("the start-up did not finish");
    form.reset();
    QApplication::processEvents();
    run.ResumeTiming();
  }
}
BENCHMARK(start_up_with_long_instructions)->Iterations(5)->Unit(benchmark::kMillisecond);

// Whether a run ended without figures. Google Benchmark 1.8 replaced the run's error flag
// with the reason it was skipped, so the run says it in whichever way its version has.
template <typename Run>
bool ended_without_figures(const Run& run) {
  if constexpr (requires { run.skipped; }) {
    return static_cast<bool>(run.skipped);
  } else {
    return run.error_occurred;
  }
}

// The console report, keeping each benchmark's runs for the goals.
class goal_reporter : public benchmark::ConsoleReporter {
 public:
  // Coloured on a terminal only, so the figures can be kept in a file.
  goal_reporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (ended_without_figures(run) || run.run_type != Run::RT_Iteration) continue;
      runs_[run.run_name.function_name + "/" + run.run_name.args].push_back(run);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void report_goals() const {
    std::printf("\nGoals, from this run's figures (medians where repeated):\n");
    for (const int from : {early_line, late_line}) {
      report_ratio("append_line against Qt's appendPlainText per line, from line " +
                       std::to_string(from),
                   median(timed_lines("game_append_line", from), per_line),
                   median(timed_lines("qt_append_plain_text", from), per_line),
                   most_cost_against_qt);
    }
    report_ratio("append_line per line, late in the log against early",
                 median(timed_lines("game_append_line", late_line), per_line),
                 median(timed_lines("game_append_line", early_line), per_line),
                 most_late_against_early);
    const auto document_late = median(timed_lines("qt_insert_text", late_line), per_line);
    const auto document_early = median(timed_lines("qt_insert_text", early_line), per_line);
    if (document_late && document_early) {
      std::printf("  for comparison, lines inserted at once into a bare QPlainTextEdit's document, "
                  "late against early: %.3f\n", *document_late / *document_early);
    }
    const std::string start_up = "start_up_with_long_instructions/";
    if (const auto seconds = median(start_up, real_seconds)) {
      std::printf("  start-up with %d instruction lines: %.3f s (%.3f s of processor time; "
                  "goal: under %.1f s) %s\n",
                  long_instructions_lines, *seconds, *median(start_up, processor_seconds),
                  most_start_up_seconds, *seconds < most_start_up_seconds ? "met" : "MISSED");
    }
  }

 private:
  // The cost of a line, in processor time, which other programs on the machine disturb
  // less than the time on the clock.
  static double per_line(const Run& run) { return run.counters.at("per_line").value; }
  static double real_seconds(const Run& run) {
    return run.real_accumulated_time / static_cast<double>(run.iterations);
  }
  static double processor_seconds(const Run& run) {
    return run.cpu_accumulated_time / static_cast<double>(run.iterations);
  }

  static std::string timed_lines(const char* benchmark, int first_line) {
    return std::string(benchmark) + "/first_line:" + std::to_string(first_line);
  }

  std::optional<double> median(const std::string& name, double (*figure)(const Run&)) const {
    const auto found = runs_.find(name);
    if (found == runs_.end()) return std::nullopt;
    std::vector<double> figures;
    for (const Run& run : found->second) figures.push_back(figure(run));
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
  }

  // A benchmark left out of this run leaves its goals out too.
  static void report_ratio(const std::string& what, std::optional<double> measured,
                           std::optional<double> against, double goal) {
    if (!measured || !against) return;
    const double ratio = *measured / *against;
    std::printf("  %s: %.3f (goal: at most %.1f) %s\n", what.c_str(), ratio, goal,
                ratio <= goal ? "met" : "MISSED");
  }

  std::map<std::string, std::vector<Run>> runs_;
};

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  goal_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.report_goals();
  benchmark::Shutdown();
  return 0;
}
