"""The real screen reader, Orca, on a virtual desktop of its own: it speaks through
speech-dispatcher to a sound device that plays nothing, and what it spoke is read back from
its debug output.

Run inside a session bus of its own (own_session.py). Orca's settings, speech-dispatcher's
settings and the sound settings all live in a scratch home folder, so nothing of the
machine's own desktop or of the user running the test is read or changed.

With GRONAX_KEEP_ORCA_LOG set to a file name, Orca's whole debug output is copied there
when the session ends: why Orca said something, or nothing, is in it."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import virtual_desktop

# How long the speech must stay quiet before what was said is taken as complete: Orca
# speaks what an event brings as it handles the event, and the events of one key press
# come within a fraction of a second of each other.
QUIET_SECONDS = 2.0

# speech-dispatcher's own settings with the sound going through ALSA (to the null device
# of the scratch home's .asoundrc) and espeak-ng as the one voice; without a sound card its
# usual PulseAudio output fails and takes the whole server down.
SPEECHD_SETTINGS = """
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
"""

# The last step of Orca's start, once its speech works, as Orca 43 (Debian 12) and Orca 48
# (Debian 13) log it: from then on it hears what applications tell it.
_LISTENING = re.compile(r"ORCA: Starting (registry|Atspi main event loop)")

# What Orca hands to speech-dispatcher: one line per utterance, wrapped in SSML marks, and
# an utterance with line breaks runs over several lines of the log. And an event Orca has
# queued to handle, with its source's role and name, as Orca 48 logs it; Orca 43 handles
# events in the order they come, Orca 48 by their priority: a window's activation and the
# focus first, other events that wait with them later.
_UTTERANCE_START = "SPEECH DISPATCHER: Speaking '<speak>"
_RECORD = re.compile(
    r"SPEECH DISPATCHER: Speaking '(?P<ssml><speak>.*?</speak>)'"
    r"|EVENT MANAGER: Queued (?P<event>\S+) for \[(?P<role>[^:\]\n]+): '(?P<name>[^\n]*?)'\] "
    r"in [^\n]* priority: \d+, counter: \d+$",
    re.DOTALL | re.MULTILINE)
_MARK = re.compile(r"<[^>]*>")
_ESCAPES = {"&lt;": "<", "&gt;": ">", "&quot;": '"', "&apos;": "'", "&amp;": "&"}


def _plain(ssml):
    text = _MARK.sub("", ssml)
    for escape, character in _ESCAPES.items():
        text = text.replace(escape, character)
    return " ".join(text.split())


class orca_session:
    """Orca running on `desktop`'s display, with the accessibility bus of the session bus
    this runs on. Everything it starts is ended on exit, by process id."""

    def __init__(self, desktop):
        self.desktop = desktop
        self._folder = None
        self._bus_launcher = None
        self._orca_terminal = None
        self._orca_pid = None
        self._log_path = None
        self._read_upto = 0
        self.utterances = []
        # (how many utterances came before it, event type, source's role, source's name)
        self.queued = []
        # The environment Orca runs in, for the program it is to read to run in too.
        self.env = None

    # The scratch folders and settings.

    def _write(self, path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)

    def _prepare_home(self):
        home = os.path.join(self._folder, "home")
        self._write(os.path.join(home, ".asoundrc"), "pcm.!default { type null }\n")
        with open("/etc/speech-dispatcher/speechd.conf", encoding="utf-8") as system:
            settings = system.read()
        self._write(os.path.join(home, ".config", "speech-dispatcher", "speechd.conf"),
                    settings + SPEECHD_SETTINGS)
        runtime = os.path.join(self._folder, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = {**self.desktop.env, "HOME": home, "XDG_RUNTIME_DIR": runtime,
                    "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                    "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
                    "XDG_CACHE_HOME": os.path.join(home, ".cache")}
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        os.makedirs(os.path.join(self._folder, "orca"))

    def __enter__(self):
        self._folder = tempfile.mkdtemp(prefix="gronax-orca-")
        try:
            self._prepare_home()
            self._bus_launcher = subprocess.Popen(
                ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                start_new_session=True)
            self._start_orca()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start_orca(self):
        # Orca writes its debug output to a file in blocks, seconds behind what it does,
        # but line by line to a terminal: `script` gives it one and copies every line to
        # the log file as it comes.
        self._log_path = os.path.join(self._folder, "orca.log")
        pid_path = os.path.join(self._folder, "orca.pid")
        prefs = os.path.join(self._folder, "orca")
        command = f"echo $$ > {pid_path}; exec orca -u {prefs} --debug-file=/dev/tty"
        self._orca_terminal = subprocess.Popen(
            ["script", "-qfec", command, self._log_path], env=self.env,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)

        def started():
            if self._orca_terminal.poll() is not None:
                raise RuntimeError("Orca ended at start-up:\n" + self._log_tail())
            if self._orca_pid is None and os.path.exists(pid_path):
                with open(pid_path, encoding="ascii") as file:
                    text = file.read().strip()
                self._orca_pid = int(text) if text else None
            return self._orca_pid is not None and _LISTENING.search(self._log()) is not None
        try:
            virtual_desktop.wait_until(started, "Orca to start speaking", timeout=60)
        except TimeoutError as timeout:
            raise TimeoutError(f"{timeout}\n{self._log_tail()}") from None

    def __exit__(self, *exc):
        for pid in (self._orca_pid, self._speech_dispatcher_pid()):
            _end(pid)
        if self._orca_terminal is not None:
            _end_process(self._orca_terminal)
        if self._bus_launcher is not None:
            # The launcher started the accessibility bus and its registry in its own
            # process group.
            _end_group(self._bus_launcher)
        if self._folder is not None:
            if os.environ.get("GRONAX_KEEP_ORCA_LOG"):
                shutil.copy(self._log_path, os.environ["GRONAX_KEEP_ORCA_LOG"])
            shutil.rmtree(self._folder, ignore_errors=True)
        return False

    def _speech_dispatcher_pid(self):
        if self._folder is None:
            return None
        path = os.path.join(self._folder, "runtime", "speech-dispatcher", "pid",
                            "speech-dispatcher.pid")
        try:
            with open(path, encoding="ascii") as file:
                return int(file.read().strip())
        except (OSError, ValueError):
            return None

    # What Orca spoke.

    def _log(self):
        try:
            with open(self._log_path, encoding="utf-8", errors="replace") as file:
                return file.read()
        except OSError:
            return ""

    def _log_tail(self, lines=40):
        return "\n".join(self._log().splitlines()[-lines:])

    def _read_new_utterances(self):
        log = self._log()
        # Only whole lines: the last may still be being written.
        end = log.rfind("\n") + 1
        if end <= self._read_upto:
            return
        chunk = log[self._read_upto:end]
        # An utterance whose closing quote has not been written yet is read next time, with
        # all that follows it.
        last_start = chunk.rfind(_UTTERANCE_START)
        whole = last_start if last_start >= 0 and "</speak>'" not in chunk[last_start:] else len(chunk)
        for match in _RECORD.finditer(chunk, 0, whole):
            if match.group("ssml") is not None:
                self.utterances.append(_plain(match.group("ssml")))
            else:
                self.queued.append((len(self.utterances), match.group("event"), match.group("role"),
                                    match.group("name")))
        self._read_upto += whole

    def spoken(self):
        """Every utterance so far, as plain text with runs of blanks made one space."""
        self._read_new_utterances()
        return list(self.utterances)

    def mark(self):
        """A point in the transcript to read on from."""
        return len(self.spoken())

    def since(self, mark):
        return self.spoken()[mark:]

    def queued_since(self, mark):
        """The events Orca has queued since `mark`, in the order it queued them, as (event
        type, source's role, source's name); always empty with an Orca that handles events
        in the order they come and so does not log its queue (Orca 43)."""
        self._read_new_utterances()
        return [event for event in self.queued if event[0] >= mark]

    def handles_events_by_priority(self):
        """Whether this Orca handles a window's activation and the focus ahead of events that
        came before them (Orca 48), as the queue it logs shows."""
        self._read_new_utterances()
        return bool(self.queued)

    def wait_until_quiet(self, timeout=30.0):
        """Waits until nothing new has been spoken for QUIET_SECONDS."""
        last_count = len(self.spoken())
        last_change = time.monotonic()

        def quiet():
            nonlocal last_count, last_change
            count = len(self.spoken())
            if count != last_count:
                last_count, last_change = count, time.monotonic()
            return time.monotonic() - last_change >= QUIET_SECONDS
        virtual_desktop.wait_until(quiet, "Orca to stop speaking", timeout)

    def wait_for_speech(self, mark, condition, what, timeout=30.0):
        """Waits until the utterances since `mark` satisfy condition(utterances); returns
        them."""
        def heard():
            said = self.since(mark)
            return said if condition(said) else None
        try:
            return virtual_desktop.wait_until(heard, what, timeout)
        except TimeoutError as timeout:
            raise AssertionError(f"{timeout}; Orca said since:\n" + transcript(self.since(mark))) from None


def transcript(utterances):
    return "\n".join(f"  {index:3}: {text}" for index, text in enumerate(utterances))


def _end(pid):
    if pid is None:
        return
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            return
        # Reaps it if it is a child of this process.
        try:
            os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            pass
        time.sleep(0.05)
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def _end_process(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def _end_group(process):
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
