"""The Windows build under Wine, as a Windows player and a distributor meet it, each test in
a Wine prefix of its own made afresh (a new Windows, as it were): installed with its
installer, started through its Start-menu shortcut and played through its real window by
keys on an X server of its own under openbox, uninstalled; an upgrade over an install in
another folder; the player's own files kept; and the installer and the uninstaller refusing
to touch a running game, a file in use, a newer version or too old a Windows.

    play_windows_build_under_wine.py SETUP_EXE ZIPPED_FOLDER TEST_PROGRAMS

TEST_PROGRAMS is the folder of the tests' Windows programs: keep_open_for_writing.exe,
another program holding a file open, and message_box_text.exe, which tells what a message
box says. The prefixes go in a scratch folder of the test's own (TMPDIR)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from keyboard_moves import move_after_a_mistyped_room, shoot_through_the_next_room_and_back  # noqa: E402
from play_under_window_manager import committed_icon, nearly_equal, window_icons  # noqa: E402
from virtual_desktop import virtual_desktop, wait_until, wait_while_running  # noqa: E402

SETUP = ZIPPED = TEST_PROGRAMS = None
TITLE = "Hunt the Gronax"
FOLDER = r"C:\Program Files\Hunt the Gronax"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\org.huntthegronax.HuntTheGronax"
SHORTCUT = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Hunt the Gronax.lnk"
# The installer's and the uninstaller's exit codes (data/windows/installer.nsi.in).
GAME_RUNNING, NEWER_INSTALLED, WINDOWS_TOO_OLD, FILES_IN_USE = 3, 4, 5, 6


class wine_prefix:
    """A Wine prefix made afresh, as Windows 10 (Wine's own default is older than the game
    allows), with Tahoma for the dialogs in place of Wine's serif default, as Windows has
    it, and Windows-1252 as its code page. Its Wine server goes with it."""

    def __init__(self, folder, windows_version="win10"):
        self.path = os.path.join(folder, "wine")
        # Wine's own dialogs about Mono and Gecko would stop a silent run; its menu builder
        # would write shortcuts into the caller's desktop. Wine takes the code page from the
        # locale's name.
        self.env = {**os.environ, "WINEPREFIX": self.path, "WINEDEBUG": "-all", "LC_ALL": "en_US.UTF-8",
                    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}
        self.env.pop("DISPLAY", None)
        self.run(["wineboot", "--init"])
        self.run(["wineserver", "-w"])
        for font in os.listdir("/usr/share/wine/fonts"):
            if font.startswith("tahoma"):
                shutil.copy(os.path.join("/usr/share/wine/fonts", font),
                            self.unix_path(r"C:\windows\Fonts"))
        self.set_windows_version(windows_version)

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)

    def run(self, args, env=None, **run_args):
        return subprocess.run(args, env=env or self.env, capture_output=True, text=True, timeout=300,
                              stdin=subprocess.DEVNULL, **run_args)

    def wine(self, *args):
        """Runs a Windows program to its end; returns its exit status."""
        return self.run(["wine", *args]).returncode

    def command_line(self, line):
        """Runs a command line as Windows' command interpreter reads it, quotes and all
        (Wine would quote an argument with a space in it); returns its exit status."""
        script = self.unix_path(r"C:\command.bat")
        with open(script, "w", newline="\r\n") as batch:
            batch.write(f"@{line}\nexit /b %errorlevel%\n")
        return self.wine("cmd", "/c", r"C:\command.bat")

    def set_windows_version(self, version):
        self.run(["wine", "winecfg", "-v", version])

    def set_screen_scale(self, percent):
        """Sets the screen's scale, as Windows' display settings do (in dots per inch)."""
        self.run(["wine", "reg", "add", r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts",
                  "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(96 * percent // 100), "/f"])

    @staticmethod
    def windows_path(unix_path):
        """Where Wine shows a file of this machine: on drive Z:."""
        return "Z:" + os.path.abspath(unix_path).replace("/", "\\")

    def unix_path(self, windows_path):
        """Where a path on Wine's drive C is in the prefix."""
        assert windows_path.startswith("C:\\")
        return os.path.join(self.path, "drive_c", *windows_path[3:].split("\\"))

    def registered(self, value):
        query = self.run(["wine", "reg", "query", UNINSTALL_KEY, "/v", value, "/reg:64"])
        if query.returncode != 0:
            return None
        return query.stdout.replace("\r", "").split(value, 1)[1].split(None, 1)[1].split("\n")[0]

    def registrations(self):
        """The programs in the list of installed programs (both registry views) named as the
        game is."""
        found = []
        for view in ("/reg:64", "/reg:32"):
            query = self.run(["wine", "reg", "query", UNINSTALL_KEY.rsplit("\\", 1)[0], "/s", view])
            found += [line for line in query.stdout.replace("\r", "").splitlines()
                      if "DisplayName" in line and TITLE in line]
        return found

    def state(self, folder=FOLDER):
        """What an install or an uninstall may change: the folder's files with their
        contents, the shortcut, and the registration."""
        root = self.unix_path(folder)
        files = {}
        for path, _, names in os.walk(root):
            for name in names:
                with open(os.path.join(path, name), "rb") as file:
                    files[os.path.relpath(os.path.join(path, name), root)] = file.read()
        return {"files": files, "shortcut": os.path.exists(self.unix_path(SHORTCUT)),
                "registered": self.registered("InstallLocation")}

    def processes_named(self, part):
        """The ids of this prefix's Wine processes with `part` in their command line."""
        listing = subprocess.run(["ps", "-eo", "pid=,args="], capture_output=True, text=True).stdout
        found = []
        for line in listing.splitlines():
            pid, _, command = line.strip().partition(" ")
            if part in command and f"WINEPREFIX={self.path}\0" in environment_of(pid):
                found.append(int(pid))
        return found

    def wait_for_processes_named(self, part, timeout=60):
        """Waits until no Wine process of this prefix has `part` in its command line: the
        uninstaller started as its registration starts it copies itself away, runs the
        copy and returns at once."""
        wait_until(lambda: not self.processes_named(part), f"the processes {part} to end", timeout)


