"""Plays the real program on an X server of its own under openbox, through the X server
alone: keys typed as on a keyboard, the log read back through the clipboard, and the
windows' frames and focus as the window manager and the X server see them.

Needs GRONAX_PROGRAM (the built program) and GRONAX_ASSETS (the folder with the cave and
the instructions that accompany it) in the environment."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from font_metrics import text_width  # noqa: E402
from keyboard_moves import move_after_a_mistyped_room, shoot_through_the_next_room_and_back  # noqa: E402
from png_pixels import rgba_pixels  # noqa: E402
from turn_reports import last_turn_report  # noqa: E402
from virtual_desktop import virtual_desktop, wait_while_running  # noqa: E402

PROGRAM = os.environ.get("GRONAX_PROGRAM")
ASSETS = os.environ.get("GRONAX_ASSETS")

TITLE = "Hunt the Gronax"
DIALOG = "_NET_WM_WINDOW_TYPE_DIALOG"

# The application icon the windows carry for the window manager's frames and task
# switchers, at the sizes built into the program.
ICON_SIZES = [16, 32, 48]
ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                     "data", "icons", "hicolor")
APPLICATION_ID = "org.huntthegronax.HuntTheGronax"


def committed_icon(size):
    """The committed icon of that size: (width, height, pixels), each pixel (r, g, b, a)."""
    return rgba_pixels(os.path.join(ICONS, f"{size}x{size}", "apps", f"{APPLICATION_ID}.png"))


def window_icons(desktop, window):
    """The icons on the window for the window manager (_NET_WM_ICON), by (width, height),
    each a list of its pixels, row by row, as (r, g, b, a); none if it has none."""
    # As numbers, and whole: xprop draws icons as text, and cuts long properties short.
    line = desktop.run(["xprop", "-len", "100000000", "-id", str(window),
                        "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"], check=False)
    if "=" not in line:
        return {}
    values = [int(value) for value in line.split("=", 1)[1].split(",")]
    icons = {}
    while len(values) >= 2:
        width, height = values[0], values[1]
        pixels = values[2:2 + width * height]
        icons[(width, height)] = [((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24)
                                  for argb in pixels]
        values = values[2 + width * height:]
    return icons


def nearly_equal(pixel, other):
    """Whether two pixels (r, g, b, a) look the same: the same alpha, and colours within one
    step of each other once alpha is multiplied in, as the toolkit keeps them (so colours
    that hardly show, under a low alpha, may differ more)."""
    def premultiplied(pixel):
        return [channel * pixel[3] / 255 for channel in pixel[:3]]
    return pixel[3] == other[3] and all(
        abs(a - b) <= 1 for a, b in zip(premultiplied(pixel), premultiplied(other)))


def width_for_caption(caption):
    """How wide a message box must be, frame included, for a title bar to show `caption`
    whole: its width in a bold 9-point sans-serif font (12 pixels at 96 dpi), to the
    nearest pixel, and 120 pixels for the frame's icon and three buttons."""
    return round(text_width(caption, "sans-serif:bold", 12)) + 120


