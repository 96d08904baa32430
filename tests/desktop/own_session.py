"""Runs a desktop test as a desktop session runs its programs: on a session bus of its own,
with a private runtime folder (XDG_RUNTIME_DIR) that the bus, the accessibility bus and the
settings store keep their sockets and files in, and with nothing of the session it is
started from: no display, no session bus, no accessibility bus. Without a bus in its
environment a program would have one started for it (autolaunched), or go without, as the
machine allows; here it always finds this one. The bus and the folder end with the test.

  own_session.py COMMAND [ARGUMENT...]

Exits with the command's status."""

import os
import shutil
import subprocess
import sys
import tempfile

from known_noise import relay_without_known_noise

NOT_PASSED_ON = ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                 "XDG_RUNTIME_DIR")


def main(command):
    # mkdtemp makes the folder readable by its owner alone, as a runtime folder must be.
    runtime = tempfile.mkdtemp(prefix="gronax-runtime-")
    env = {key: value for key, value in os.environ.items() if key not in NOT_PASSED_ON}
    env["XDG_RUNTIME_DIR"] = runtime
    # Where a program looks for the session bus when none is named, as under systemd. What
    # it and the services it starts print goes to the test's error output, without the
    # known noise.
    bus = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--nopidfile",
         f"--address=unix:path={runtime}/bus", "--print-address=1"],
        env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        text=True)
    relay = relay_without_known_noise(bus.stderr.buffer)
    try:
        # Printed once the bus takes connections.
        address = bus.stdout.readline().strip()
        if not address:
            sys.exit(f"the session bus did not start (status {bus.wait()})")
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        return subprocess.run(command, env=env, check=False).returncode
    finally:
        bus.terminate()
        try:
            bus.wait(timeout=10)
        except subprocess.TimeoutExpired:
            bus.kill()
            bus.wait()
        # The last lines, until the services the bus started have let go of its output too.
        relay.join(timeout=10)
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
