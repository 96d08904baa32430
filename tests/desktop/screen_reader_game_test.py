"""A whole game of Hunt the Gronax played through the accessibility bus alone, as a screen
reader's user plays it: the turn report read from the log's text, buttons pressed through
their actions, rooms typed through the edit boxes' text interfaces, and every window the
game opens checked for controls without a name.

  own_session.py /usr/bin/python3 screen_reader_game_test.py <gronax program> <assets folder>

It starts its own virtual X desktop; the accessibility bus comes up on the session bus of
own_session.py when first asked for. Every wait has a time limit; the first thing that
goes wrong ends the run with a message saying what, and the windows' objects as the bus
showed them."""

import os
import shutil
import subprocess
import sys
import tempfile

import accessibility_bus as bus
from pyatspi import ROLE_IMAGE, ROLE_LABEL, ROLE_PANEL, ROLE_PUSH_BUTTON, ROLE_RADIO_BUTTON, ROLE_TEXT
from turn_reports import turn_reports
from virtual_desktop import virtual_desktop

MAIN_WINDOW = "Hunt the Gronax"


class game_on_the_bus:
    """The game's process and its windows as the accessibility bus shows them."""

    def __init__(self, desktop, process):
        self.desktop = desktop
        self.process = process
        self.application = bus.application(process.pid)
        self.main = bus.wait_for_window(self.application, MAIN_WINDOW)
        self.log = bus.find(self.main, ROLE_TEXT, "Game log")

    def button(self, caption):
        return bus.find(self.main, ROLE_PUSH_BUTTON, caption)

    def log_text(self):
        return bus.text_of(self.log)

    def reports(self):
        """Every turn report in the log so far: (room, arrows, exits)."""
        return turn_reports(self.log_text())

    def open_window(self, caption, button):
        """Presses the main window's button and returns the window it opens."""
        bus.do_action(self.button(button), "Press")
        return bus.wait_for_window(self.application, caption)

    def finish_command(self, reports_before):
        """Waits until the command has printed a new turn report, or has ended the game;
        returns the end-of-game window in that case, else None."""
        def finished():
            game_over = bus.window(self.application, "Game Over")
            if game_over is not None:
                return game_over
            return "report" if len(self.reports()) > reports_before else None
        outcome = bus.wait_until(finished, "a new turn report or the end of the game")
        return None if outcome == "report" else outcome


def say(what):
    """A line of what the player heard and did, shown when the test fails."""
    print(what, flush=True)


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def expect_every_control_named(window):
    """No object the player can come across in the window is without a name."""
    nameless = [f"[{bus.role(accessible)}]" for accessible in bus.descendants(window)
                if bus.showing(accessible) and not accessible.name]
    expect(not nameless, f'nameless in "{window.name}": {nameless}\n' + bus.tree(window))


def expect_controls(window, expected):
    """Each (role, name, description) is a showing control of the window."""
    for role, name, description in expected:
        found = bus.find(window, role, name)
        if description is not None:
            expect(found.description == description,
                   f'{bus.role_name(role)} "{name}" is described as {found.description!r}, '
                   f'not {description!r}')


def check_main_window(game):
    expect_controls(game.main, [(ROLE_PUSH_BUTTON, caption, None)
                                for caption in ("Map", "Instructions", "Move", "Shoot", "Quit")])
    expect_every_control_named(game.main)
    expect(game.log.getRole() == ROLE_TEXT, "the log is no text view")
    # The player reviews the log from its end, a line at a time, as a screen reader does,
    # and hears where the caret went.
    lines = game.log_text().split("\n")
    end = len(game.log_text())
    with bus.caret_moves() as moves:
        expect(bus.move_caret(game.log, end) == end, "the log's caret did not move to its end")
        bus.wait_until(lambda: ("Game log", end) in moves.seen, f"a caret-moved event of the log to {end}")
    expect(bus.line_at(game.log, end) == lines[-1],
           f"the log's last line reads {bus.line_at(game.log, end)!r}, not {lines[-1]!r}")
    before_last = end - len(lines[-1]) - 1
    expect(bus.line_at(game.log, before_last) == lines[-2] + "\n",
           f"the log's line before the last reads {bus.line_at(game.log, before_last)!r}")


