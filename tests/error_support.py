"""Reading the first-error record in tests."""
import numpy as np

import _qwelta


def message():
    """The recorded message without its trailing blanks."""
    return bytes(np.asarray(_qwelta.errorhandling.errstring).item()).decode().rstrip()
