"""Reading the first-error record in tests."""
import numpy as np

import _qwelta


def message():
    """The recorded message without its trailing blanks."""
    return bytes(np.asarray(_qwelta.errorhandling.errstring).item()).decode().rstrip()


def card_record():
    """The record of a card reader: its level, its message and its first two integers (line, value or count)."""
    e = _qwelta.errorhandling
    return int(e.errstat), message(), np.asarray(e.errintv)[:2].tolist()


def unnamed(text, routine):
    """A message without the name of `routine`, the routine the caller called (first, or after ", called by"):
    the records of two routines that hand the same work to the same inner routine compare this way."""
    return text.replace(f"{routine}: ", "", 1).replace(f", called by {routine}", "", 1)
