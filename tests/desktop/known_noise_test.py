"""The noise left out of the desktop tests' output: the known harmless lines exactly as the
programs print them, and nothing else, least of all the errors of the same programs."""

import io
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from known_noise import relay_without_known_noise  # noqa: E402

NOISE = [
    "dbus-daemon[4946]: [session uid=0 pid=4946] org.freedesktop.DBus.Error.AccessDenied: "
    "Failed to set fd limit to 65536: Operation not permitted\n",
    "dbus-daemon[5313]: org.freedesktop.DBus.Error.AccessDenied: Failed to set fd limit to "
    "65536: Operation not permitted\n",
    "dbus-daemon[5285]: [session uid=0 pid=5285] Activating service name='org.a11y.Bus' "
    "requested by ':1.0' (uid=0 pid=5286 comm=\"/usr/bin/python3 /work/tests/desktop/scre\")\n",
    "dbus-daemon[5285]: [session uid=0 pid=5285] Successfully activated service 'org.a11y.Bus'\n",
    "X connection to :0 broken (explicit kill or server shutdown).\r\n",
    "X connection to :12 broken (explicit kill or server shutdown).\n",
]

KEPT = [
    # The same programs' errors.
    "dbus-daemon[5285]: [session uid=0 pid=5285] Activated service 'org.a11y.Bus' failed: "
    "Process org.a11y.Bus exited with status 1\n",
    "dbus-daemon[5285]: [session uid=0 pid=5285] Failed to activate service 'org.a11y.Bus': "
    "timed out (service_start_timeout=120000ms)\n",
    "dbus-daemon[4946]: Failed to start message bus: Failed to bind socket\n",
    "X connection to :0 broken (explicit kill or server shutdown).  Lost the game's window\n",
    "Xlib: connection to \":0\" refused by server\n",
    # The game's own, and a known line quoted inside another.
    "QSpiApplication::keyEventError  \"org.freedesktop.DBus.Error.NoReply\"\n",
    "Traceback: X connection to :0 broken (explicit kill or server shutdown).\n",
    "no line end at the end",
]


class known_noise(unittest.TestCase):

    def test_leaves_out_the_known_lines_only_and_keeps_the_rest_in_order(self):
        interleaved = [line for pair in zip(NOISE, KEPT) for line in pair] + KEPT[len(NOISE):]
        received = io.BytesIO("".join(interleaved).encode())
        relayed = io.StringIO()
        thread = relay_without_known_noise(received, relayed)
        thread.join(timeout=10)
        self.assertFalse(thread.is_alive(), "the relay should end with its stream")
        self.assertEqual(relayed.getvalue(), "".join(KEPT))

    def test_passes_bytes_that_are_not_text_on_as_escapes(self):
        relayed = io.StringIO()
        relay_without_known_noise(io.BytesIO(b"caf\xe9\n"), relayed).join(timeout=10)
        self.assertEqual(relayed.getvalue(), "caf\\xe9\n")


if __name__ == "__main__":
    unittest.main(verbosity=2)
