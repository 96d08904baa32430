"""A virtual X desktop for the tests that drive the real program from outside: an X server
of its own (Xvfb), optionally a window manager, and the X tools that look at its windows."""

import os
import subprocess
import time


def wait_until(condition, what, timeout=30.0):
    """Returns condition()'s first true value; fails naming `what` if none comes in time."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(0.05)


class virtual_desktop:
    """An Xvfb display on a free number, torn down on exit with everything started on it.

    With window_manager=True, openbox manages the windows as on a player's desktop."""

    def __init__(self, window_manager=False, size="1280x1024"):
        self.window_manager = window_manager
        self.size = size
        self.processes = []
        self.env = None

    def __enter__(self):
        # Xvfb picks a free display number and writes it to the pipe once it accepts
        # clients, so tests running side by side never collide.
        reader, writer = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", f"{self.size}x24",
             "-nolisten", "tcp"],
            pass_fds=[writer], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(writer)
        with os.fdopen(reader) as display_number:
            number = display_number.readline().strip()
        if not number:
            self.__exit__(None, None, None)
            raise RuntimeError("Xvfb did not start")
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
        self.env["DISPLAY"] = f":{number}"
        if self.window_manager:
            self.start(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
            wait_until(self._window_manager_running, "openbox to manage the display")
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        return False

    def start(self, args, cwd=None, env=None, **popen_args):
        """Starts a program on this display; it is stopped with the display."""
        process = subprocess.Popen(args, cwd=cwd, env={**self.env, **(env or {})},
                                   **popen_args)
        self.processes.append(process)
        return process

    def run(self, args, check=True, **run_args):
        """Runs an X tool on this display and returns what it printed."""
        result = subprocess.run(args, env=self.env, capture_output=True, text=True,
                                check=check, timeout=30, **run_args)
        return result.stdout

    def _window_manager_running(self):
        root = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id #" in root

    def windows_named(self, name, pid=None):
        """The ids of the visible windows whose title is exactly `name`, of process `pid`
        if given."""
        args = ["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"]
        if pid is not None:
            args[2:2] = ["--pid", str(pid)]
        return [int(line) for line in self.run(args, check=False).split()]

    def wait_for_window(self, name, pid=None, timeout=30.0):
        """The id of the one visible window titled `name`, once it has appeared."""
        found = wait_until(lambda: self.windows_named(name, pid), f'a window "{name}"',
                           timeout)
        return found[0]

    def window_property(self, window, name):
        """A property of the window as xprop prints it, or None if it has none."""
        line = self.run(["xprop", "-id", str(window), name], check=False).strip()
        return None if "not found" in line or "=" not in line else line.split("=", 1)[1].strip()

    def copy_text(self, window, x, y):
        """Clicks at x, y in the window, selects all, copies, and returns what the window
        put on the clipboard."""
        # A placeholder owns the clipboard until the window takes it, so an old copy is
        # never read as the new one. xclip leaves once it loses the clipboard.
        placeholder = "\0nothing copied yet\0"
        owner = self.start(["xclip", "-i", "-selection", "clipboard"], stdin=subprocess.PIPE,
                           text=True)
        owner.stdin.write(placeholder)
        owner.stdin.close()
        wait_until(lambda: self._clipboard() == placeholder, "the placeholder on the clipboard")
        self.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1"])
        self.run(["xdotool", "key", "--window", str(window), "ctrl+a", "ctrl+c"])
        return wait_until(lambda: (text := self._clipboard()) != placeholder and text,
                          "the window's text on the clipboard")

    def _clipboard(self):
        return self.run(["xclip", "-o", "-selection", "clipboard"], check=False)