def environment_of(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as environ:
            return environ.read().decode(errors="replace")
    except OSError:
        return ""


class process_of_another:
    """A process this test did not start itself, followed by its id as a child is followed
    (its exit status unknown: only its parent learns that)."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        if self.returncode is None and not os.path.exists(f"/proc/{self.pid}"):
            self.returncode = "unknown"
        return self.returncode

    def wait(self, timeout):
        try:
            wait_until(lambda: self.poll() is not None, f"process {self.pid} to end", timeout)
        except TimeoutError:
            raise subprocess.TimeoutExpired(f"process {self.pid}", timeout) from None
        return self.returncode


class game_under_wine:
    """The installed game, started through its Start-menu shortcut as a player starts it,
    and the player's ways with its windows, which are told apart by their X window ids."""

    def __init__(self, test, desktop, prefix):
        self.test = test
        self.desktop = desktop
        # Started from a folder of no interest: the shortcut must give the game's own. The
        # shell starts what a shortcut names and returns at once, without the process.
        starter = desktop.start(["wine", "start", SHORTCUT], cwd=tempfile.gettempdir(),
                                env=prefix.env | {"DISPLAY": desktop.env["DISPLAY"]},
                                stdin=subprocess.DEVNULL)
        test.assertEqual(starter.wait(timeout=120), 0, "the shortcut did not start")
        pid = wait_until(lambda: prefix.processes_named("gronax.exe"), "the game to start", 60)[0]
        self.process = process_of_another(pid)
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

    def close(self):
        """Closes the main window through its frame, and waits for the game to end."""
        self.desktop.close_through_window_manager(self.main)
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            raise AssertionError("the game did not end when its window was closed") from None


class setup_windows:
    """The installer's windows on a desktop: its message boxes, captioned "<name> Setup",
    and its pages, captioned "<name> Setup: <page>"."""

    def __init__(self, desktop, process, prefix):
        self.desktop = desktop
        self.process = process
        self.prefix = prefix
        self.seen = set()

    def next_window(self, what, title=f"{TITLE} Setup"):
        def appeared():
            return next((window for window in self.desktop.windows_named(title)
                         if window not in self.seen), None)
        window = wait_while_running(self.process, appeared, what, timeout=60, desktop=self.desktop)
        self.seen.add(window)
        self.desktop.wait_for_focus(window, timeout=60)
        return window

    def page(self, name):
        """Waits for the installer's page `name`, the installer's window captioned so."""
        window = wait_while_running(self.process, lambda: self.desktop.windows_named(f"{TITLE} Setup: {name}"),
                                    f"the installer's page {name}", timeout=120, desktop=self.desktop)[0]
        self.desktop.wait_for_focus(window, timeout=60)
        return window

    def text_of_box(self):
        """What the installer's message box says."""
        told = self.prefix.run(["wine", os.path.join(TEST_PROGRAMS, "message_box_text.exe"), f"{TITLE} Setup"],
                               env=self.prefix.env | {"DISPLAY": self.desktop.env["DISPLAY"]})
        return " ".join(told.stdout.split())


class windows_build_under_wine(unittest.TestCase):

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="gronax-wine-")
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self.prefix = None

    def new_prefix(self, windows_version="win10"):
        self.prefix = wine_prefix(self.scratch, windows_version)
        self.addCleanup(self.prefix.close)
        return self.prefix

    def packed_files(self):
        with zipfile.ZipFile(ZIPPED) as archive:
            top = archive.namelist()[0].split("/")[0]
            return sorted(os.path.relpath(name, top) for name in archive.namelist()
                          if not name.endswith("/"))

    def install(self, *arguments):
        prefix = self.prefix
        self.assertEqual(prefix.wine(SETUP, "/S", *arguments), 0, "the silent install failed")

    def uninstall_in_place(self, folder=FOLDER):
        """Runs the uninstaller silently where it is, as the installer runs an earlier one:
        its exit status is then the uninstall's own."""
        return self.prefix.command_line(f'"{folder}\\uninstall.exe" /S _?={folder}')

    def uninstall(self):
        """Uninstalls silently as the registration's QuietUninstallString does, and waits
        for the uninstaller's copy of itself to end."""
        command = self.prefix.registered("QuietUninstallString")
        self.assertEqual(command, f'"{FOLDER}\\uninstall.exe" /S')
        self.assertEqual(self.prefix.command_line(command), 0)
        self.prefix.wait_for_processes_named("~nsu")

    def start_game(self, desktop):
        game = game_under_wine(self, desktop, self.prefix)
        game.main = game.dialog(TITLE)
        return game

    def test_installed_started_from_its_shortcut_played_and_uninstalled(self):
        prefix = self.new_prefix()
        self.install()
        folder = prefix.unix_path(FOLDER)
        installed = sorted(os.path.relpath(os.path.join(root, name), folder)
                           for root, _, names in os.walk(folder) for name in names)
        self.assertEqual(installed, sorted(self.packed_files() + ["uninstall.exe"]),
                         "the installer installs what the zipped folder holds, and its uninstaller")
        self.assertEqual(prefix.registrations(), [f"    DisplayName    REG_SZ    {TITLE}"])
        self.assertEqual(prefix.registered("InstallLocation"), FOLDER)
        with virtual_desktop(window_manager=True) as desktop:
            game = self.start_game(desktop)
            self.assertEqual(os.readlink(f"/proc/{game.process.pid}/cwd"), folder,
                             "the shortcut started the game in another folder")
            log = game.read_log()
            # Started through the shortcut from elsewhere, the game found its instructions
            # and its cave in its own folder: the log begins with the one and ends with a
            # turn report from the other.
            with open(os.path.join(folder, "instructions.txt"), encoding="cp1252") as text:
                self.assertEqual(log[0], text.readline().rstrip("\r\n"))
            self.assertIn("Let the Hunt begin...", log)
            log, after_move = move_after_a_mistyped_room(self, game, log)
            # A shot through the room next door and back into the player's own ends the
            # game either way; at the end-of-game choice, Exit the Program.
            shoot_through_the_next_room_and_back(game, after_move)
            game.dialog("Game Over")
            # Replay Same Game is chosen; two steps down is Exit the Program, then OK.
            game.desktop.key("Down", "Down", "Tab", "space")
            try:
                game.process.wait(timeout=60)
            except subprocess.TimeoutExpired:
                raise AssertionError("the game did not end on Exit the Program") from None
        self.uninstall()
        self.assertFalse(os.path.exists(folder), "the game's folder stayed")
        self.assertFalse(os.path.exists(prefix.unix_path(SHORTCUT)), "the shortcut stayed")
        self.assertEqual(prefix.registrations(), [], "still in the list of installed programs")

    def test_windows_show_the_programs_own_icon_at_the_sizes_a_scaled_screen_asks_for(self):
        # At 200% Windows asks for icons of 64 and 32 pixels, which the program's icon holds
        # as drawn; a window icon set through Qt would be scaled up from a smaller size.
        prefix = self.new_prefix()
        prefix.set_screen_scale(200)
        self.install()
        with virtual_desktop(window_manager=True) as desktop:
            game = self.start_game(desktop)
            icons = game.wait(lambda: window_icons(desktop, game.main), "the window's icon")
            self.assertEqual(sorted(icons), [(32, 32), (64, 64)])
            for size in (32, 64):
                width, height, pixels = committed_icon(size)
                differing = sum(not nearly_equal(shown, drawn)
                                for shown, drawn in zip(icons[(width, height)], pixels))
                self.assertEqual(differing, 0, f"the {size}-pixel icon is not the program's own")
            game.close()

    def test_uninstall_keeps_the_players_own_files(self):
        prefix = self.new_prefix()
        self.install()
        players_files = {"my notes.txt": b"room 7: bats\r\n", r"platforms\saved.txt": b"mine"}
        for name, content in players_files.items():
            with open(prefix.unix_path(f"{FOLDER}\\{name}"), "wb") as file:
                file.write(content)
        self.uninstall()
        left = prefix.state()
        self.assertEqual(left["files"], {name.replace("\\", os.sep): content
                                         for name, content in players_files.items()})
        self.assertFalse(left["shortcut"], "the shortcut stayed")
        self.assertIsNone(left["registered"], "still in the list of installed programs")

    def test_upgrade_over_an_install_in_another_folder_leaves_one_copy_and_one_registration(self):
        prefix = self.new_prefix()
        earlier = r"C:\Games\Gronax"
        self.install(f"/D={earlier}")
        with open(prefix.unix_path(f"{earlier}\\my notes.txt"), "wb") as file:
            file.write(b"mine")
        # Without /D= an upgrade goes where the earlier install is; here it is sent elsewhere.
        self.assertEqual(prefix.command_line(f'"{prefix.windows_path(SETUP)}" /S /D={FOLDER}'), 0)
        self.assertEqual(prefix.state(earlier)["files"], {"my notes.txt": b"mine"},
                         "the earlier install's own files stayed, or the player's went")
        now = prefix.state()
        self.assertEqual(sorted(now["files"]), sorted(self.packed_files() + ["uninstall.exe"]))
        self.assertEqual(now["registered"], FOLDER)
        self.assertTrue(now["shortcut"])
        self.assertEqual(prefix.registrations(), [f"    DisplayName    REG_SZ    {TITLE}"])
        with open(prefix.unix_path(SHORTCUT), "rb") as shortcut:
            link = shortcut.read()
        self.assertIn(f"{FOLDER}\\gronax.exe".encode("utf-16-le"), link)
        self.assertNotIn(earlier.encode("utf-16-le"), link)

    def test_an_older_version_asks_before_replacing_a_newer_one_and_silently_refuses(self):
        prefix = self.new_prefix()
        self.install()
        # As a later version's installer would have registered it.
        prefix.run(["wine", "reg", "add", UNINSTALL_KEY, "/v", "DisplayVersion", "/d", "99.0.0",
                    "/f", "/reg:64"])
        before = prefix.state()
        self.assertEqual(prefix.wine(SETUP, "/S"), NEWER_INSTALLED)
        self.assertEqual(prefix.state(), before)
        # Interactively it asks, No being the answer that Enter gives.
        with virtual_desktop(window_manager=True) as desktop:
            setup = desktop.start(["wine", SETUP], env=prefix.env | {"DISPLAY": desktop.env["DISPLAY"]},
                                  stdin=subprocess.DEVNULL)
            windows = setup_windows(desktop, setup, prefix)
            windows.next_window("the installer's question")
            self.assertIn(f"{TITLE} 99.0.0 is installed, a newer version than this one",
                          windows.text_of_box())
            desktop.key("Return")
            self.assertEqual(setup.wait(timeout=60), NEWER_INSTALLED)
        self.assertEqual(prefix.state(), before)

    def test_install_and_uninstall_refuse_while_the_game_runs(self):
        prefix = self.new_prefix()
        self.install()
        with virtual_desktop(window_manager=True) as desktop:
            game = self.start_game(desktop)
            before = prefix.state()
            self.assertEqual(prefix.wine(SETUP, "/S"), GAME_RUNNING, "the silent install went on")
            self.assertEqual(prefix.state(), before)
            self.assertEqual(self.uninstall_in_place(), GAME_RUNNING, "the silent uninstall went on")
            self.assertEqual(prefix.state(), before)
            self.uninstall()
            self.assertEqual(prefix.state(), before)

            # Interactively, the installer asks the player to close the game, and goes on
            # once the game is closed, to install as it would have.
            setup = desktop.start(["wine", SETUP], env=prefix.env | {"DISPLAY": desktop.env["DISPLAY"]},
                                  stdin=subprocess.DEVNULL)
            windows = setup_windows(desktop, setup, prefix)
            windows.next_window("the installer's question")
            self.assertIn(f"{TITLE} is running. Close the game, then choose Retry.", windows.text_of_box())
            game.close()
            desktop.key("Return")  # Retry
            windows.page("License Agreement")
            self.assertEqual(prefix.state(), before)
            desktop.key("Return")  # I Agree
            windows.page("Installation Folder")
            desktop.key("Return")  # Install
            windows.page("Completed")
            desktop.key("Return")  # Close
            self.assertEqual(setup.wait(timeout=60), 0)
        # Installed again over itself: the same files, shortcut and registration.
        self.assertEqual(prefix.state(), before)

    def test_a_file_in_use_keeps_the_registration_and_shortcut_until_it_can_be_removed(self):
        prefix = self.new_prefix()
        self.install()
        holder = subprocess.Popen(["wine", os.path.join(TEST_PROGRAMS, "keep_open_for_writing.exe"),
                                   f"{FOLDER}\\gronax.dat"], env=prefix.env,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            self.assertEqual(holder.stdout.readline().strip(), b"holding")
            self.assertEqual(self.uninstall_in_place(), FILES_IN_USE)
            left = prefix.state()
            self.assertIn("gronax.dat", left["files"])
            self.assertIn("uninstall.exe", left["files"])
            self.assertTrue(left["shortcut"], "the shortcut went")
            self.assertEqual(left["registered"], FOLDER, "the registration went")
        finally:
            holder.stdin.close()
            holder.wait(timeout=60)
            holder.stdout.close()
        # Let go of, the file goes with the rest.
        self.uninstall()
        self.assertFalse(os.path.exists(prefix.unix_path(FOLDER)))
        self.assertEqual(prefix.registrations(), [])

    def test_installer_refuses_windows_older_than_10_1809(self):
        prefix = self.new_prefix("win81")
        self.assertEqual(prefix.wine(SETUP, "/S"), WINDOWS_TOO_OLD)
        self.assertFalse(os.path.exists(prefix.unix_path(FOLDER)))
        self.assertEqual(prefix.registrations(), [])
        with virtual_desktop(window_manager=True) as desktop:
            setup = desktop.start(["wine", SETUP], env=prefix.env | {"DISPLAY": desktop.env["DISPLAY"]},
                                  stdin=subprocess.DEVNULL)
            windows = setup_windows(desktop, setup, prefix)
            windows.next_window("the installer's message")
            self.assertIn(f"{TITLE} needs Windows 10 version 1809 or later.", windows.text_of_box())
            desktop.key("Return")
            self.assertEqual(setup.wait(timeout=60), WINDOWS_TOO_OLD)
        self.assertFalse(os.path.exists(prefix.unix_path(FOLDER)))


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    SETUP, ZIPPED, TEST_PROGRAMS = (os.path.abspath(argument) for argument in sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main(verbosity=2)
