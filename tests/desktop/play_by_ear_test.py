"""A whole game of Hunt the Gronax played by ear, as a blind player plays it: keys only,
typed on the keyboard of a virtual desktop, with the real screen reader, Orca, speaking.
Step by step it checks that what Orca said holds every line the game wrote, once, without
a key pressed to hear it: the start-up, the map room by room, a mistyped room, a move, the
instructions asked for from inside the log, the Shoot dialog's rules and its first box by
its own name, a shot, how the game ended, and the replays that follow; and that the news
of a command that opens a window comes before the window: spoken before it by Orca 43
(Debian 12), handed to Orca before the window's activation with Orca 48 (Debian 13),
which speaks a window that opens ahead of anything that came with it.

  own_session.py /usr/bin/python3 play_by_ear_test.py <gronax program> <assets folder>

The cave's layout is random, so the test reads where the player stands from each turn
report and plays on from there; the log's lines, the truth the speech is held to, are read
over the accessibility bus. When something goes wrong it prints what Orca said, step by
step."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

import accessibility_bus as bus
from orca_session import orca_session, transcript
from pyatspi import ROLE_TEXT
from turn_reports import turn_reports
from virtual_desktop import virtual_desktop

MAIN_WINDOW = "Hunt the Gronax"

# An ellipsis, as Orca 43 finds it to write it out in words for the synthesizer (its own
# rule, for its default punctuation setting), and those words; Orca 48 leaves the ellipsis
# to the synthesizer.
_ELLIPSIS = re.compile("(\u2026|(?<!\\.)\\.{3,4}(?=(\\s|\\Z)))")
_ELLIPSIS_IN_WORDS = re.compile(r"\s*\bdot dot dot\b")


def comparable(text):
    """Text written or spoken, in one form for both versions of Orca: every ellipsis as
    three dots, blanks run together."""
    return " ".join(_ELLIPSIS.sub("...", _ELLIPSIS_IN_WORDS.sub("...", text)).split())


def instruction_lines(assets):
    """The lines the game copies from the instructions file into the log."""
    with open(os.path.join(assets, "instructions.txt"), "rb") as file:
        text = file.read().split(b"\0")[0].decode("latin-1")
    lines = re.split("\r\n|\r|\n", text)
    # A line end at the very end adds no empty line.
    return lines[:-1] if lines[-1] == "" else lines


class step_failed(AssertionError):
    pass


class game_by_ear:
    """The game on a virtual desktop with Orca listening: keys in, speech out."""

    def __init__(self, desktop, orca, process, instructions, first_word):
        self.first_word = first_word
        self.desktop = desktop
        self.orca = orca
        self.process = process
        self.instructions = instructions
        self.application = bus.application(process.pid)
        self.main = bus.wait_for_window(self.application, MAIN_WINDOW)
        self.log = bus.find(self.main, ROLE_TEXT, "Game log")
        self.steps = []  # (what the player did, the transcript mark before it)
        # The first line of the latest news, where the log's caret goes.
        self.news_start = 0

    # The truth: the log's lines, as the bus shows them.

    def log_lines(self):
        text = bus.text_of(self.log)
        return text.split("\n") if text else []

    def last_report(self):
        reports = turn_reports("\n".join(self.log_lines()) + "\n")
        if not reports:
            raise step_failed("no turn report in the log:\n" + "\n".join(self.log_lines()[-12:]))
        return reports[-1]

    # The player's side: keys, and what they heard since the step began.

    def step(self, what):
        """Starts a step of play; returns the transcript mark it begins at."""
        self.orca.wait_until_quiet()
        mark = self.orca.mark()
        self.steps.append((what, mark))
        print(f"-- {what}", flush=True)
        return mark

    def keys(self, *keys):
        """Presses keys (xdotool's names, a chord such as alt+v as one) one after another."""
        self.desktop.run(["xdotool", "key", "--delay", "60", *keys])

    def type(self, text):
        self.desktop.run(["xdotool", "type", "--delay", "60", text])

    def said_since(self, mark):
        """The utterances since `mark`, comparable with the game's text."""
        return [comparable(utterance) for utterance in self.orca.since(mark)]

    def hear(self, mark, what, condition, timeout=30.0):
        """Waits until what was said since `mark` meets condition(utterances), the utterances
        comparable with the game's text; returns them."""
        self.orca.wait_for_speech(mark, lambda said: condition([comparable(utterance) for utterance in said]),
                                  what, timeout)
        return self.said_since(mark)

    def hear_utterance(self, mark, text, what=None, timeout=30.0):
        """Waits for an utterance that is `text` (as spoken; Orca ends the name of what it
        presents with a full stop); returns its index since `mark`."""
        spoken = comparable(text).rstrip(".")

        def index(said):
            return next((at for at, utterance in enumerate(said) if utterance.rstrip(".") == spoken), None)
        return index(self.hear(mark, what or f'"{spoken}"', lambda said: index(said) is not None, timeout))

    def hear_start(self, mark, start, timeout=30.0):
        """Waits for an utterance that starts with `start`, such as a control's name before
        its role, whose words are the screen reader's own; returns its index since `mark`."""
        def index(said):
            return next((at for at, utterance in enumerate(said) if utterance.startswith(start)), None)
        return index(self.hear(mark, f'something starting "{start}"', lambda said: index(said) is not None,
                               timeout))

    def hear_focus(self, mark, start):
        """Waits to hear where the focus is: an utterance that starts with `start`, the name
        of the control with the focus. Now and then Orca 43 says nothing of a dialog that
        opens as a message box closes: it takes the dialog's box, which tells of its caret
        before the dialog is activated, for the focus, and then the dialog's activation for
        nothing new. A blind player who hears nothing asks Orca where they are (Where Am I,
        Enter on the keypad), and so does this; returns the utterance's index since `mark`."""
        self.orca.wait_until_quiet()
        heard = next((at for at, said in enumerate(self.said_since(mark)) if said.startswith(start)), None)
        if heard is not None:
            return heard
        print("   Orca fell silent; asking it where the focus is", flush=True)
        self.keys("KP_Enter")
        return self.hear_start(mark, start)

    def hear_button(self, mark, name, timeout=30.0):
        """Waits for the button of this name to be spoken as the focus comes to it, its role
        in Orca's words ("push button" in Orca 43, "button" in 48); returns the utterance's
        index since `mark`."""
        button = re.compile(re.escape(name) + r" (push )?button\.?")

        def index(said):
            return next((at for at, utterance in enumerate(said) if button.fullmatch(utterance)), None)
        return index(self.hear(mark, f'the button "{name}"', lambda said: index(said) is not None, timeout))

    def news_heard(self, lines, instructions=0):
        """What the announcement of these log lines sounds like: the lines that say
        something, the first `instructions` of them the instructions, which are only said
        to be in the log when they are too long to hear."""
        told = "\n".join(lines[:instructions])
        if len("\n".join(line for line in lines[:instructions] if line.strip())) > 1000:
            told = f"The instructions are in the log, {instructions} lines."
        return comparable(" ".join([told] + lines[instructions:]))

    def expect_news_once(self, mark, lines, instructions=0):
        """The announcement of the new lines is heard, and no line of them is heard in any
        other utterance (such as the log reading out what was inserted into it); returns
        the announcement's index since `mark`."""
        news = self.news_heard(lines, instructions)
        where = self.hear(mark, f"the news: {news!r}", lambda said: news in said).index(news)
        self.orca.wait_until_quiet()
        said = self.said_since(mark)
        if said.count(news) != 1:
            raise step_failed(f"the news was heard {said.count(news)} times: {news!r}")
        for spoken in (comparable(line) for line in lines[instructions:]):
            if not spoken:
                continue
            heard_in = [index for index, utterance in enumerate(said) if spoken in utterance]
            if heard_in != [where]:
                raise step_failed(f"the line {spoken!r} was heard in utterances {heard_in}, "
                                  f"not only in the news ({where})")
        return where

    def expect_news_before_window(self, mark, news, caption, what):
        """The news at index `news` since `mark` comes before what the window with this
        caption, opened just after it, says. Orca 43 handles events in the order they come:
        the news must be spoken first. Orca 48 handles a window's activation and the focus
        ahead of any other event waiting with them, so that what comes with a window is
        spoken after the window whatever the program does: there the news must have come to
        Orca before the window's activation."""
        window = self.hear_start(mark, caption)
        if not self.orca.handles_events_by_priority():
            if news > window:
                raise step_failed(f"{what} was heard after the window {caption!r}")
            return
        queued = [(event, role, name) for _, event, role, name in self.orca.queued_since(mark)]
        news_event = next((at for at, (event, role, _) in enumerate(queued)
                           if event == "object:announcement" or role == "notification"), None)
        activation = next((at for at, (event, _, name) in enumerate(queued)
                           if event == "window:activate" and name == caption), None)
        if news_event is None or activation is None or news_event > activation:
            order = "\n".join(f"  {event} for [{role}: {name!r}]" for event, role, name in queued)
            raise step_failed(f"{what} did not come to Orca before the window {caption!r} was "
                              f"activated; Orca queued:\n{order}")

    def wait_for_window(self, caption):
        return bus.wait_for_window(self.application, caption)

    def wait_for_window_gone(self, caption):
        bus.wait_for_window_gone(self.application, caption)

    def print_transcript(self):
        said = self.orca.spoken()
        bounds = [mark for _, mark in self.steps] + [len(said)]
        print("What Orca said, step by step:", file=sys.stderr)
        for (what, mark), end in zip(self.steps, bounds[1:]):
            print(f"-- {what}", file=sys.stderr)
            for index in range(mark, end):
                print(f"  {index:3}: {said[index]}", file=sys.stderr)


def start_up(game):
    mark = game.first_word
    game.steps.append(("the game starts", mark))
    print("-- the game starts", flush=True)
    game.last_report()
    lines = game.log_lines()
    # The instructions came into the log first, by themselves; the log's caret is at the
    # lines that followed them.
    game.news_start = len(game.instructions)
    game.expect_news_once(mark, lines, len(game.instructions))
    game.hear_utterance(mark, MAIN_WINDOW)


def read_the_map(game):
    mark = game.step("Alt+M: the map, read room by room")
    game.keys("alt+m")
    game.wait_for_window("Map to the Caverns.")
    game.hear_utterance(mark, "Room 1: passages to 2, 5 and 8.")
    for key, room in (("Down", "Room 2: passages to 1, 3 and 10."),
                      ("Down", "Room 3: passages to 2, 4 and 12."),
                      ("Up", "Room 2: passages to 1, 3 and 10.")):
        mark = game.step(f"{key} in the map")
        game.keys(key)
        game.hear_utterance(mark, room)
    mark = game.step("Alt+F4: the map closed through its frame")
    lines_before = len(game.log_lines())
    game.keys("alt+F4")
    game.wait_for_window_gone("Map to the Caverns.")
    # Back in the main window, on the button that opened the map.
    game.hear_button(mark, "Map")
    if len(game.log_lines()) != lines_before:
        raise step_failed("the map wrote into the log")


def mistype_a_room(game):
    room, _, _ = game.last_report()
    mark = game.step("Alt+V, then room 0, which is no exit")
    game.keys("alt+v")
    game.wait_for_window("Move ???")
    game.hear_utterance(mark, f"You are currently in room #{room}")
    game.type("0")
    game.keys("alt+o")
    game.hear(mark, "the message about the illegal room",
              lambda said: any("Illegal room #. Try again." in utterance for utterance in said))
    mark = game.step("Return: the message dismissed, asked again")
    game.keys("Return")
    game.wait_for_window("Move ???")
    game.hear_focus(mark, "Enter the room # to move to ?")


def move(game):
    """Moves through the first exit of the last report; returns whether the game ended."""
    room, _, exits = game.last_report()
    lines_before = len(game.log_lines())
    mark = game.step(f"from room {room}, typing room {exits[0]}, then Alt+O")
    game.type(str(exits[0]))
    game.keys("alt+o")
    return after_command(game, mark, lines_before)


def after_command(game, mark, lines_before):
    """Hears the command's news, and how the game ended if it did; returns whether it did."""
    def done():
        if bus.window(game.application, "Game Over") is not None:
            return "ended"
        reports = turn_reports("\n".join(game.log_lines()[lines_before:]) + "\n")
        return "report" if reports else None
    outcome = bus.wait_until(done, "a new turn report or the end of the game")
    game.news_start = lines_before
    new_lines = game.log_lines()[lines_before:]
    news = game.expect_news_once(mark, new_lines)
    if outcome == "report":
        return False
    game.expect_news_before_window(mark, news, "Game Over", "how the game ended")
    return True


def replay(game):
    lines_before = len(game.log_lines())
    mark = game.step("Game Over: Tab to OK, Space: replay the same game")
    game.keys("Tab")
    game.hear_start(mark, "OK")
    game.keys("space")
    game.wait_for_window_gone("Game Over")
    bus.wait_until(lambda: turn_reports("\n".join(game.log_lines()[lines_before:]) + "\n"),
                   "the replayed game's report")
    game.news_start = lines_before
    game.expect_news_once(mark, game.log_lines()[lines_before:])


def into_the_log(game):
    lines = game.log_lines()
    news = game.news_start
    mark = game.step("Tab to the log, which starts at the news")
    # From the Map button, the log is the sixth stop.
    game.keys("Tab", "Tab", "Tab", "Tab", "Tab")
    game.hear_start(mark, "Game log")
    if lines[news].strip():
        game.hear_utterance(mark, lines[news])
    mark = game.step("Down in the log")
    game.keys("Down")
    game.hear_utterance(mark, lines[news + 1] if lines[news + 1].strip() else "blank")


def instructions_from_the_log(game):
    """Asks for the instructions from inside the log: they are heard once, and the caret
    stays where the player put it, on the empty line that starts the news they read."""
    mark = game.step("Up in the log")
    game.keys("Up")
    game.hear_utterance(mark, "blank")
    caret = game.log.queryText().caretOffset
    lines_before = len(game.log_lines())
    mark = game.step("Alt+I from inside the log")
    game.keys("alt+i")
    bus.wait_until(lambda: len(turn_reports("\n".join(game.log_lines()[lines_before:]) + "\n")) == 1,
                   "the instructions and a new report")
    game.expect_news_once(mark, game.log_lines()[lines_before:], len(game.instructions))
    if game.log.queryText().caretOffset != caret:
        raise step_failed(f"the caret of the log, which has the focus, went from {caret} "
                          f"to {game.log.queryText().caretOffset}")


def back_to_the_buttons(game):
    mark = game.step("Shift+Tab, back to the buttons")
    game.keys("shift+Tab")
    game.hear_start(mark, "Quit")


def shoot_yourself(game):
    """Shoots through the first exit and back into the player's own room: the arrow either
    kills the gronax on the way or comes back into the player. Either way the game ends."""
    room, _, exits = game.last_report()
    lines_before = len(game.log_lines())
    mark = game.step("Alt+S: the Shoot dialog")
    game.keys("alt+s")
    game.wait_for_window("Arrow's Path ???")
    rules = game.log_lines()[lines_before:]
    news = game.expect_news_once(mark, rules)
    game.hear_start(mark, "First room of the arrow's path")
    game.expect_news_before_window(mark, news, "Arrow's Path ???", "the Shoot rules")
    if any(said.startswith("Enter the rooms for the arrow's path:") for said in game.orca.since(mark)):
        raise step_failed("the first box was named by the question")

    lines_before = len(game.log_lines())
    mark = game.step(f"in room {room}, shooting through {exits[0]} and back into {room}, Alt+O")
    game.keys("BackSpace")
    game.type(str(exits[0]))
    game.keys("Tab")
    game.type(str(room))
    game.keys("alt+o")
    if not after_command(game, mark, lines_before):
        raise step_failed("the shot through the player's own room did not end the game")


def quit_to_exit(game):
    mark = game.step("Alt+Q, Tab to OK, Space: exit")
    game.keys("alt+q")
    game.wait_for_window("Select Quit option")
    game.hear_start(mark, "Exit the Program")
    game.keys("Tab", "space")
    status = game.process.wait(timeout=30)
    if status != 0:
        raise step_failed(f"the game ended with status {status}")


def play(game):
    start_up(game)
    read_the_map(game)
    into_the_log(game)
    instructions_from_the_log(game)
    # A move from inside the log: the news is heard once, though the log, which has the
    # focus, also tells of the lines inserted into it.
    mistype_a_room(game)
    if move(game):
        replay(game)
    back_to_the_buttons(game)
    shoot_yourself(game)
    replay(game)
    quit_to_exit(game)


def main():
    program, assets = sys.argv[1], sys.argv[2]
    instructions = instruction_lines(assets)
    with tempfile.TemporaryDirectory(prefix="gronax-by-ear-") as folder, \
            virtual_desktop(window_manager=True) as desktop, orca_session(desktop) as orca:
        for name in ("gronax.dat", "instructions.txt"):
            shutil.copy(os.path.join(assets, name), folder)
        orca.wait_until_quiet()
        first_word = orca.mark()
        process = desktop.start([program], cwd=folder, stdin=subprocess.DEVNULL,
                                env={**orca.env, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                                     "QT_ACCESSIBILITY": "1"})
        game = None
        try:
            game = game_by_ear(desktop, orca, process, instructions, first_word)
            play(game)
            game.print_transcript()
        except BaseException:
            if game is not None:
                game.print_transcript()
            else:
                print(transcript(orca.spoken()), file=sys.stderr)
            raise


if __name__ == "__main__":
    main()
