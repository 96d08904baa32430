"""The turn reports in the game's log, read from the log's text as the player sees it."""

import re
from typing import NamedTuple

_REPORT = re.compile(r"^You are in room #(\d+) and have (\d+) arrows left\.\n"
                     r"The connecting rooms are: (\d+)  (\d+)  (\d+)  $", re.MULTILINE)


class turn_report(NamedTuple):
    room: int
    arrows: int
    exits: list


def turn_reports(log_text):
    """Every turn report in the log's text, oldest first."""
    return [turn_report(int(room), int(arrows), [int(exit) for exit in exits])
            for room, arrows, *exits in _REPORT.findall(log_text)]


def last_turn_report(log_lines):
    """The newest turn report in the log's lines; fails showing the log's end if there is none."""
    reports = turn_reports("\n".join(log_lines) + "\n")
    if not reports:
        raise AssertionError("no turn report in the log:\n" + "\n".join(log_lines[-12:]))
    return reports[-1]