def look_at_the_map(game, map_in_words):
    """Opens the map, hears the picture's name and its rooms in words, and closes it
    through its frame (the map has no buttons)."""
    caption = "Map to the Caverns."
    say("Opening the map")
    window = game.open_window(caption, "Map")
    picture = bus.find(window, ROLE_IMAGE, "Map of the caverns")
    expect(picture.description == map_in_words,
           f"the map is described as {picture.description!r},\nnot as {map_in_words!r}")
    expect_every_control_named(window)
    game.desktop.close_through_window_manager(game.desktop.wait_for_window(caption, game.process.pid))
    bus.wait_for_window_gone(game.application, caption)


def move(game, insertions):
    """Moves through the first exit the last report names; returns the end-of-game window
    if the move ended the game."""
    room, _, exits = game.reports()[-1]
    reports_before = len(game.reports())
    dialog = game.open_window("Move ???", "Move")
    expect_controls(dialog, [(ROLE_LABEL, f"You are currently in room #{room}", None),
                             (ROLE_PUSH_BUTTON, "OK", None), (ROLE_PUSH_BUTTON, "Cancel", None)])
    box = bus.find(dialog, ROLE_TEXT, "Enter the room # to move to ?")
    expect(box.description == f"You are currently in room #{room}",
           f"the room box is described as {box.description!r}")
    expect_every_control_named(dialog)
    say(f"In room {room}; moving to room {exits[0]}")
    bus.set_text(box, str(exits[0]))
    expect(bus.text_of(box) == str(exits[0]), f"the room box holds {bus.text_of(box)!r}")
    heard_before = len(insertions.seen)
    bus.do_action(bus.find(dialog, ROLE_PUSH_BUTTON, "OK"), "Press")
    game_over = game.finish_command(reports_before)

    def inserted_into_log(line):
        return any(name == "Game log" and line in text for name, text in insertions.seen[heard_before:])
    if game_over is None:
        new_room = game.reports()[-1][0]
        say(f"Now in room {new_room}")
        carried_off = "A superbat got you" in game.log_text()
        expect(new_room == exits[0] or carried_off,
               f"moved to room {exits[0]} but the new report says room {new_room}")
        expected_line = f"You are in room #{new_room} and have"
    else:
        say("The move ended the game")
        # How the player died, the last line before the end-of-game dialog.
        expected_line = [line for line in game.log_text().splitlines() if line.strip()][-1]
    bus.wait_until(lambda: inserted_into_log(expected_line),
                   f'a text-inserted event of the log for the line with "{expected_line}"')
    return game_over


def quit_and_carry_on(game):
    """Quit, hear the four options, choose to carry on after all."""
    dialog = game.open_window("Select Quit option", "Quit")
    expect_controls(dialog, [(ROLE_RADIO_BUTTON, option, None) for option in
                             ("Replay Same Game", "Play New Game", "Exit the Program",
                              "Cancel ( I didn't really mean Quit )")] +
                    [(ROLE_PUSH_BUTTON, "OK", None)])
    bus.find(dialog, ROLE_PANEL, "Yes said \"Quit\" -- what's it to be")
    expect_every_control_named(dialog)
    choose(dialog, "Cancel ( I didn't really mean Quit )")
    bus.wait_for_window_gone(game.application, "Select Quit option")


def choose(dialog, option):
    """Selects the end-of-game option and presses OK."""
    say(f'In "{dialog.name}", choosing "{option}"')
    radio = bus.find(dialog, ROLE_RADIO_BUTTON, option)
    bus.do_action(radio, "Toggle")
    bus.wait_until(lambda: radio.getState().contains(bus.pyatspi.STATE_CHECKED), f'"{option}" selected')
    bus.do_action(bus.find(dialog, ROLE_PUSH_BUTTON, "OK"), "Press")


