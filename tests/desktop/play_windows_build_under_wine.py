"""Installs the Windows build with its installer under Wine, plays a game through its real
window by keys on an X server of its own under openbox, and uninstalls it: what a Windows
player does with it, short of a Windows machine.

    play_windows_build_under_wine.py SETUP_EXE ZIPPED_FOLDER

Needs WINEPREFIX, a Wine prefix of the caller's own (tools/test_on_windows.sh makes one)."""

import os
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from keyboard_moves import move_after_a_mistyped_room, shoot_through_the_next_room_and_back  # noqa: E402
from virtual_desktop import virtual_desktop, wait_until, wait_while_running  # noqa: E402

SETUP = ZIPPED = None
TITLE = "Hunt the Gronax"
FOLDER = r"C:\Program Files\Hunt the Gronax"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\org.huntthegronax.HuntTheGronax"
SHORTCUT = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Hunt the Gronax.lnk"
# Wine's own dialogs about Mono and Gecko would stop a silent run; its menu builder would
# write shortcuts into the caller's desktop.
WINE_ENV = {"WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d", "WINEDEBUG": "-all"}


def unix_path(windows_path):
    """Where a path on Wine's drive C is in the Wine prefix."""
    assert windows_path.startswith("C:\\")
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", *windows_path[3:].split("\\"))


class game_under_wine:
    """The installed game, started in its folder, and the player's ways
    with its windows, which are told apart by their X window ids."""

    def __init__(self, test, desktop):
        self.test = test
        self.desktop = desktop
        # As its shortcut starts it (whose working folder the installer's test checks): in
        # the game's folder. Wine runs it in the folder it is started in.
        self.process = desktop.start(["wine", unix_path(FOLDER + r"\gronax.exe")],
                                     cwd=unix_path(FOLDER), env=WINE_ENV, stdin=subprocess.DEVNULL)
        self.main = None
        self.seen = set()

    def wait(self, condition, what):
        # Wine takes a few seconds more than Linux to bring a program up.
        return wait_while_running(self.process, condition, what, timeout=60,
                                  desktop=self.desktop)

    def dialog(self, title):
        """A window titled `title` that was not there before, once it has the focus."""
        def appeared():
            return next((window for window in self.desktop.windows_named(title)
                         if window not in self.seen), None)
        window = self.wait(appeared, f'a new "{title}" window')
        self.seen.add(window)
        self.desktop.wait_for_focus(window, timeout=60)
        return window

    def wait_until_gone(self, window):
        self.wait(lambda: not self.desktop.is_viewable(window), f"window {window} to close")

    def read_log(self, timeout=30.0):
        """The log's lines, selected and copied with the keyboard from the log pane, which
        has the focus once clicked."""
        self.desktop.wait_for_focus(self.main)
        self.desktop.run(["xdotool", "mousemove", "--window", str(self.main), "300", "150",
                          "click", "1"])
        return self.desktop.copied_by(lambda: self.desktop.key("ctrl+a", "ctrl+c"),
                                      timeout).splitlines()

    def dismiss_message_box(self, text):
        """Dismisses the message box showing `text`, that has just come up, with Enter,
        once its text has been read (Ctrl+C copies a Windows message box whole)."""
        box = self.dialog(TITLE)
        shown = self.desktop.copied_by(lambda: self.desktop.key("ctrl+c"))
        self.test.assertIn(text, shown.splitlines())
        self.desktop.key("Return")
        self.wait_until_gone(box)

    def open_dialog(self, keys, title):
        self.desktop.wait_for_focus(self.main)
        self.desktop.key(keys)
        return self.dialog(title)

    def finish_command(self, log_before):
        """The lines the command just started added to the log, replaying the same cave if
        the game ends on the way. Wine's clipboard gives no way to wait until the game has
        handled what came before, so the command has ended once the log holds the turn
        report it ends with, read while no end-of-game dialog has come up."""
        def ended():
            if any(window not in self.seen for window in self.desktop.windows_named("Game Over")):
                return "game over"
            if self.desktop.focused_window() != (self.main, self.main):
                return None
            try:
                log = self.read_log(timeout=5)
            except TimeoutError:  # the end-of-game dialog took the keys meanwhile
                return None
            added = log[len(log_before):]
            return added if any(line.startswith("The connecting rooms are:") for line in added) else None

        while (outcome := self.wait(ended, "the command to end")) == "game over":
            self.dialog("Game Over")
            self.desktop.key("Tab", "space")
        self.test.assertEqual(self.read_log()[:len(log_before)], log_before, "the log only grows")
        return outcome


