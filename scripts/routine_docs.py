"""What the module's docstrings say of its routines and namespaces: a routine's parameters (name, kind, rank,
element type, bounds, whether optional or changed in place) in signature order, and a namespace's shared
variables."""
import re


class Param:
    def __init__(self, name, desc, optional):
        self.name, self.desc, self.optional = name, desc, optional
        m = re.search(r"rank-(\d+) array\((?:(\w+),)?'(\w)'\)(?: with bounds \(([^)]*)\))?", desc)
        self.rank = int(m.group(1)) if m else None
        self.elem = m.group(3) if m else None
        self.bounds = [b.strip() for b in m.group(4).split(",")] if m and m.group(4) else []
        self.inout = desc.startswith("in/output")
        if desc.startswith("call-back function"):
            self.kind = "callback"
        elif "input tuple" in desc:
            self.kind = "extra"
        elif self.name.startswith("overwrite_"):
            self.kind = "overwrite"
        elif self.rank == 0:
            self.kind = "scalar_array"
        elif self.rank:
            self.kind = "array"
        elif "string(" in desc:
            self.kind = "text"
        elif "complex" in desc:
            self.kind = "complex"
        elif "float" in desc:
            self.kind = "real"
        else:
            self.kind = "int"


def parse_doc(doc):
    """The routine's parameters in signature order (required, then optional)."""
    lines = doc.split("\n")
    params, section = [], None
    for line in lines:
        if line in ("Parameters", "Other Parameters", "Returns", "Notes"):
            section = line
            continue
        m = re.match(r"^(\w+) : (.*)$", line)
        if m and section in ("Parameters", "Other Parameters"):
            params.append(Param(m.group(1), m.group(2), section == "Other Parameters"))
    return params


def namespace_variables(ns):
    """The names of a namespace's shared variables, from its docstring."""
    return re.findall(r"^(\w+) : '.'-(?:scalar|array)", ns.__doc__ or "", re.M)
