"""Checks the game's Debian package as a distribution would, then plays it: unpacks it
into a scratch folder, checks what it holds and runs Debian's own checkers on it, and
starts the unpacked game on a virtual desktop the way its menu entry does.

    /usr/bin/python3 tests/package/check_package.py build/hunt-the-gronax_<version>_<arch>.deb
"""

import configparser
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

repository = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(repository, "tests", "desktop"))
from turn_reports import turn_reports  # noqa: E402
from virtual_desktop import virtual_desktop, wait_until  # noqa: E402

application_id = "org.huntthegronax.HuntTheGronax"
package_name = "hunt-the-gronax"
program = "/usr/games/gronax"
data_folder = f"/usr/share/games/{package_name}"
desktop_entry = f"/usr/share/applications/{application_id}.desktop"
metainfo = f"/usr/share/metainfo/{application_id}.metainfo.xml"
manual_page = "/usr/share/man/man6/gronax.6.gz"
icon_sizes = [16, 32, 48, 64, 128, 256]
window_title = "Hunt the Gronax"

# Everything the package installs, and nothing else: its own files, in the folders that
# Debian gives a game, its menu entry, its metadata, its icons and its documentation.
expected_files = sorted([
    program,
    f"{data_folder}/gronax.dat",
    f"{data_folder}/instructions.txt",
    desktop_entry,
    metainfo,
    manual_page,
    f"/usr/share/doc/{package_name}/changelog.gz",
    f"/usr/share/doc/{package_name}/copyright",
] + [f"/usr/share/icons/hicolor/{size}x{size}/apps/{application_id}.png" for size in icon_sizes])

package_path = None  # set from the command line
root = None          # the unpacked package


def run(args, **run_args):
    """Runs a checker and returns (exit status, what it printed on stdout and stderr)."""
    result = subprocess.run(args, capture_output=True, text=True, timeout=300, **run_args)
    return result.returncode, result.stdout + result.stderr


def unpacked(path):
    """Where an installed path of the package lies in the unpacked copy."""
    return os.path.join(root, path.lstrip("/"))


def control_fields():
    status, text = run(["dpkg-deb", "--field", package_path])
    assert status == 0, text
    fields = {}
    for line in text.splitlines():
        if line[:1] not in (" ", "\t") and ":" in line:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    return fields


def read_desktop_entry():
    # Case matters in desktop entries; ConfigParser keeps keys as they are with optionxform.
    entry = configparser.ConfigParser(interpolation=None, comment_prefixes=("#",))
    entry.optionxform = str
    entry.read(unpacked(desktop_entry), encoding="utf-8")
    return entry["Desktop Entry"]


def setUpModule():
    global root
    root = tempfile.mkdtemp(prefix="gronax-package-")
    status, text = run(["dpkg-deb", "-x", package_path, root])
    if status != 0:
        raise RuntimeError(f"cannot unpack {package_path}: {text}")


def tearDownModule():
    shutil.rmtree(root, ignore_errors=True)