class windows_build_under_wine(unittest.TestCase):

    def wine(self, *args):
        return subprocess.run(["wine", *args], env={**os.environ, **WINE_ENV}, capture_output=True,
                              text=True, timeout=300, stdin=subprocess.DEVNULL)

    def registered(self, value):
        query = self.wine("reg", "query", UNINSTALL_KEY, "/v", value, "/reg:64")
        return query.stdout if query.returncode == 0 else None

    def test_install_play_and_uninstall(self):
        installed_files = self.install()
        with virtual_desktop(window_manager=True) as desktop:
            self.play(game_under_wine(self, desktop))
        self.uninstall(installed_files)

    def install(self):
        self.assertEqual(self.wine(SETUP, "/S").returncode, 0, "the silent install failed")
        with zipfile.ZipFile(ZIPPED) as archive:
            packed = sorted(os.path.relpath(name, archive.namelist()[0].split("/")[0])
                            for name in archive.namelist() if not name.endswith("/"))
        folder = unix_path(FOLDER)
        installed = sorted(os.path.relpath(os.path.join(root, name), folder)
                           for root, _, names in os.walk(folder) for name in names)
        self.assertEqual(installed, sorted(packed + ["uninstall.exe"]),
                         "the installer installs what the zipped folder holds, and its uninstaller")
        self.assertIn("Hunt the Gronax", self.registered("DisplayName") or "",
                      "not in the list of installed programs")
        self.assertIn(f'"{FOLDER}\\uninstall.exe" /S', self.registered("QuietUninstallString") or "")
        with open(unix_path(SHORTCUT), "rb") as shortcut:
            link = shortcut.read()
        # The shortcut's working folder, written as UTF-16 in the link.
        self.assertIn(FOLDER.encode("utf-16-le"), link, "the shortcut starts the game elsewhere")
        return installed

    def play(self, game):
        game.main = game.dialog(TITLE)
        log = game.read_log()
        self.assertIn("Let the Hunt begin...", log)
        log, after_move = move_after_a_mistyped_room(self, game, log)

        # A shot through the room next door and back into the player's own ends the game
        # either way; at the end-of-game choice, Exit the Program.
        shoot_through_the_next_room_and_back(game, after_move)
        game.dialog("Game Over")
        # Replay Same Game is chosen; two steps down is Exit the Program, then OK.
        game.desktop.key("Down", "Down", "Tab", "space")
        try:
            status = game.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            raise AssertionError("the game did not end on Exit the Program") from None
        self.assertEqual(status, 0)

    def uninstall(self, installed_files):
        uninstaller = unix_path(FOLDER + r"\uninstall.exe")
        self.assertEqual(self.wine(uninstaller, "/S").returncode, 0)
        # The uninstaller copies itself away and returns at once; its copy removes the files.
        wait_until(lambda: not os.path.exists(unix_path(FOLDER)), "the game's folder to go",
                   timeout=60)
        self.assertFalse(os.path.exists(unix_path(SHORTCUT)), "the shortcut stayed")
        self.assertIsNone(self.registered("DisplayName"), "still in the list of installed programs")


if __name__ == "__main__":
    if len(sys.argv) != 3 or "WINEPREFIX" not in os.environ:
        sys.exit(__doc__)
    SETUP, ZIPPED = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main(verbosity=2)
