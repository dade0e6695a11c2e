"""A job run the way a finite-element solver runs it through the user routines.

The solver side of the library: the job is started from its input deck
(examples/solver_job/plate.inp) and the four card files beside it (step,
section, material and damage card), which fill the shared records; then, in
the tension step, every increment is opened, the material point of each ply
of one shell integration point is called with the solver's argument list, and
the increment is closed; last the job is ended, which releases the records.

The point belongs to a quasi-isotropic [0/45/-45/90]s carbon/epoxy strip
pulled along x (membrane strain, Poisson contraction of the laminate). Each
ply's point finds its elastic constants in the material record through the
ply and section numbers in its state variables 21 and 22, as in a job whose
material takes a single property.
"""
import pathlib

import numpy as np

import _qwelta as q

top, job, errors = q.toplevel, q.jobdata, q.errorhandling
HERE = pathlib.Path(__file__).resolve().parent / "solver_job"

STEP = 2                     # the tension step of the deck
INCREMENTS = 4
STRAIN_X = 0.0044            # total strain along x at the end of the step
POISSON = 0.31               # the laminate's in-plane Poisson ratio
NSTATV = 40                  # the damage state block: ply and section in 21, 22


def control(lop, kinc=0, time=(0.0, 0.0), dtime=0.0, kstep=STEP):
    """One call of the job-control routine (the solver's UEXTERNALDB)."""
    top.uexternaldb_iocontrol(lop, 0, np.array(time), dtime, kstep, kinc)


def check(what):
    if int(errors.errstat) != 0:
        text = bytes(np.asarray(errors.errstring).item()).decode().rstrip()
        raise SystemExit(f"{what}: error {int(errors.errstat)}: {text}")


def ply_strain(strain_xy, angle):
    """Laminate strains (ex, ey, gxy) in the axes of a ply at `angle` degrees."""
    c, s = np.cos(np.radians(angle)), np.sin(np.radians(angle))
    ex, ey, gxy = strain_xy
    return np.array([ex * c * c + ey * s * s + gxy * c * s,
                     ex * s * s + ey * c * c - gxy * c * s,
                     2 * (ey - ex) * c * s + gxy * (c * c - s * s)])


def material_point(stress, statev, stran, dstran, kinc, time, dtime, ply):
    """The lamina material of one ply (the solver's UMAT), plane stress."""
    z = np.zeros(3)
    out = top.umat_lamina(
        stress, statev, 0.0, 0.0, 0.0, 0.0, z, z, 0.0, stran, dstran, np.array(time), dtime, 293.15, 0.0,
        np.zeros(1), np.zeros(1), "QI_CFRP", 2, 1, np.array([1.0]), np.zeros(3), np.eye(3), 1.0, 1.0,
        np.eye(3), np.eye(3), 1, 1, ply, 1, np.array([STEP, 0, 0, 0], np.int32), kinc)
    return out[0], out[1], out[2]


# ---- job start: deck and card files ------------------------------------------------
errors.rsxerr(1)
job.jobfilepath = str(HERE / "plate")      # the deck is plate.inp
job.joboutdir = str(HERE)                  # the card files
control(0)
check("job start")

sec, mat, dmg = q.sectiondata, q.materialdata, q.damagedata
angles = sec.plyorientation[:, 0].copy()
nplies = int(sec.nplies)
print("Job started from", HERE.name + "/plate.inp")
print(f"  steps: {int(job.nsteps)}, kinds {job.stepid.tolist()} (0 set-up, 2 structural response)")
print(f"  section 1: {nplies} plies, angles {angles.tolist()}, thickness {sec.plythickness[:, 0].sum():g}")
print(f"  material 1: E1 = {mat.peprops[0, 0, 0]:g}, E2 = {mat.peprops[1, 0, 0]:g}, "
      f"G12 = {mat.peprops[6, 0, 0]:g} MPa")
interface = int(np.flatnonzero(dmg.delamdds[0, :, 0])[0]) + 1
print(f"  damage site 1 at ({', '.join(f'{v:g}' for v in dmg.dmgplane[:3, 0])}): delamination "
      f"{dmg.delamdds[0, interface - 1, 0]:g} x {dmg.delamdds[1, interface - 1, 0]:g} "
      f"between plies {interface} and {interface + 1}")
strengths = mat.psprops[:10, :, 0].copy()  # Xt Yt Zt Xc Yc Zc S12 S13 S23 ILSS per ply

# ---- the tension step: increments of one integration point ---------------------------
stress = [np.zeros(3) for _ in range(nplies)]
statev = []
for ply in range(1, nplies + 1):
    sv = np.zeros(NSTATV)
    sv[20], sv[21] = ply, 1                # ply and section of the material record
    statev.append(sv)

total = np.zeros(3)
dtime = 1.0 / INCREMENTS
print(f"\nStep {STEP}: {INCREMENTS} increments to ex = {STRAIN_X:g}")
for kinc in range(1, INCREMENTS + 1):
    time = ((kinc - 1) * dtime, 1.0 + (kinc - 1) * dtime)       # step time, total time
    control(1, kinc, time, dtime)                                # increment start
    step = np.array([STRAIN_X, -POISSON * STRAIN_X, 0.0]) * dtime
    for k, angle in enumerate(angles):
        stran, dstran = ply_strain(total, angle), ply_strain(step, angle)
        stress[k], statev[k], ddsdde = material_point(stress[k], statev[k], stran, dstran, kinc, time, dtime, k + 1)
    check(f"increment {kinc}")
    total += step
    control(2, kinc, time, dtime)                                # increment end
    print(f"  increment {kinc}: ex = {total[0]:.4f}, sigma_22 of the 90-degree ply = {stress[3][1]:8.2f} MPa")

control(3)                                                       # job end: records released
print("Job ended; the records are released:", job.stepid is None and mat.peprops is None)

# ---- the stresses at the end of the step ------------------------------------------
print("\nPly stresses in ply axes at the end of the step (MPa), maximum-stress index")
print(f"{'ply':>4}{'angle':>7}{'sigma_11':>11}{'sigma_22':>11}{'tau_12':>11}{'index':>8}")
for k, angle in enumerate(angles):
    s11, s22, s12 = np.where(np.abs(stress[k]) < 1e-9, 0.0, stress[k])
    xt, yt, xc, yc, s = strengths[[0, 1, 3, 4, 6], k]
    index = max(s11 / xt if s11 >= 0 else -s11 / xc, s22 / yt if s22 >= 0 else -s22 / yc, abs(s12) / s)
    print(f"{k + 1:>4}{angle:>7.0f}{s11:>11.2f}{s22:>11.2f}{s12:>11.2f}{index:>8.3f}"
          + ("  fails" if index >= 1.0 else ""))