class package_contents(unittest.TestCase):
    def test_holds_exactly_the_games_files_owned_by_root_with_plain_modes(self):
        status, listing = run(["dpkg-deb", "--contents", package_path])
        self.assertEqual(status, 0, listing)
        files, folders = [], []
        for line in listing.splitlines():
            mode, owner, _size, _date, _time, path = line.split(maxsplit=5)
            path = path[1:]  # "./usr/..." -> "/usr/..."
            self.assertEqual(owner, "root/root", path)
            if mode.startswith("d"):
                folders.append(path.rstrip("/"))
                self.assertEqual(mode, "drwxr-xr-x", path)
            else:
                files.append(path)
                self.assertEqual(mode, "-rwxr-xr-x" if path == program else "-rw-r--r--", path)
        self.assertEqual(sorted(files), expected_files)
        # Only the folders leading to those files: no empty ones, nothing left behind.
        leading = {os.path.dirname(path) for path in expected_files}
        for folder in list(leading):
            while folder not in ("/", ""):
                leading.add(folder)
                folder = os.path.dirname(folder)
        self.assertEqual(sorted(folders), sorted(leading))

    def test_runs_no_scripts_and_keeps_no_configuration_files(self):
        # Without maintainer scripts or conffiles, installing writes only the files above,
        # and removing or purging the package takes every one of them away.
        status, members = run(["sh", "-c", 'dpkg-deb --ctrl-tarfile "$1" | tar -t', "sh",
                               package_path])
        self.assertEqual(status, 0, members)
        self.assertEqual(sorted(members.split()), ["./control", "./md5sums"])

    def test_names_itself_its_version_and_its_dependencies(self):
        fields = control_fields()
        self.assertEqual(fields["Package"], package_name)
        self.assertEqual(fields["Section"], "games")
        self.assertEqual(os.path.basename(package_path),
                         f"{package_name}_{fields['Version']}_{fields['Architecture']}.deb")
        print(f"\nDepends: {fields['Depends']}")
        depends = [alternative.split()[0] for alternative in fields["Depends"].split(", ")]
        # dpkg-shlibdeps found the libraries the program links, and the fonts it asks for
        # by name are there too. Since Debian 13 a library whose interface holds a time
        # has "t64" at the end of its name (the move to 64-bit times): libqt6core6t64.
        for needed in ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6",
                       "fonts-liberation"):
            self.assertTrue(needed in depends or f"{needed}t64" in depends,
                            f"{needed} is not among {depends}")

    def test_installs_with_apt_on_the_release_it_was_built_on(self):
        # apt finds every package it depends on, in a version this system has: what it
        # would do is simulated, so nothing is installed.
        status, plan = run(["apt-get", "install", "--simulate", "--no-install-recommends",
                            package_path])
        self.assertEqual(status, 0, plan)
        self.assertRegex(plan, rf"(?m)^Inst {re.escape(package_name)} ")

    def test_changelog_and_metainfo_release_the_packages_version(self):
        version = control_fields()["Version"]
        with gzip.open(unpacked(f"/usr/share/doc/{package_name}/changelog.gz"), "rt") as log:
            self.assertTrue(log.readline().startswith(f"{package_name} ({version}) "))
        with open(unpacked(metainfo), encoding="utf-8") as xml:
            self.assertRegex(xml.read(),
                             rf'<release version="{re.escape(version)}" date="\d{{4}}-\d\d-\d\d"')

    def test_installs_the_cave_and_instructions_byte_for_byte(self):
        for name in ("gronax.dat", "instructions.txt"):
            with open(os.path.join(repository, "assets", name), "rb") as source, \
                    open(unpacked(f"{data_folder}/{name}"), "rb") as installed:
                self.assertEqual(installed.read(), source.read(), name)

    def test_icons_are_pngs_of_the_size_their_folder_names(self):
        for size in icon_sizes:
            with open(unpacked(f"/usr/share/icons/hicolor/{size}x{size}/apps/{application_id}.png"),
                      "rb") as png:
                header = png.read(24)
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual(struct.unpack(">II", header[16:24]), (size, size))

    def test_program_is_stripped_and_hardened(self):
        status, elf = run(["readelf", "--file-header", "--dynamic", "--program-headers",
                           "--section-headers", "--dyn-syms", "--wide", unpacked(program)])
        self.assertEqual(status, 0, elf)
        for what, pattern in [("position-independent code", r"Type:\s+DYN \(Position-Independent"),
                              ("read-only relocations", r"\bGNU_RELRO\b"),
                              ("binding at start-up", r"\(FLAGS\)\s+BIND_NOW"),
                              ("stack protector", r"\b__stack_chk_fail\b")]:
            self.assertTrue(re.search(pattern, elf), f"the program lacks {what}")
        for section in (".symtab", ".debug_info"):
            self.assertNotIn(f" {section} ", elf, f"the program keeps its {section} section")


class package_checkers(unittest.TestCase):
    """Debian's and freedesktop.org's own checkers, clean without exceptions."""

    def test_lintian_finds_no_errors_and_no_warnings(self):
        status, report = run(["lintian", "--fail-on", "error,warning", "--display-info",
                              package_path])
        print(f"\nlintian:\n{report}", end="")
        self.assertEqual(status, 0, report)
        self.assertEqual([line for line in report.splitlines() if line[:2] in ("E:", "W:")], [])

    def test_desktop_entry_validates_silently(self):
        self.assertEqual(run(["desktop-file-validate", unpacked(desktop_entry)]), (0, ""))

    def test_metainfo_validates_alone_and_with_the_installed_entry_and_icons(self):
        for args in (["validate", unpacked(metainfo)], ["validate-tree", root]):
            status, report = run(["appstreamcli", *args, "--no-net"])
            self.assertEqual(status, 0, report)
            self.assertEqual([line for line in report.splitlines()
                              if re.match(r"\s*[EW]:", line)], [], report)

    def test_manual_page_formats_without_warnings(self):
        with gzip.open(unpacked(manual_page), "rt", encoding="utf-8") as page:
            source = page.read()
        self.assertEqual(run(["groff", "-man", "-ww", "-z"], input=source), (0, ""))
        status, shown = run(["man", "--local-file", "--pager=cat", unpacked(manual_page)],
                            env={**os.environ, "MANWIDTH": "80", "LC_ALL": "C.UTF-8"})
        self.assertEqual(status, 0, shown)
        self.assertIn("gronax - hunt the gronax", shown)
        # The page tells the player where the game's files are installed.
        self.assertIn(data_folder, shown)


