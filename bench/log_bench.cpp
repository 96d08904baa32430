// How fast the log takes the game's lines: the main window's append_line within one command
// against Qt's own appendPlainText, early and late in a long log, and the start-up with an
// instructions file near the log's capacity. And how fast the log pane wraps a long log of
// lines that wrap, side by side with a read-only QPlainTextEdit set up the same: a change
// of width, a change of font (one notch of Ctrl and the wheel), and a batch of such lines
// added. Prints, after the figures, how this run's ratios stand against the goals.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QWheelEvent>
#include <QWidget>
#include <time.h>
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
#include "log_view.h"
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

// A long log of lines that wrap: lines of 120 characters at the game's letter size, and
// the game's 43-character lines with the letters zoomed large enough to wrap them.
constexpr int wrapped_lines = 90'000;
constexpr int long_line_length = 120;
constexpr int short_line_length = sizeof log_line - 1;
constexpr int zoomed_font_pixels = 24;
// The widths a change of width goes between: the log's own, and a little narrower.
constexpr int log_width = 593;
constexpr int narrower_log_width = 520;
// Changes of width or font timed in each run, and batches of wrapped lines added.
constexpr int rewrap_runs = 10;
constexpr int wrapped_batch_runs = 3;

// The goals, as ratios of this run's figures.
constexpr double most_cost_against_qt = 0.1;
constexpr double most_late_against_early = 1.2;
constexpr double most_start_up_seconds = 1.0;
constexpr double most_rewrap_against_qt = 3.0;
constexpr double most_rewrap_seconds = 0.1;
constexpr double most_wrapped_batch_against_qt = 1.5;
constexpr double most_zoom_step_seconds = 0.1;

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

// The log pane and Qt's box, side by side, each in a window of the main window's size,
// placed and lettered as the game's log is, and set up to wrap its lines the same way: at
// word boundaries, or anywhere in a word longer than a row.
void set_up(log_view&) {}

