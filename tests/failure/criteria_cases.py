"""The 44 failure criteria with one ply state each: the arguments a test changes one at a time."""
import numpy as np

# A ply state with every component, fibre compression included, and strengths of a carbon/epoxy ply.
S = dict(s11=-300.0, s22=20.0, s33=5.0, s12=30.0, s13=10.0, s23=8.0)
X = dict(xt11=2000.0, xc11=1200.0, xt22=50.0, xc22=200.0, xt33=50.0, xc33=200.0, x12=70.0, x13=70.0, x23=40.0)
ELASTIC = dict(e11=140e3, e22=10e3, g12=5e3, nu12=0.3)
VECTOR = np.array([S["s11"], S["s22"], S["s33"], S["s12"], S["s13"], S["s23"]])


def pick(d, names):
    return {k: d[k] for k in names.split()}


# (module, Python name, routine as it names itself, keyword arguments, the strengths it takes as magnitudes)
CRITERIA = [
    # under tension: the state reads xt11 alone
    ("gpcollection", "gpmaxnominal", "GPMaxNominal", dict(s11=-S["s11"], xt11=2000.0, xc11=1200.0), "xt11"),
    ("gpcollection", "gpquadnominal", "GPQuadNominal", {**pick(S, "s11 s12 s13"), **pick(X, "xt11 x12 x13")},
     "xt11 x12 x13"),
    *[("gpcollection", name.lower(), name, {**pick(S, "s11 s22 s12"), **pick(X, "xt11 xc11 xt22 xc22 x12")},
       "xt11 xc11 xt22 xc22 x12")
      for name in ("GPLinInteraction", "GPQuadInteraction", "GPNorrisInteraction")],
    ("gpcollection", "gpyamadasuninteraction", "GPYamadaSunInteraction",
     {**pick(S, "s11 s12 s13"), **pick(X, "xt11 xc11 x12 x13")}, "xt11 xc11 x12 x13"),
    ("gpcollection", "gppolycamanho", "GPPolyCamanho",
     {**S, **pick(X, "xt11 xc11 xt22 xc22 x12 x13 x23")}, "xt11 xt22 x12 x23 x13 xc11 xc22"),
    ("gpcollection", "gppolynomial", "GPPolynomial", {**S, **X}, "xt11 xc11 xt22 xc22 xt33 xc33 x12 x13 x23"),
    ("fbcollection", "fblarc05", "FBLaRC05", {**S, **pick(X, "xt11 xc11 xt22 xc22 x12"), "g12": 5e3},
     "xt11 xc11 xt22 xc22 x12"),
    ("fbcollection", "fblarc05_is", "FBLaRC05_is",
     {**S, "s11": -800.0, "xt11_std": 2000.0, "xc11_std": 1200.0, "xt22_std": 50.0, "x23_std": 40.0, "x12_std": 70.0,
      "g12": 5e3}, "xt11_std xc11_std xt22_std x23_std x12_std"),
    ("fbcollection", "fblarc04", "FBLaRC04", {**S, **pick(X, "xt11 xc11 xt22 xc22 x12"), **ELASTIC},
     "xt11 xc11 xt22 xc22 x12"),
    ("fbcollection", "fbchangchang", "FBChangChang", {**pick(S, "s11 s12"), **pick(X, "xt11 xc11 x12")},
     "xt11 xc11 x12"),
    ("fbcollection", "fbhashin", "FBHashin", {**pick(S, "s11 s12 s13"), **pick(X, "xt11 xc11 x12 x13")},
     "xt11 xc11 x12 x13"),
    ("fbcollection", "fbchristensen", "FBChristensen", {**pick(S, "s11 s22 s33"), **pick(X, "xt11 xc11")},
     "xt11 xc11"),
    ("fbcollection", "fbbahei", "FBBahei",
     dict(stressvector=VECTOR, xlnorm=1200.0, xtnorm=50.0, xlshear=70.0, xtshear=40.0, mu=0.3),
     "xlnorm xtnorm xlshear xtshear"),
    ("mccollection", "mcrcklarc05", "MCrckLaRC05",
     {**pick(S, "s22 s33 s12 s13 s23"), **pick(X, "xt22 xc22 x12")}, "xt22 xc22 x12"),
    ("mccollection", "mcrcklarc04", "MCrckLaRC04", {**S, **pick(X, "xt11 xc11 xt22 xc22 x12"), **ELASTIC},
     "xc11 xt22 xc22 x12"),
    ("mccollection", "mcrckvdi2014", "MCrckVDI2014", {**S, **pick(X, "xt11 xc11 xt22 xc22 x12")},
     "xt11 xc11 xt22 xc22 x12"),
    ("mccollection", "mcrckspc3d", "MCrckSPC3D",
     {**pick(S, "s22 s33 s12 s13 s23"), **pick(X, "xt11 xc11 xt22 xc22 xt33 xc33"), "xt12": 70.0, "xt13": 70.0,
      "xt23": 40.0}, "xt22 xc22 xt33 xc33 xt12 xt13 xt23"),
    ("mccollection", "mcrckcamanho", "MCrckCamanho",
     {**pick(S, "s22 s33 s12 s13 s23"), **pick(X, "xt22 xc22 x12 x23")}, "xt22 x12 x23"),
    *[("mccollection", name.lower(), name, {**pick(S, "s22 s33 s12 s13 s23"), **pick(X, "xt22 xc22 x12")},
       "xt22 xc22 x12")
      for name in ("MCrckWiegand", "MCrckPuck", "MCrckCuntze2012")],
    ("mccollection", "mcrckcuntze2004", "MCrckCuntze2004",
     {**pick(S, "s22 s33 s12 s13 s23"), **pick(X, "xt22 xc22 x12 x13")}, "xt22 xc22 x12 x13"),
    ("mccollection", "mcrckchangchang", "MCrckChangChang", {**pick(S, "s22 s12"), **pick(X, "xt22 xc22 x12")},
     "xt22 xc22 x12"),
    ("mccollection", "mcrckchai", "MCrckChai", {**pick(S, "s22 s12 s23"), **pick(X, "xt22 xc22 x12 x23")},
     "xt22 xc22 x12 x23"),
    *[("mccollection", name.lower(), name,
       {**pick(S, "s22 s33 s12 s13 s23"), **pick(X, "xt22 xc22 xt33 xc33 x12 x13 x23")},
       "xt22 xc22 xt33 xc33 x12 x13 x23")
      for name in ("MCrckChristensen", "MCrckHashin1989")],
    ("mccollection", "mcrckhashincomplete", "MCrckHashinComplete",
     {**pick(S, "s22 s33 s12 s13 s23"), **pick(X, "xt22 xc22 x12 x23")}, "xt22 xc22 x12 x23"),
    ("mccollection", "mcrckhashin3d", "MCrckHashin3D",
     {**pick(S, "s22 s12 s13 s23"), **pick(X, "xt22 xc22 x12 x23")}, "xt22 xc22 x12 x23"),
    ("mccollection", "mcrckhashinps", "MCrckHashinPS", {**pick(S, "s22 s12"), **pick(X, "xt22 xc22 x12 x23")},
     "xt22 xc22 x12 x23"),
    ("mccollection", "mcrckbahei", "MCrckBahei", dict(stressvector=VECTOR, xnorm=50.0, xshear=70.0),
     "xnorm xshear"),
    ("delcollection", "dellee", "DelLee", dict(s33=5.0, s12=30.0, s13=10.0, xt33=50.0, xc33=200.0, ilss=80.0),
     "xt33 xc33 ilss"),
    ("delcollection", "delochoaengblom", "DelOchoaEngblom",
     dict(s33=5.0, s13=10.0, s23=8.0, xt33=50.0, xc33=200.0, ilss=80.0), "xt33 xc33 ilss"),
    *[("delcollection", name.lower(), name, dict(s33=5.0, s13=10.0, s23=8.0, xt22=50.0, xc22=200.0, ilss=80.0),
       "xt22 xc22 ilss")
      for name in ("DelHashin", "DelPuck")],
    ("delcollection", "delchoichang", "DelChoiChang",
     dict(s22l=20.0, s13l=10.0, s23u=8.0, xt22l=50.0, xc22l=200.0, ilssl=80.0, ilssu=80.0),
     "xt22l xc22l ilssl ilssu"),
    ("delcollection", "delchai", "DelChai",
     dict(s22l=20.0, s13l=10.0, s23u=8.0, xt22l=50.0, xc22l=200.0, x23u=40.0, ilssl=80.0, df1=1.0, df2=1.0,
          df3=1.0), "xt22l xc22l x23u ilssl"),
    *[("cccollection", name.lower(), name,
       dict(s33u=-1.0, s33m=-2.0, s33l=-1.5, taou=np.array([0.5, 0.2]), taom=np.array([0.3, 0.1]),
            taol=np.array([0.4, 0.6]), xc33=5.0, x13=1.5, x23=1.2, **extra), "xc33 x13 x23")
      for name, extra in (("CCPetras", {}), ("CCBesant", dict(besantexponent=2.0)))],
    ("gpcollection", "gpha", "GPHa", dict(stress=VECTOR / 10, xt=60.0, xc=90.0, np=2.0), "xt xc"),
    ("gpcollection", "gpraghava", "GPRaghava", dict(stress=VECTOR / 10, xt=60.0, xc=90.0), "xt xc"),
]
BY_NAME = {c[1]: c for c in CRITERIA}
