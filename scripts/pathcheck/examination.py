"""The examination of a row: each property's outcome (passed, excepted, failed or n/a, with its text), an
exception the property cannot honour failing it; and the material points of a namespace that no row drives."""
from .findings import Finding
from .properties import CHECKS, PROPERTIES
from .rows import excepted

# The material points of a namespace: the routines a host calls per integration point.
POINT_PREFIXES = ("umat_", "vumat_", "usermat_", "upermat_", "hypela_")


# the properties that judge an exception's scope piece by piece, and those that check what it claims
SCOPED, CLAIMED = ("tangent", "frames", "increments"), ("tangent", "units", "energy")


def misread_exception(exc, prop):
    """What an exception asks that its property cannot honour, or None."""
    if exc.holds is not None and prop not in SCOPED:
        return f"the {prop} property is judged on every path: an exception of it cannot hold on part of one"
    if exc.claim is not None and prop not in CLAIMED:
        return f"the {prop} property checks no claim of an exception"
    if exc.symmetries and prop != "frames":
        return f"the {prop} property turns no frame: an exception of it has no symmetries"
    if exc.holds is None and exc.claim is None and not exc.scope:
        return "the exception says nowhere where its reason holds"
    return None


def examine(point, properties=PROPERTIES):
    """Each property's outcome: (status, text); status passed, excepted, failed or n/a."""
    out = {}
    for prop in properties:
        if point.only and prop not in point.only:
            out[prop] = ("n/a", point.only_why)
            continue
        exc = excepted(point, prop)
        wrong = misread_exception(exc, prop) if exc is not None else None
        if wrong:
            out[prop] = ("failed", wrong)
            continue
        if prop == "frames" and not point.isotropic and prop not in point.exceptions:
            if not point.axis1:
                out[prop] = ("failed", "not isotropic and no exception named")
                continue
            if not point.general_turns:
                out[prop] = ("failed", "turned about axis 1 only, and no reason named why not in general")
                continue
        try:
            text = CHECKS[prop](point)
            status = "n/a" if text.startswith("n/a") else "passed"
            text = text[len("n/a: "):] if text.startswith("n/a: ") else text
        except Finding as f:
            status, text = "failed", str(f)
        except Exception as e:       # a refusal or a crash of a call is a finding too
            status, text = "failed", f"{type(e).__name__}: {e}"
        if prop in point.notes and status != "n/a":
            text = f"{text} ({point.notes[prop]})"
        if exc is not None and exc.whole():
            # not judged at all: the reason, where it holds, and what the property would say
            text = f"{exc.text()} [{'fails' if status == 'failed' else 'passes'}: {text}]"
            status = "excepted"
        out[prop] = (status, text)
    return out


def undriven(points, namespace):
    """The material points of a namespace that no row of the table drives."""
    names = [n for n in dir(namespace) if n.startswith(POINT_PREFIXES)]
    driven = {r for p in points for r in p.routines}
    return sorted(set(names) - driven)
