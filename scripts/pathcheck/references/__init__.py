"""References of the path check: the stress at the ends of a path's segments written from a model's own
equations with numpy (and scipy), independently of the library, and the elastic levels, criteria and closed
forms the properties compare with; importing nothing of the library (support/ gives the frames and the
orthotropic stiffness). By law family:

    history.py        a path's segments as a reference reads them
    tensors.py        strain and stress tensors of Nye vectors
    elastic.py        stiffnesses and linear elastic levels (a bimodular ply, a woven ply)
    plane_stress.py   the plane-stress level and thickness strain of a 3D level
    criteria.py       failure criteria in closed form
    plasticity.py     Mises plasticity, in 3D and in plane stress
    curing.py         the curing thermoset's Prony series
    resin.py          the resin's laws, its endochronic viscoplastic law and its fatigue life
    fibre.py          the fibre point
    lamina.py         the linear elastic ply degraded in an image-correlation step
    explicit.py       the explicit damage plies once damaged
    shokrieh.py       the Shokrieh ply's degradation and fatigue

A reference is a function (props, segments) -> array (segments x 6) of Nye stresses, or None for a path it
does not cover; a segment holds its end strain (Nye, engineering shears), its end temperature and its
duration, and the path starts from a zero strain at 293.15 K. Within a segment the strain and the
temperature change linearly with time, as the check drives them, and the reference is the limit of an
infinitely fine cut: the exact solution of the model's rate equations along that history.
"""
