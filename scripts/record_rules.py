"""The rules a record of the error record is held to, as a user reads it: it names the routine called (in any
case, underscores ignored), or a place in one of the job's files, or is a documented text kept whole; its
description is not cut (marked, or stopping inside a sentence another record of the same message carries on); it
gives as its cause no value the caller never passed; and where it names the routine after its description it
loses no sentence of advice that the routine named first would keep. scripts/nonfinite.py holds every call of the
suite to them; tests/python/test_record_survey.py every routine's refusals."""
import re

# A message that names a place in one of the job's files (it begins with the
# file and a line in it, or the file alone, or ends with the file's path)
# names the place the user must change: its text stays as the card pages give
# it.
JOB_FILE = r"\.(?:qwl|pes|inp|dat|msg|rst)"
FILE_PLACE = re.compile(rf"[^\s,:]*{JOB_FILE}(?: line \d|:)|(?:.*\s)?\S*{JOB_FILE}\s*$", re.I)
# Routines whose record is the caller's own message.
OWN_MESSAGE = {"errorhandling.xerr"}
# Documented texts whose words stay as written and fill the record so that the
# name of a routine that reaches them does not stand beside them: they are
# kept whole without it.
DOCUMENTED_WHOLE = {
    "The extreme value point of weighted stressdistribution curve can not be found":
        "dic.getcomprfailurebydic's note, 77 characters",
    "Error: No convergence while computing energy release rate!":
        "dg8.getenergyreleaserate8's refusal, reached by it and dg8.delaminationgrowthanalysis",
    "Unsupported number of properties or dimensions in GetGeneralizedNyeOnAxisSC.":
        "the on-axis stiffness's refusal, 78 characters, reached by the laws and points that build it",
    "Illegal host stiffness matrix in GetEshelbyTensor.":
        "the Eshelby tensor's refusal, reached by the micromechanics routines with names of up to 30 characters",
}
# What ends a record's description that the record could not hold whole.
CUT_MARK = "..."


def squeezed(text):
    return text.lower().replace("_", "")


def names_routine(message, qual):
    """Whether a record's message names the routine `qual` (namespace.routine) that was called, in any case
    and with underscores ignored, or names the place in one of the job's files, or is a documented text kept
    whole without the name."""
    return (squeezed(qual.rsplit(".", 1)[-1]) in squeezed(message) or bool(FILE_PLACE.match(message))
            or message in DOCUMENTED_WHOLE)


# A refusal of a value that is not finite: "<name>[(place)] not [a] finite ...", the routine called perhaps first.
NOT_FINITE = re.compile(r"^(?:\w+: )?([a-z_]\w*)(?:\([\d, :]*\))? not (?:a )?finite\b")


def foreign_cause(message, known):
    """The value a record refuses as not finite when the caller never passed it: a name that is none of
    `known` (the routine's arguments and the shared variables a caller sets), such as a matrix an inner routine
    built from the caller's plies; else None."""
    m = NOT_FINITE.match(message)
    return m.group(1) if m and m.group(1).lower() not in known else None


def description_cut(message):
    """Whether a record's message shows that its description was cut."""
    return message.endswith(CUT_MARK)


SENTENCE_END = re.compile(r"[.!?]+(?= |$)")


def named_after(qual, message):
    """The message without ", called by <routine>" where the routine called follows the description; else None."""
    called = f", called by {qual.rsplit('.', 1)[-1]}"
    return message.replace(called, "", 1) if called in message else None


def shown_texts(records):
    """The messages as written, as far as the records (routine, message) show them: without the routine's name
    in either layout; the caller's own messages left out."""
    shown = set()
    for qual, message in records:
        if qual in OWN_MESSAGE:
            continue
        name = qual.rsplit(".", 1)[-1]
        text = named_after(qual, message)
        if text is None:
            text = message[len(name) + 2:] if message.startswith(name + ": ") else message
        shown.add(text)
    return shown


def cut_short(records):
    """(text, a longer text of the same message) where a record stops inside a sentence that another record of
    the same message carries on past a blank: a description cut, mark or not. A text that ends a sentence has at
    most its advice left out; one carried on without a blank ("in FBLaRC05" and "in FBLaRC05_is") is another
    message."""
    shown = shown_texts(records)
    found = []
    for text in shown:
        if not text or text.endswith((".", "!", "?")):
            continue
        for longer in shown:
            if len(longer) > len(text) and longer.startswith(text) and longer[len(text)] == " ":
                found.append((text, longer))
    return sorted(found)


def lost_sentences(records, record=80):
    """(routine, message, the message with the routine first) of every record that names the routine after its
    description and so loses a sentence of advice that another record of the same message shows and that the
    routine named first would keep within the record's `record` characters."""
    shown = shown_texts(records)
    lost = []
    for qual, message in records:
        text = named_after(qual, message)
        if text is None:
            continue
        for longer in shown:
            if len(longer) <= len(text) or not longer.startswith(text):
                continue
            end = SENTENCE_END.search(longer, len(text))
            sentence = longer[len(text):end.end()] if end else None
            first = f"{qual.rsplit('.', 1)[-1]}: {text}{sentence}"
            if sentence and sentence.startswith(" ") and len(first) <= record:
                lost.append((qual, message, first))
    return sorted(lost)
