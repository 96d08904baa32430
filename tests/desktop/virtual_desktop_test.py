"""The virtual desktop the other desktop tests play on: the game started as soon as the
desktop is ready has its main window put on the screen by the window manager, however
slowly the window manager started (as it does the first time on a new machine).

Needs GRONAX_PROGRAM (the built program) and GRONAX_ASSETS (the folder with the cave and
the instructions that accompany it) in the environment."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import virtual_desktop  # noqa: E402

PROGRAM = os.environ.get("GRONAX_PROGRAM")
ASSETS = os.environ.get("GRONAX_ASSETS")

# How long openbox is held up once it has claimed the display: far longer than the rest of
# its start-up takes, as on a new machine whose caches are empty.
HELD_UP = 1.0


def hold_up_once_it_claims_the_display(desktop, openbox):
    """Stops openbox as soon as it is seen to have claimed the display, in the middle of its
    start-up, and lets it go on after HELD_UP seconds."""
    def claimed():
        return "window id #" in desktop.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                            check=False)

    def hold_up():
        # Asked as often as xprop can answer, to stop openbox as early as may be.
        while not claimed():
            if openbox.poll() is not None:
                return
        openbox.send_signal(signal.SIGSTOP)
        time.sleep(HELD_UP)
        openbox.send_signal(signal.SIGCONT)
    threading.Thread(target=hold_up, daemon=True).start()


class virtual_desktop_test(unittest.TestCase):

    def test_main_window_comes_up_after_a_slow_window_manager_start(self):
        folder = tempfile.mkdtemp(prefix="gronax-play-")
        self.addCleanup(shutil.rmtree, folder)
        for name in ("gronax.dat", "instructions.txt"):
            shutil.copy(os.path.join(ASSETS, name), folder)
        start = virtual_desktop.virtual_desktop.start

        def start_and_hold_up_openbox(desktop, args, **popen_args):
            process = start(desktop, args, **popen_args)
            if args[0] == "openbox":
                hold_up_once_it_claims_the_display(desktop, process)
            return process

        with mock.patch.object(virtual_desktop.virtual_desktop, "start", start_and_hold_up_openbox), \
                virtual_desktop.virtual_desktop(window_manager=True) as desktop:
            game = desktop.start([PROGRAM], cwd=folder, stdin=subprocess.DEVNULL)
            # Found only once the window manager has framed it and put it on the screen.
            virtual_desktop.wait_while_running(
                game, lambda: desktop.windows_named("Hunt the Gronax", game.pid),
                "the main window on the screen", desktop=desktop)


if __name__ == "__main__":
    if not (PROGRAM and ASSETS):
        sys.exit("GRONAX_PROGRAM and GRONAX_ASSETS must name the program and its assets folder")
    unittest.main(verbosity=2)
