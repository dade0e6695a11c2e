"""The records a fatigue step's damage field reads to look up a point's element, for tests that drive it over a
model of their own: one section of plies of a carbon-epoxy ply, every failure mode on."""
import numpy as np

import _qwelta as q

sd, md = q.sectiondata, q.materialdata


def one_section_fatigue_job(nelem, plies):
    """A fatigue step (solver step 2) over `nelem` elements of one section of `plies` plies, one section point
    each."""
    q.jobdata.stepid = np.array([0, 1], np.int32)
    sd.nplies, sd.nsec = plies, 1
    sd.secidlist = np.array([1], np.int32)
    sd.plyorientation = np.zeros((plies, 1), order="F")
    sd.plythickness = np.full((plies, 1), 0.125, order="F")
    md.psprops = np.asfortranarray(np.broadcast_to(np.array([2e3, 50, 45, 1.2e3, 200, 190, 70, 72, 60, 80.0])
                                                   [:, None, None], (10, plies, 1)))
    md.peprops = np.asfortranarray(np.broadcast_to(np.array([140e3, 10e3, 9.5e3, 0.3, 0.31, 0.45, 5e3, 4.8e3,
                                                             3.5e3])[:, None, None], (9, plies, 1)))
    md.pfflags = np.ones((5, plies, 1), np.int32, order="F")
    md.peflags = np.ones((5, plies, 1), np.int32, order="F")
    sd.nsectionpoints = np.ones(nelem, np.int32)