void set_up(QPlainTextEdit& pane) {
  pane.setReadOnly(true);
  pane.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  pane.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

template <class Pane>
struct pane_window {
  explicit pane_window(int font_pixels = small_font_pixels) : pane(new Pane(&window)) {
    place_form(window, {86, 104}, {638, 403});
    place_control(*pane, "log", {16, 16, log_width, 305});
    pane->setFont(fixed_pitch_font(font_pixels));
    set_up(*pane);
    window.show();
    QApplication::processEvents();
  }
  QWidget window;
  Pane* pane;
};

// Qt's box alone, for the game's lines against Qt's own append.
using bare_log_window = pane_window<QPlainTextEdit>;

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

// The lines of a batch, as the log takes them one by one and as Qt's box takes them at once.
struct line_batch {
  explicit line_batch(int line_length) {
    const QString line = QString(QLatin1String(log_line)).repeated(4).left(line_length);
    lines.fill(line, wrapped_lines);
    joined = lines.join(QChar::ParagraphSeparator);
  }
  QStringList lines;
  QString joined;
};

// Each way brings the batch into view with its newest line, as the game's log does.
void add_batch(log_view& pane, const line_batch& batch) {
  for (const QString& line : batch.lines) pane.append_line(line);
  pane.show_new_lines();
}

// With no undo history, the least a batch can cost there.
void add_batch(QPlainTextEdit& pane, const line_batch& batch) {
  pane.document()->setUndoRedoEnabled(false);
  QTextCursor end(pane.document());
  end.movePosition(QTextCursor::End);
  end.insertText(batch.joined);
  pane.moveCursor(QTextCursor::End);
}

// The log zooms its pixel-sized letters by a pixel a notch of Ctrl and the wheel. Qt's box
// zooms only letters sized in points, so its letters are changed by the same pixel directly.
void zoom_by(log_view& pane, int notches) {
  const QPoint middle = pane.viewport()->rect().center();
  QWheelEvent turned(middle, pane.viewport()->mapToGlobal(middle), QPoint(),
                     QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(pane.viewport(), &turned);
}

void zoom_by(QPlainTextEdit& pane, int notches) {
  QFont zoomed = pane.font();
  zoomed.setPixelSize(QFontInfo(zoomed).pixelSize() + notches);
  pane.setFont(zoomed);
}

// What the player waits for: the work the pane left for the event loop, and the pane drawn
// again with whatever its layout needs for that.
void until_drawn(QAbstractScrollArea& pane) {
  QApplication::processEvents();
  pane.viewport()->repaint();
}

// Whether the newest line takes more than one row, as the lines timed here must.
bool newest_line_wraps(const log_view& pane) { return pane.rows_of_line(pane.line_count() - 1) > 1; }

bool newest_line_wraps(const QPlainTextEdit& pane) {
  const QTextLayout* layout = pane.document()->lastBlock().layout();
  return layout != nullptr && layout->lineCount() > 1;
}

// Fills the pane with the long log of wrapped lines, or tells why not.
template <class Pane>
bool filled_with_wrapped_lines(benchmark::State& run, Pane& pane, int line_length) {
  add_batch(pane, line_batch(line_length));
  until_drawn(pane);
  if (newest_line_wraps(pane)) return true;
  run.SkipWithError("the lines do not wrap");
  return false;
}

// The processor time this thread has used, in seconds.
double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The font a long log of lines of `line_length` characters is read in, so that they wrap.
int font_pixels_wrapping(int line_length) {
  return line_length == long_line_length ? small_font_pixels : zoomed_font_pixels;
}

// A change of width with a long log of wrapped lines, narrower and back in turn.
template <class Pane>
void width_change(benchmark::State& run) {
  pane_window<Pane> shown(small_font_pixels);
  if (!filled_with_wrapped_lines(run, *shown.pane, long_line_length)) return;
  bool narrower = true;
  for (auto _ : run) {
    shown.pane->resize(narrower ? narrower_log_width : log_width, 305);
    until_drawn(*shown.pane);
    narrower = !narrower;
  }
}
BENCHMARK_TEMPLATE(width_change, log_view)->Iterations(rewrap_runs)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(width_change, QPlainTextEdit)->Iterations(rewrap_runs)->Unit(benchmark::kMillisecond);

// A notch of Ctrl and the wheel with a long log of wrapped lines, larger and back in turn;
// also the slowest notch of the run.
template <class Pane>
void font_change(benchmark::State& run) {
  const auto line_length = static_cast<int>(run.range(0));
  pane_window<Pane> shown(font_pixels_wrapping(line_length));
  if (!filled_with_wrapped_lines(run, *shown.pane, line_length)) return;
  int notches = 1;
  double slowest = 0;
  for (auto _ : run) {
    const double started = thread_seconds();
    zoom_by(*shown.pane, notches);
    until_drawn(*shown.pane);
    slowest = std::max(slowest, thread_seconds() - started);
    notches = -notches;
  }
  run.counters["slowest_ms"] = slowest * 1e3;
}
BENCHMARK_TEMPLATE(font_change, log_view)
    ->ArgName("line_length")
    ->Arg(long_line_length)
    ->Arg(short_line_length)
    ->Iterations(rewrap_runs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(font_change, QPlainTextEdit)
    ->ArgName("line_length")
    ->Arg(long_line_length)
    ->Arg(short_line_length)
    ->Iterations(rewrap_runs)
    ->Unit(benchmark::kMillisecond);

// A batch of wrapped lines added to an empty pane and shown, the newest in view.
template <class Pane>
void wrapped_batch(benchmark::State& run) {
  pane_window<Pane> shown(small_font_pixels);
  const line_batch batch(long_line_length);
  for (auto _ : run) {
    run.PauseTiming();
    shown.pane->clear();
    until_drawn(*shown.pane);
    run.ResumeTiming();
    add_batch(*shown.pane, batch);
    until_drawn(*shown.pane);
  }
  if (!newest_line_wraps(*shown.pane)) run.SkipWithError("the lines do not wrap");
}
BENCHMARK_TEMPLATE(wrapped_batch, log_view)->Iterations(wrapped_batch_runs)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(wrapped_batch, QPlainTextEdit)->Iterations(wrapped_batch_runs)->Unit(benchmark::kMillisecond);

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
    report_rewrap("a change of width", "width_change", "");
    for (const int length : {long_line_length, short_line_length}) {
      report_rewrap("a notch of Ctrl and the wheel, lines of " + std::to_string(length) +
                        " characters in " + std::to_string(font_pixels_wrapping(length)) +
                        "-pixel letters",
                    "font_change", "line_length:" + std::to_string(length));
      const auto slowest = median("font_change<log_view>/line_length:" + std::to_string(length), slowest_ms);
      if (slowest) {
        std::printf("    the slowest notch: %.1f ms (goal: at most %.0f ms) %s\n", *slowest,
                    most_zoom_step_seconds * 1e3, *slowest <= most_zoom_step_seconds * 1e3 ? "met" : "MISSED");
      }
    }
    report_ratio("a batch of " + std::to_string(wrapped_lines) + " wrapped lines, log pane against Qt's box",
                 median("wrapped_batch<log_view>/", processor_seconds),
                 median("wrapped_batch<QPlainTextEdit>/", processor_seconds), most_wrapped_batch_against_qt);
  }

 private:
  // The cost of a line, in processor time, which other programs on the machine disturb
  // less than the time on the clock.
  static double per_line(const Run& run) { return run.counters.at("per_line").value; }
  static double slowest_ms(const Run& run) { return run.counters.at("slowest_ms").value; }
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

  // The log pane's rewrap of a long wrapped log, against Qt's box's and on its own; the
  // goals are on processor time, which other programs disturb less than the clock.
  void report_rewrap(const std::string& what, const std::string& benchmark, const std::string& args) const {
    const auto log_pane = median(benchmark + "<log_view>/" + args, processor_seconds);
    const auto qt_box = median(benchmark + "<QPlainTextEdit>/" + args, processor_seconds);
    if (!log_pane || !qt_box) return;
    std::printf("  %s with %d wrapped lines: log pane %.1f ms, Qt's box %.1f ms (on the clock: %.1f and %.1f ms)\n",
                what.c_str(), wrapped_lines, *log_pane * 1e3, *qt_box * 1e3,
                *median(benchmark + "<log_view>/" + args, real_seconds) * 1e3,
                *median(benchmark + "<QPlainTextEdit>/" + args, real_seconds) * 1e3);
    report_ratio("  log pane against Qt's box", log_pane, qt_box, most_rewrap_against_qt);
    std::printf("    log pane: %.1f ms (goal: under %.0f ms) %s\n", *log_pane * 1e3, most_rewrap_seconds * 1e3,
                *log_pane < most_rewrap_seconds ? "met" : "MISSED");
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
