"""The moves a keyboard player makes in the desktop games, on Linux and on Windows under
Wine alike. `game` is the test's handle on the running game: it opens dialogs by keys,
finds and dismisses windows, and reads the log (open_dialog, dialog, wait_until_gone,
dismiss_message_box, finish_command, desktop)."""

from turn_reports import last_turn_report

SUPERBAT = "A superbat got you. Flap, Flap, Flap..."
REPLAY = "*** Replaying same game ***"


def move_after_a_mistyped_room(test, game, log):
    """Asks to move into the player's own room, which is no exit ("Illegal room #. Try
    again."), then, asked again in a new dialog, into the first room next door. Returns the
    log with the lines the move added, and the turn report after it."""
    start = last_turn_report(log)
    move = game.open_dialog("alt+v", "Move ???")
    game.desktop.type_text(str(start.room))
    game.desktop.key("alt+o")
    game.wait_until_gone(move)
    game.dismiss_message_box("Illegal room #. Try again.")
    move = game.dialog("Move ???")
    destination = start.exits[0]
    game.desktop.type_text(str(destination))
    game.desktop.key("alt+o")
    game.wait_until_gone(move)
    added = game.finish_command(log)
    log = log + added
    after_move = last_turn_report(log)
    # A superbat may carry the player on, or the room may end the game.
    if not {SUPERBAT, REPLAY} & set(added):
        test.assertEqual(added[:2], ["", f"You are in room #{destination} and have "
                                     f"{start.arrows} arrows left."])
        test.assertEqual(after_move.room, destination)
    return log, after_move


def shoot_through_the_next_room_and_back(game, report):
    """Shoots through the first room next door and back into the player's own, which ends
    the game either way; returns the room the arrow went through first."""
    aim = game.open_dialog("alt+s", "Arrow's Path ???")
    through = report.exits[0]
    game.desktop.key("ctrl+a")
    game.desktop.type_text(str(through))
    game.desktop.key("Tab", "ctrl+a")
    game.desktop.type_text(str(report.room))
    game.desktop.key("alt+o")
    game.wait_until_gone(aim)
    return through
