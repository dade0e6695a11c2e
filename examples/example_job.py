"""Classical lamination analysis of a quasi-isotropic carbon/epoxy laminate.

The ply is a typical T300/5208 carbon/epoxy (values as commonly tabulated for
design); the laminate is [0/45/-45/90]s with 0.125 mm plies. The script builds
the ply stiffness, the laminate's ABD matrix and engineering constants, solves
the mid-plane strains and curvatures under a combined in-plane and bending
load, and reports the strains and stresses of every ply in its own axes, with
a maximum-stress check against the ply strengths.
"""
import numpy as np

import _qwelta as q

lamina, laminate, errors = q.lamina, q.laminate, q.errorhandling

# ---- material: T300/5208 carbon/epoxy (SI units: Pa, m) --------------------------
E1, E2, G12, NU12 = 181.0e9, 10.3e9, 7.17e9, 0.28
NU23 = 0.40
# Elastic constants vector (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23) from the
# transversely isotropic short form (E1, E2, nu12, nu23, G12).
PLY = lamina.getnyeproperties(np.array([E1, E2, NU12, NU23, G12]))
STRENGTH = {"Xt": 1500e6, "Xc": 1500e6, "Yt": 40e6, "Yc": 246e6, "S12": 68e6}

# ---- layup: [0/45/-45/90]s, first ply at the bottom ------------------------------
ANGLES = np.array([0.0, 45.0, -45.0, 90.0, 90.0, -45.0, 45.0, 0.0])
T_PLY = 0.125e-3
NPLY = len(ANGLES)
THICK = np.full(NPLY, T_PLY)
ELASTIC = np.tile(PLY.reshape(9, 1), (1, NPLY))
H = THICK.sum()

# ---- load: resultants per unit width (N/m) and moments per unit width (N m/m) -----
LOAD = np.array([150e3, -40e3, 25e3, 8.0, 0.0, -2.0])  # Nx, Ny, Nxy, Mx, My, Mxy


def table(title, header, rows, fmt):
    print(f"\n{title}")
    widths = [max(len(h), 10) for h in header]
    print("  ".join(h.rjust(w) for h, w in zip(header, widths)))
    for row in rows:
        print("  ".join((fmt(v) if not isinstance(v, str) else v).rjust(w) for v, w in zip(row, widths)))


def matrix(title, m, scale, unit):
    print(f"\n{title} [{unit}]")
    for row in m / scale:
        print("  " + "  ".join(f"{(v if abs(v) >= 5e-4 else 0.0):10.3f}" for v in row))


errors.rsxerr(1)
print("Quasi-isotropic T300/5208 laminate [0/45/-45/90]s, "
      f"{NPLY} plies of {T_PLY * 1e3:.3f} mm, h = {H * 1e3:.3f} mm")

# Ply stiffness: on-axis reduced (plane-stress) stiffness Q.
Q = lamina.getnyestiffnessmatrix(PLY, 3)
matrix("On-axis reduced stiffness Q of the ply", Q, 1e9, "GPa")

# Laminate stiffness.
A = laminate.getamatrix(ELASTIC, ANGLES, THICK)
B = laminate.getbmatrix(ELASTIC, ANGLES, THICK)
D = laminate.getdmatrix(ELASTIC, ANGLES, THICK)
ABD = laminate.getabdmatrix(A, B, D)
matrix("A (membrane stiffness)", A, 1e6, "MN/m")
matrix("B (coupling stiffness)", B, 1e3, "kN")
matrix("D (bending stiffness)", D, 1.0, "N m")

eng = laminate.getengconstsfromabdmatrix(ABD, H)
table("Laminate engineering constants", ["behaviour", "Ex [GPa]", "Ey [GPa]", "Gxy [GPa]", "nu_xy"],
      [["membrane", eng[0] / 1e9, eng[1] / 1e9, eng[2] / 1e9, eng[3]],
       ["flexural", eng[4] / 1e9, eng[5] / 1e9, eng[6] / 1e9, eng[7]]], lambda v: f"{v:10.4f}")

# Mid-plane strains and curvatures: ABD se = load.
se = np.linalg.solve(ABD, LOAD)
table("Applied load", ["Nx [N/mm]", "Ny [N/mm]", "Nxy [N/mm]", "Mx [N]", "My [N]", "Mxy [N]"],
      [[LOAD[0] / 1e3, LOAD[1] / 1e3, LOAD[2] / 1e3, LOAD[3], LOAD[4], LOAD[5]]], lambda v: f"{v:10.2f}")
table("Mid-plane strains [microstrain] and curvatures [1/m]",
      ["eps0x", "eps0y", "gam0xy", "kx", "ky", "kxy"],
      [[se[0] * 1e6, se[1] * 1e6, se[2] * 1e6, se[3], se[4], se[5]]], lambda v: f"{v:10.3f}")

# Strains in ply axes at the bottom, middle and top of every ply, and the
# stresses they cause (sigma = Q eps in ply axes).
ply_strain = laminate.getsectionstrain(se, ANGLES, THICK)
positions = ("bottom", "middle", "top")
rows, worst = [], (0.0, "")
for k in range(NPLY):
    for j, where in enumerate(positions):
        eps = ply_strain[:, 3 * k + j]
        sig = Q @ eps
        z = laminate.getplyzcoord(THICK, k + 1, j)
        # maximum-stress criterion: the largest ratio of a stress to its strength
        ratios = {
            "fibre": sig[0] / STRENGTH["Xt"] if sig[0] >= 0 else -sig[0] / STRENGTH["Xc"],
            "matrix": sig[1] / STRENGTH["Yt"] if sig[1] >= 0 else -sig[1] / STRENGTH["Yc"],
            "shear": abs(sig[2]) / STRENGTH["S12"],
        }
        mode = max(ratios, key=ratios.get)
        if ratios[mode] > worst[0]:
            worst = (ratios[mode], f"ply {k + 1} ({ANGLES[k]:+.0f} deg), {where}, {mode}")
        rows.append([f"{k + 1}", f"{ANGLES[k]:+.0f}", where, f"{z * 1e3:.4f}", eps[0] * 1e6, eps[1] * 1e6,
                     eps[2] * 1e6, sig[0] / 1e6, sig[1] / 1e6, sig[2] / 1e6, f"{ratios[mode]:.3f} {mode}"])
table("Ply strains [microstrain] and stresses [MPa] in ply axes",
      ["ply", "angle", "position", "z [mm]", "eps1", "eps2", "gam12", "sig1", "sig2", "tau12", "max stress"],
      rows, lambda v: f"{v:10.2f}")

print(f"\nLargest maximum-stress ratio {worst[0]:.3f} at {worst[1]}: "
      f"first-ply failure load factor {1.0 / worst[0]:.2f}")
status = int(errors.errstat)
print("library error record:", "clear" if status == 0 else f"{status} {errors.errstring.item().decode().rstrip()}")
