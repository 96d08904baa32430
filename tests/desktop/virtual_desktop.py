"""A virtual X desktop for the tests that drive the real program from outside: an X server
of its own (Xvfb), optionally a window manager, and the X tools that look at its windows."""

import os
import re
import shlex
import subprocess
import tempfile
import time

from known_noise import relay_without_known_noise
from program_state import program_state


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


def wait_while_running(process, condition, what, timeout=30.0, desktop=None):
    """Returns condition()'s first true value, as wait_until does, failing at once should
    the process end on the way. Should the time run out, the failure tells what the process
    and its desktop were doing."""
    def still_running_and():
        if process.poll() is not None:
            raise AssertionError(f"the program ended (status {process.returncode}) "
                                 f"while waiting for {what}")
        return condition()
    try:
        return wait_until(still_running_and, what, timeout)
    except TimeoutError as timed_out:
        windows = desktop.windows_report() if desktop else ""
        raise TimeoutError(f"{timed_out}\n{windows}{program_state(process.pid)}") from None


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
        # clients, so tests running side by side never collide. Without -noreset it would
        # start afresh each time its last client leaves, refusing whoever connects
        # meanwhile: an X tool that looks at the display before openbox has connected is
        # such a last client.
        reader, writer = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", f"{self.size}x24",
             "-nolisten", "tcp", "-noreset"],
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
            try:
                self._start_window_manager()
            except BaseException:
                self.__exit__(None, None, None)
                raise
        return self

    def _start_window_manager(self):
        # Openbox claims the display early in its start-up, yet a window mapped before the
        # start-up ends can go unmanaged: the request waits, unseen, in openbox's own event
        # queue until some later event wakes it, and in a test nothing else comes. So the
        # programs start only once openbox has run its start-up command, which it does just
        # before it begins to handle events. Its start-up is slow the first time on a new
        # machine, with nothing in the caches yet.
        with tempfile.TemporaryDirectory(prefix="gronax-openbox-") as folder, \
                tempfile.TemporaryFile(mode="w+") as said:
            started = os.path.join(folder, "started")
            openbox = self.start(["openbox", "--sm-disable", "--startup",
                                  shlex.join(["touch", started])], stdout=said, stderr=said)

            def running():
                if openbox.poll() is not None:
                    said.seek(0)
                    raise RuntimeError(f"openbox ended with status {openbox.returncode} "
                                       f"on {self.env['DISPLAY']}: {said.read().strip()}")
                return os.path.exists(started)
            wait_until(running, "openbox to start managing the display")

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
        """Starts a program on this display; it is stopped with the display. Unless told
        where, its error output goes to the test's, without the known noise."""
        relayed = "stderr" not in popen_args
        if relayed:
            popen_args["stderr"] = subprocess.PIPE
        process = subprocess.Popen(args, cwd=cwd, env={**self.env, **(env or {})},
                                   **popen_args)
        self.processes.append(process)
        if relayed:
            relay_without_known_noise(process.stderr)
        return process

    def run(self, args, check=True, **run_args):
        """Runs an X tool on this display and returns what it printed."""
        result = subprocess.run(args, env=self.env, capture_output=True, text=True,
                                check=check, timeout=30, **run_args)
        return result.stdout

    def windows_named(self, name, pid=None, visible_only=True):
        """The ids of the windows whose title is exactly `name`, of process `pid` if given;
        only those on the screen unless visible_only is false."""
        # xdotool matches a regular expression: the title's own characters ("Move ???")
        # must stand for themselves.
        pattern = "^" + re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", name) + "$"
        args = ["xdotool", "search", "--name", pattern]
        if visible_only:
            args[2:2] = ["--onlyvisible"]
        if pid is not None:
            # Without --all, xdotool finds the windows that meet either condition.
            args[2:2] = ["--all", "--pid", str(pid)]
        return [int(line) for line in self.run(args, check=False).split()]

    def windows_report(self):
        """The windows on the display that have a title, each with whether it is on the
        screen, a line each."""
        tree = self.run(["xwininfo", "-root", "-tree"], check=False)
        lines = ["Windows with a title:"]
        for window, title in re.findall(r'^\s*(0x[0-9a-f]+) "(.*)": ', tree, re.MULTILINE):
            state = re.search(r"Map State: (\w+)", self.run(["xwininfo", "-id", window], check=False))
            lines.append(f"  {window} \"{title}\": {state.group(1) if state else 'gone'}")
        return "\n".join(lines) + "\n"

    def wait_for_window(self, name, pid=None, timeout=30.0):
        """The id of the one visible window titled `name`, once it has appeared."""
        found = wait_until(lambda: self.windows_named(name, pid), f'a window "{name}"',
                           timeout)
        return found[0]

    def window_property(self, window, name):
        """A property of the window as xprop prints it, or None if it has none."""
        line = self.run(["xprop", "-id", str(window), name], check=False).strip()
        return None if "not found" in line or "=" not in line else line.split("=", 1)[1].strip()

    def window_type(self, window):
        """The window's kind as it tells the window manager, such as
        "_NET_WM_WINDOW_TYPE_DIALOG", or None. (It may name others after it, for window
        managers that do not know the first.)"""
        types = self.window_property(window, "_NET_WM_WINDOW_TYPE")
        return None if types is None else types.split(",")[0].strip()

    def is_viewable(self, window):
        """Whether the window is mapped and on the screen (False once it is destroyed)."""
        return "Map State: IsViewable" in self.run(["xwininfo", "-id", str(window)], check=False)

    def outer_width(self, window):
        """The window's width with the window manager's frame around it, or None while the
        window manager has not framed it yet."""
        extents = self.window_property(window, "_NET_FRAME_EXTENTS")
        found = re.search(r"^\s*Width: (\d+)$",
                          self.run(["xwininfo", "-id", str(window)], check=False), re.MULTILINE)
        if extents is None or found is None:
            return None
        left, right, _top, _bottom = (int(value) for value in extents.split(","))
        return left + int(found.group(1)) + right

    def focused_window(self):
        """The window with the keyboard focus, and the one the window manager calls active,
        as a pair of ids (0 for none)."""
        focus = self.run(["xdotool", "getwindowfocus"], check=False).strip()
        active = self.run(["xdotool", "getactivewindow"], check=False).strip()
        return (int(focus) if focus.isdigit() else 0, int(active) if active.isdigit() else 0)

    def wait_for_focus(self, window, timeout=30.0):
        """Waits until `window` has the keyboard focus and is the active window."""
        wait_until(lambda: self.focused_window() == (window, window),
                   f"window {window} to have the focus", timeout)

    def key(self, *keys):
        """Presses keys (xdotool's names, such as "alt+v" or "Return") on the keyboard, so
        they go to the focused window."""
        self.run(["xdotool", "key", "--delay", "30", *keys])

    def type_text(self, text):
        """Types `text` on the keyboard into the focused window."""
        self.run(["xdotool", "type", "--delay", "30", text])

    def close_through_window_manager(self, window):
        """Asks the window manager to close the window, as its title bar's close button does."""
        self.run(["wmctrl", "-i", "-c", hex(window)])

    def copy_text(self, window, x, y):
        """Clicks at x, y in the window, selects all, copies, and returns what the window
        put on the clipboard."""
        def select_all_and_copy():
            self.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1"])
            self.run(["xdotool", "key", "--window", str(window), "ctrl+a", "ctrl+c"])
        return self.copied_by(select_all_and_copy)

    def copied_by(self, action, timeout=30.0):
        """Does `action` and returns what it put on the clipboard."""
        # A placeholder owns the clipboard until the window takes it, so an old copy is
        # never read as the new one. xclip leaves once it loses the clipboard.
        placeholder = "\0nothing copied yet\0"
        owner = self.start(["xclip", "-i", "-selection", "clipboard"], stdin=subprocess.PIPE,
                           text=True)
        owner.stdin.write(placeholder)
        owner.stdin.close()
        wait_until(lambda: self._clipboard() == placeholder, "the placeholder on the clipboard")
        action()
        return wait_until(lambda: (text := self._clipboard()) != placeholder and text,
                          "the window's text on the clipboard", timeout)

    def sync_with_clipboard_owner(self):
        """Returns once the program that owns the clipboard has handled every event the X
        server sent it before: a program answers a request for the clipboard in turn with
        its other events, and the second answer also comes after whatever the events before
        the first made it do (a toolkit may act on a key only after answering)."""
        for _ in range(2):
            self.run(["xclip", "-o", "-selection", "clipboard"])

    def _clipboard(self):
        return self.run(["xclip", "-o", "-selection", "clipboard"], check=False)