class installed_game_on_a_desktop(unittest.TestCase):
    """The unpacked program, started as its menu entry starts it, on a virtual desktop with
    a window manager, so that the window can be closed through its frame."""

    def setUp(self):
        self.desktop = virtual_desktop(window_manager=True)
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        # A home and runtime folder of its own, so nothing of this machine's is touched.
        self.home = tempfile.mkdtemp(prefix="gronax-home-")
        self.addCleanup(shutil.rmtree, self.home, True)
        os.chmod(self.home, 0o700)

    def start_game(self, working_folder):
        entry = read_desktop_entry()
        # The entry runs the bare program, with no arguments or field codes.
        self.assertEqual(entry["Exec"], program)
        game = self.desktop.start([unpacked(entry["Exec"])], cwd=working_folder,
                                  env={"HOME": self.home, "XDG_RUNTIME_DIR": self.home},
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return game

    def windows_of(self, game, kind):
        """The visible windows of the game titled as it titles all of its windows, of the
        given kind (_NET_WM_WINDOW_TYPE_NORMAL for the main window, ..._DIALOG for boxes)."""
        return [window for window in self.desktop.windows_named(window_title, game.pid)
                if self.desktop.window_type(window) == f"_NET_WM_WINDOW_TYPE_{kind}"]

    def press_return(self, window):
        self.desktop.run(["xdotool", "windowactivate", "--sync", str(window)])
        self.desktop.run(["xdotool", "key", "Return"])

    def read_log(self, main_window):
        # Inside the log pane, away from the buttons below it.
        return self.desktop.copy_text(main_window, 100, 100).splitlines()

    def close_and_expect_exit(self, game, main_window):
        self.desktop.close_through_window_manager(main_window)
        self.assertEqual(game.wait(timeout=30), 0)

    def test_started_in_its_entrys_folder_it_plays_and_ends_when_closed(self):
        entry = read_desktop_entry()
        self.assertEqual(entry["Path"], data_folder)
        working_folder = unpacked(entry["Path"])
        before = sorted(os.listdir(working_folder))
        game = self.start_game(working_folder)

        main_window = self.desktop.wait_for_window(window_title, game.pid)
        # Docks group the window with its launcher by the class the window really has.
        wm_class = self.desktop.window_property(main_window, "WM_CLASS")
        self.assertEqual(wm_class, f'"gronax", "{entry["StartupWMClass"]}"')
        self.assertIsNotNone(self.desktop.window_property(main_window, "_NET_WM_ICON"))

        log = self.read_log(main_window)
        with open(os.path.join(working_folder, "instructions.txt"), encoding="latin-1") as text:
            self.assertEqual(log[0], text.readline().rstrip("\r\n"))
        # A game is in progress: the turn report names the player's room and, from the
        # installed cave, that room's three exits.
        reports = turn_reports("\n".join(log) + "\n")
        self.assertEqual(len(reports), 1, "\n".join(log))
        room, arrows, exits = reports[0]
        self.assertEqual(arrows, 5)
        with open(os.path.join(working_folder, "gronax.dat"), encoding="ascii") as cave:
            rooms = cave.read().splitlines()
        self.assertLessEqual(room, len(rooms), "the player is in a room the cave does not have")
        self.assertEqual(exits, [int(exit) for exit in rooms[room - 1].split()])

        self.close_and_expect_exit(game, main_window)
        self.assertEqual(sorted(os.listdir(working_folder)), before)

    def test_started_in_an_empty_folder_it_reports_both_files_missing_and_lays_out_no_game(self):
        empty = tempfile.mkdtemp(prefix="gronax-empty-")
        self.addCleanup(shutil.rmtree, empty, True)
        game = self.start_game(empty)

        # First the message about the missing instructions, before the main window shows.
        message = wait_until(lambda: self.windows_of(game, "DIALOG"),
                             "the message about the missing instructions")
        self.assertEqual(self.windows_of(game, "NORMAL"), [])
        self.press_return(message[0])
        # Then the main window, and over it the error report for the missing cave.
        main_window = wait_until(lambda: self.windows_of(game, "NORMAL"), "the main window")[0]
        error_report = wait_until(
            lambda: [window for window in self.windows_of(game, "DIALOG") if window != message[0]],
            "the error report")
        self.press_return(error_report[0])
        wait_until(lambda: not self.windows_of(game, "DIALOG"), "the error report to close")

        # The start-up ended at the cave: no instructions, and no game laid out.
        self.assertEqual(self.read_log(main_window), ["", "Let the Hunt begin..."])
        self.close_and_expect_exit(game, main_window)
        self.assertEqual(os.listdir(empty), [])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} <package.deb>")
    package_path = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
