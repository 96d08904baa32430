"""The lines that the programs around the game print on every run of a desktop test and that
say nothing about it, left out of the test's output so that a failure's first line is the
failure. Only these exact lines are left out: anything else a program prints, near misses
included, goes through as it came."""

import re
import sys
import threading

# Each a whole line; only process ids, user ids, limits and display numbers may vary.
_SESSION = r"dbus-daemon\[\d+\]: (?:\[session uid=\d+ pid=\d+\] )?"
KNOWN_NOISE = [re.compile(pattern) for pattern in (
    # A session bus started by root inside a container may not raise its limit of open
    # files; it runs on with the limit it has.
    _SESSION + r"org\.freedesktop\.DBus\.Error\.AccessDenied: Failed to set fd limit to \d+: "
    r"Operation not permitted",
    # The bus starting a service when first asked for it (the accessibility bus, its
    # registry, the settings store). A service that fails to start is told otherwise.
    _SESSION + r"Activating service name='[\w.-]+' requested by ':[\d.]+' "
    r"\(uid=\d+ pid=\d+ comm=\".*\"\)",
    _SESSION + r"Successfully activated service '[\w.-]+'",
    # Wine's desktop process, still connected when the test stops its X server at the end.
    r"X connection to :\d+ broken \(explicit kill or server shutdown\)\.",
)]


def is_known_noise(line):
    """Whether the line (its line end aside) is one of the known harmless lines."""
    text = line.rstrip("\r\n")
    return any(noise.fullmatch(text) for noise in KNOWN_NOISE)


def relay_without_known_noise(stream, to=None):
    """Copies the lines of `stream`, a program's error output opened in binary, to `to`
    (the test's error output) as they come, leaving out the known noise, until the stream
    ends. Returns the thread that does it."""
    def relay():
        out = to or sys.stderr
        with stream:
            for raw in stream:
                line = raw.decode("utf-8", errors="backslashreplace")
                if not is_known_noise(line):
                    out.write(line)
                    out.flush()
    thread = threading.Thread(target=relay, daemon=True)
    thread.start()
    return thread