class game_on_desktop:
    """The program running in a working folder on a virtual desktop under openbox, and the
    player's ways with its windows."""

    def __init__(self, test, desktop, folder):
        self.test = test
        self.desktop = desktop
        self.process = desktop.start([PROGRAM], cwd=folder, stdin=subprocess.DEVNULL)
        self.main = None

    def wait(self, condition, what):
        """Waits for `condition`, failing at once should the program end on the way."""
        return wait_while_running(self.process, condition, what, desktop=self.desktop)

    def windows(self, title, visible_only=True):
        return self.desktop.windows_named(title, self.process.pid, visible_only)

    def main_windows(self):
        return [window for window in self.windows(TITLE)
                if self.desktop.window_type(window) != DIALOG]

    def wait_for_main_window(self):
        """The main window, once it is on the screen."""
        self.main = self.wait(lambda: next(iter(self.main_windows()), None), "the main window")
        return self.main

    def open_dialog(self, keys, title):
        """Presses `keys` in the main window and returns the dialog titled `title` that
        they open, once it has the focus."""
        self.desktop.wait_for_focus(self.main)
        self.desktop.key(keys)
        return self.dialog(title)

    def dialog(self, title):
        """The dialog titled `title` that has just come up; it must take the focus."""
        window = self.wait(lambda: next(iter(self.windows(title)), None), f'the "{title}" window')
        self.desktop.wait_for_focus(window)
        return window

    def message_box(self, text):
        """The message box showing `text` that has just come up: it must take the focus and
        be wide enough to show its whole caption."""
        box = self.wait(lambda: next((window for window in self.windows(TITLE)
                                      if self.desktop.window_type(window) == DIALOG), None),
                        f'the message box "{text}"')
        self.desktop.wait_for_focus(box)
        needed = width_for_caption(TITLE)
        width = self.wait(lambda: self.desktop.outer_width(box), "the message box's frame")
        self.test.assertGreaterEqual(
            width, needed, f'the message box "{text}" is {width} px wide with its frame, too '
            f'narrow for its caption "{TITLE}" in the title bar ({needed} px)')
        return box

    def dismiss_message_box(self, text):
        """Dismisses the message box showing `text`, that has just come up, with Enter."""
        box = self.message_box(text)
        self.desktop.key("Return")
        self.wait_until_gone(box)

    def wait_for_application_icon(self, window):
        """Fails unless the window comes to carry the committed icon at every size built into
        the program: present at each, and pixel for pixel the committed one at 32 pixels.
        Openbox gives a window without an icon of its own a 48-pixel icon of its own."""
        icons = self.wait(lambda: (found := window_icons(self.desktop, window)) and
                          all((size, size) in found for size in ICON_SIZES) and found,
                          f"the application icon on window {window}")
        width, height, pixels = committed_icon(32)
        differing = [(index % width, index // width, shown, committed)
                     for index, (shown, committed) in enumerate(zip(icons[(width, height)], pixels))
                     if not nearly_equal(shown, committed)]
        self.test.assertEqual(differing[:3], [], f"pixels (x, y, on the window, committed) of "
                              f"the 32-pixel icon on window {window} differ from the committed "
                              f"icon's, {len(differing)} in all")

    def wait_until_gone(self, window):
        self.wait(lambda: not self.desktop.is_viewable(window), f"window {window} to close")

    def read_log(self):
        """The log's lines, copied from the log pane."""
        self.desktop.wait_for_focus(self.main)
        return self.desktop.copy_text(self.main, 300, 150).splitlines()

    def finish_command(self, log_before):
        """Waits until the command just started has ended, playing on (Replay Same Game)
        whenever the game ends on the way, and returns the lines it added to the log."""
        while True:
            # The program copied the log last, so it owns the clipboard.
            self.desktop.sync_with_clipboard_owner()
            # Either the command has returned, or it waits in a dialog it has created.
            if not self.windows("Game Over", visible_only=False):
                break
            self.dialog("Game Over")
            # Replay Same Game is chosen and focused; Tab leads to OK.
            self.desktop.key("Tab", "space")
        log = self.read_log()
        self.test.assertEqual(log[:len(log_before)], log_before, "the log only grows")
        return log[len(log_before):]

    def wait_for_exit(self):
        try:
            return self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end") from None


class play_under_window_manager(unittest.TestCase):

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="gronax-play-")
        self.addCleanup(shutil.rmtree, self.folder)
        self.desktop = virtual_desktop(window_manager=True).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def start_game(self, *files):
        for name in files:
            shutil.copy(os.path.join(ASSETS, name), self.folder)
        return game_on_desktop(self, self.desktop, self.folder)

    def test_a_game_played_from_the_keyboard(self):
        game = self.start_game("gronax.dat", "instructions.txt")
        game.desktop.wait_for_focus(game.wait_for_main_window())
        log = game.read_log()
        self.assertIn("Let the Hunt begin...", log)
        log, after_move = move_after_a_mistyped_room(self, game, log)

        # A shot through the room next door and back into the player's own, which ends the
        # game either way: the end-of-game dialog comes up, and Replay Same Game answers it.
        through = shoot_through_the_next_room_and_back(game, after_move)
        added = game.finish_command(log)
        log += added
        self.assertEqual(added[:6], ["Your arrow can travel through a maximum of 3 rooms.",
                                     "Enter the rooms you want it to travel through (0 stops it)",
                                     "Take aim...", "", "You fire the arrow...",
                                     f"The arrow enters room #{through}"])
        if added[6] != "What a shot! You got the gronax!":
            self.assertEqual(added[6:9], [f"The arrow enters room #{after_move.room}",
                                          "You imbecile, you just shot yourself!",
                                          "You are dead!"])
        self.assertIn("*** Replaying same game ***", added)
        self.assertEqual(last_turn_report(log).arrows, 5, "a replay starts with five arrows")

        # The map: Escape leaves it open, the window manager closes it.
        cave_map = game.open_dialog("alt+m", "Map to the Caverns.")
        self.desktop.key("Escape")
        self.desktop.sync_with_clipboard_owner()
        self.assertTrue(self.desktop.is_viewable(cave_map), "Escape closed the map")
        self.desktop.close_through_window_manager(cave_map)
        game.wait_until_gone(cave_map)
        self.assertEqual(game.read_log(), log, "the map changes nothing in the log")

        # Quit, then Exit the Program, which the Quit dialog has chosen already.
        game.open_dialog("alt+q", "Select Quit option")
        self.desktop.key("Tab", "space")
        self.assertEqual(game.wait_for_exit(), 0)

    def test_main_window_carries_the_application_icon_for_frame_and_task_switcher(self):
        game = self.start_game("gronax.dat", "instructions.txt")
        game.wait_for_application_icon(game.wait_for_main_window())

    def test_missing_files_reported_in_boxes_wide_enough_for_their_caption(self):
        game = self.start_game()
        # The instructions are missing: the game's message, before the main window.
        box = game.message_box("So I can't show you the instruction!!!")
        self.assertEqual(game.main_windows(), [], "the message comes before the main window")
        # Already with the application's icon in its frame, as every window of the game.
        game.wait_for_application_icon(box)
        self.desktop.key("Return")
        game.wait_until_gone(box)
        # The cave is missing: the error report, over the main window.
        box = game.message_box("File not found.")
        main = game.wait_for_main_window()
        self.desktop.key("Return")
        game.wait_until_gone(box)
        self.desktop.wait_for_focus(main)
        # Closing the main window through its frame ends the program.
        self.desktop.close_through_window_manager(main)
        self.assertEqual(game.wait_for_exit(), 0)


if __name__ == "__main__":
    if not (PROGRAM and ASSETS):
        sys.exit("GRONAX_PROGRAM and GRONAX_ASSETS must name the program and its assets folder")
    unittest.main(verbosity=2)