def shoot_into_no_room(game, first_shot):
    """Shoots an arrow with a path of no rooms at all (each box 0): it flies nowhere, but
    wakes the gronax, and the fifth such shot leaves the player without arrows. Returns the
    end-of-game window if the shot ended the game."""
    reports_before = len(game.reports())
    room = game.reports()[-1][0]
    dialog = game.open_window("Arrow's Path ???", "Shoot")
    boxes = [bus.find(dialog, ROLE_TEXT, f"{which} room of the arrow's path")
             for which in ("First", "Second", "Third")]
    if first_shot:
        expect_controls(dialog, [(ROLE_LABEL, "Enter the rooms for the arrow's path:", None),
                                 (ROLE_PUSH_BUTTON, "OK", None), (ROLE_PUSH_BUTTON, "Cancel", None)])
        for box in boxes:
            expect(box.description == f"You are currently in room #{room}",
                   f'"{box.name}" is described as {box.description!r}')
        expect_every_control_named(dialog)
    say(f"In room {room}; shooting into no room")
    for box in boxes:
        bus.set_text(box, "0")
    bus.do_action(bus.find(dialog, ROLE_PUSH_BUTTON, "OK"), "Press")
    return game.finish_command(reports_before)


def check_game_over(dialog):
    expect_controls(dialog, [(ROLE_RADIO_BUTTON, option, None) for option in
                             ("Replay Same Game", "Play New Game", "Exit the Program")] +
                    [(ROLE_PUSH_BUTTON, "OK", None)])
    bus.find(dialog, ROLE_PANEL, "The game's over - what's it to be")
    expect_every_control_named(dialog)


def play(game, map_in_words):
    check_main_window(game)
    expect(game.reports(), "no turn report in the log:\n" + game.log_text())
    say("Heard the first turn report: room {}, {} arrows, exits {}".format(*game.reports()[-1]))

    with bus.text_insertions() as insertions:
        look_at_the_map(game, map_in_words)

        game_over = move(game, insertions)
        if game_over is not None:
            # Walked into a pit or the gronax: hear the dialog, play the same cave again.
            check_game_over(game_over)
            reports_before = len(game.reports())
            choose(game_over, "Replay Same Game")
            bus.wait_for_window_gone(game.application, "Game Over")
            bus.wait_until(lambda: len(game.reports()) > reports_before, "the replayed game's first report")

        quit_and_carry_on(game)

        for shot in range(5):
            game_over = shoot_into_no_room(game, first_shot=shot == 0)
            if game_over is not None:
                break
        expect(game_over is not None, "five arrows spent and the game goes on:\n" + game.log_text())
        check_game_over(game_over)
        choose(game_over, "Exit the Program")

    status = game.process.wait(timeout=30)
    expect(status == 0, f"the game ended with status {status}")
    say("The game has ended")


def main():
    program, assets = sys.argv[1], sys.argv[2]
    with open(os.path.join(assets, "cave_map.txt"), encoding="utf-8") as text:
        map_in_words = text.read().strip()
    with tempfile.TemporaryDirectory(prefix="gronax-screen-reader-") as folder, \
            virtual_desktop(window_manager=True) as desktop:
        for name in ("gronax.dat", "instructions.txt"):
            shutil.copy(os.path.join(assets, name), folder)
        process = desktop.start([program], cwd=folder, stdin=subprocess.DEVNULL,
                                env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        game = None
        try:
            game = game_on_the_bus(desktop, process)
            play(game, map_in_words)
        except Exception:
            if game is not None and process.poll() is None:
                print("The game's windows on the accessibility bus:", file=sys.stderr)
                for window in bus.children(game.application):
                    print(f"[{bus.role(window)}] {window.name!r}\n{bus.tree(window)}", file=sys.stderr)
            raise


if __name__ == "__main__":
    main()
