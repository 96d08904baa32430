"""A program's windows as a screen reader finds them on the accessibility bus (AT-SPI,
through Debian's pyatspi): objects found by role and name, pressed through their actions,
read and typed into through their text interfaces, and the events they raise. Roles are
pyatspi's role constants (pyatspi.ROLE_PUSH_BUTTON, ...), compared by value: their names
change between versions of AT-SPI ("push button" became "button"). Every wait keeps the
bus's events flowing while it waits."""

import pyatspi
from gi.repository import Atspi, GLib

import virtual_desktop

# A program that stops answering fails the call in this many milliseconds instead of
# hanging the test.
Atspi.set_timeout(10_000, 15_000)


def deliver_events():
    """Hands the events that have arrived so far to their listeners."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(condition, what, timeout=30.0):
    """Returns condition()'s first true value, delivering events meanwhile; fails naming
    `what` if none comes in time."""
    def delivered_then_checked():
        deliver_events()
        return condition()
    return virtual_desktop.wait_until(delivered_then_checked, what, timeout)


def application(pid, timeout=30.0):
    """The accessible application of process `pid`, once it has joined the bus."""
    desktop = pyatspi.Registry.getDesktop(0)

    def joined():
        for index in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(index)
            if candidate is not None and candidate.get_process_id() == pid:
                return candidate
        return None
    return wait_until(joined, f"process {pid} on the accessibility bus", timeout)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def role(accessible):
    """The object's role as its name reads in this version of AT-SPI, for messages."""
    return accessible.getRoleName()


def role_name(role_constant):
    return Atspi.role_get_name(role_constant)


def children(accessible):
    return [child for child in (accessible.getChildAtIndex(i) for i in range(accessible.childCount))
            if child is not None]


def descendants(accessible):
    """Every object below `accessible`, depth first."""
    for child in children(accessible):
        yield child
        yield from descendants(child)


def window(application, name):
    """The showing top-level window of the application named `name`, or None."""
    for candidate in children(application):
        if candidate.name == name and showing(candidate):
            return candidate
    return None


def wait_for_window(application, name, timeout=30.0):
    return wait_until(lambda: window(application, name), f'a window "{name}" on the bus', timeout)


def wait_for_window_gone(application, name, timeout=30.0):
    wait_until(lambda: window(application, name) is None, f'the window "{name}" to close', timeout)


def find(within, role_constant, name):
    """The showing object below `within` with that role and name; fails listing what is
    there if there is none."""
    for candidate in descendants(within):
        if candidate.getRole() == role_constant and candidate.name == name and showing(candidate):
            return candidate
    raise AssertionError(f'no {role_name(role_constant)} "{name}" in "{within.name}"; it holds:\n'
                         + tree(within))


def tree(accessible, depth=1):
    """The objects below `accessible` as indented lines of role, name and description."""
    lines = []
    for child in children(accessible):
        line = "  " * depth + f"[{role(child)}] {child.name!r}"
        if child.description:
            line += f" ({child.description[:60]!r})"
        lines.append(line)
        lines.append(tree(child, depth + 1))
    return "\n".join(line for line in lines if line)


def do_action(accessible, action_name):
    """Does the object's action of that name, as a screen reader's command would."""
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action_name not in names:
        raise AssertionError(f'"{accessible.name}" offers {names}, not {action_name}')
    actions.doAction(names.index(action_name))


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def move_caret(accessible, offset):
    """Moves the object's caret, as a screen reader's review commands do, and returns
    where the object then says its caret is."""
    text = accessible.queryText()
    if not text.setCaretOffset(offset):
        raise AssertionError(f'"{accessible.name}" refused to move its caret to {offset}')
    return text.caretOffset


def line_at(accessible, offset):
    """The line, as shown, holding the offset, as a screen reader reads the line at its
    caret."""
    content, _, _ = accessible.queryText().getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
    return content


def set_text(accessible, text):
    """Replaces the text of an editable object through its editable-text interface."""
    if not accessible.queryEditableText().setTextContents(text):
        raise AssertionError(f'"{accessible.name}" refused the text {text!r}')


class listening:
    """Records the events of one type on the bus while it is entered, as (object name,
    what the event tells)."""

    def __init__(self, event_type, told):
        self.event_type = event_type
        self.told = told
        self.seen = []

    def _heard(self, event):
        self.seen.append((event.source.name if event.source else None, self.told(event)))

    def __enter__(self):
        pyatspi.Registry.registerEventListener(self._heard, self.event_type)
        return self

    def __exit__(self, *exc):
        pyatspi.Registry.deregisterEventListener(self._heard, self.event_type)
        return False


def text_insertions():
    """Listens for text inserted anywhere, as (object name, inserted text)."""
    return listening("object:text-changed:insert", lambda event: str(event.any_data))


def caret_moves():
    """Listens for carets moved anywhere, as (object name, new caret offset)."""
    return listening("object:text-caret-moved", lambda event: event.detail1)
