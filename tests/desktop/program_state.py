"""What the programs of a desktop test are doing, for the report of a test that waited for
one of them in vain: each process the test's session started, with what each of its threads
waits in, and the waited-for program's stacks where gdb is installed."""

import os
import shutil
import subprocess

# The system calls a thread of these programs is usually found waiting in (x86-64 numbers).
WAITING_CALLS = {0: "read", 7: "poll", 23: "select", 61: "wait4", 202: "futex",
                 232: "epoll_wait", 270: "pselect6", 271: "ppoll", 281: "epoll_pwait",
                 35: "nanosleep", 230: "clock_nanosleep"}


def _read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return file.read().strip()
    except OSError:
        return None


def _thread_line(pid, thread):
    name = _read(f"/proc/{pid}/task/{thread}/comm")
    call = _read(f"/proc/{pid}/task/{thread}/syscall")
    if call is None:
        return f"    thread {thread} {name}: ended"
    number = call.split()[0]
    waits_in = (WAITING_CALLS.get(int(number), f"system call {number}")
                if number.isdigit() else call)
    return f"    thread {thread} {name}: {waits_in}"


def _threads(pid):
    """The process's thread ids, none once it has ended (as it may while it is looked at)."""
    try:
        return sorted(os.listdir(f"/proc/{pid}/task"), key=int)
    except OSError:
        return []


def _children(pid):
    children = set()
    for thread in _threads(pid):
        listed = _read(f"/proc/{pid}/task/{thread}/children") or ""
        children.update(int(child) for child in listed.split())
    return sorted(children)


def _process_lines(pid, depth=0):
    command = (_read(f"/proc/{pid}/cmdline") or "").replace("\0", " ").strip()
    if not command:
        return []
    lines = [f"{'  ' * depth}{pid} {command}"]
    lines += ["  " * depth + _thread_line(pid, thread) for thread in _threads(pid)]
    for child in _children(pid):
        lines += _process_lines(child, depth + 1)
    return lines


def _stacks(pid):
    if shutil.which("gdb") is None:
        return "(no gdb here for the program's stacks)"
    try:
        traced = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx",
                                 "-ex", "set print frame-arguments none",
                                 "-ex", "thread apply all bt 30"],
                                capture_output=True, text=True, timeout=60)
    except subprocess.TimeoutExpired:
        return "(gdb did not finish)"
    return "\n".join(line for line in traced.stdout.splitlines() if line.startswith(("#", "Thread")))


def program_state(pid):
    """A report of what the process `pid` and everything else the test's session runs are
    doing. The session is what the test's parent started: its bus, displays, window
    manager, services started on demand and the program."""
    session = os.getppid()
    lines = _process_lines(session) or _process_lines(pid)
    return "\n".join(["What is running:", *lines, f"The stacks of {pid}:", _stacks(pid)])
