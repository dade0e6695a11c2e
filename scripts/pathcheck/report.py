"""The report of the path check: each row's properties, one line each, on standard output, where the traces some
laws always write would mix in: the native code's standard output goes nowhere while the rows are examined."""
import contextlib
import os
import sys

from .properties import PROPERTIES


def report(results, stream=sys.stdout):
    for name, out in results.items():
        print(name, file=stream)
        for prop in PROPERTIES:
            if prop in out:
                status, text = out[prop]
                print(f"    {prop:<11}{status:<9}{text}", file=stream)


@contextlib.contextmanager
def native_output_silenced():
    """Standard output of the native code (the traces some laws always write) goes nowhere meanwhile."""
    sys.stdout.flush()
    saved, devnull = os.dup(1), os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, 1)
    try:
        yield
    finally:
        os.dup2(saved, 1)
        os.close(saved)
        os.close(devnull)
