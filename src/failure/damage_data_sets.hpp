// Damage data sets: the stored damage zones of the damage record and the
// integration points that lie in them.
//
// Zones are stored per damage kind (1 general, 2 fibre, 3 matrix, 4
// delamination per ply interface, 5 core), ply and site as two semi-axes of
// an ellipse in the ply plane, or per ply, kind and site as a polygon in
// damagedata::dmgpoints. Each site has a reference plane in dmgplane (centre
// in entries 1-3, the site angle as the last value before the first entry
// equal to -huge).
//
// Called from the host, no routine reads or writes past a record array: a
// ply, section, kind or site that an array does not hold records error -2 and
// leaves every output as it came (false for PointInDamage).
#pragma once

#include "core/native.hpp"

namespace qw {

// Raises the damage flags sdv(1..5) of a point (gpcoords) of ply ilay of
// section isec that lies in a stored zone of its kind, the buckling flag
// sdv(6) and the knock-down sdv(12) when it lies in the delamination zone of
// a buckling sublaminate (the lowest knock-down of the sites whose zones
// hold it; sdv(12) is at most 1 while delamination zones exist). Computes
// the buckling lists on first use, for every site alike: in each section the
// delaminations lie along the lower ply of their interface in that section
// (delamdds(3, i, site) is set to the angle of ply i in section 1). A point's
// damage thus does not depend on the order of the sites.
void GetDamageFromDDS(Real* sdv, const Real* gpcoords, const Real* refcos, const Int* ilay, const Int* isec);

// Grows the zones of site idmg for ply ilay so that they reach the point of
// every kind whose flag sdv(k) is at least 1: each half-axis becomes at least
// the point's distance from refcoords along it, in the axes in which
// GetDamageFromDDS tests the site's zones (the ply axes turned by the site
// angle plus the ply angle). Creates the damage records when they do not
// exist (ierror: the status of allocatedamagedata).
void UpdateDDS(Int* ierror, const Real* sdv, const Real* gpcoords, const Real* refcoords, const Real* refcos,
               const Int* ilay, const Int* isec, const Int* idmg);

// The damage growth of a failed point of ply ilay of section isec (sdv(1:5)
// its flags): every kind whose flag is at least 1 and that no zone of its
// kind holds (tested as GetDamageFromDDS tests it) grows, by UpdateDDS from
// the site's centre, the zones of the site whose centre lies nearest the
// point in the ply plane (of two alike, the lower site number; a site whose
// centre has an unset entry is not grown). A point inside a zone of its kind
// lies within it already: that kind grows nothing. Creates the damage
// records when they do not exist (ierror: the status of allocatedamagedata).
void GrowDamageSites(Int* ierror, const Real* sdv, const Real* gpcoords, const Real* refcos, const Int* ilay,
                     const Int* isec);

// Whether point lies in the zone: the polygon of dmgpoints(:, layid, modeid,
// dmgid) when it holds more than five values, else the ellipse of semi-axes
// a, b turned by dmgangle + plyangle (degrees). false when skip is true.
Logical PointInDamage(const Real* point, const Real* dmgcos, const Real* dmgorigin, const Real* dmgangle,
                      const Real* plyangle, const Real* a, const Real* b, const Int* modeid, const Int* dmgid,
                      const Int* layid, const Logical* skip);

// For mdmg >= 1: halfaxis(i) := max(halfaxis(i), |x_i|) with (x1, x2) the
// point's coordinates in the plane of refcos through refcoords, its axes
// turned by theta degrees.
void getextentofprojecteddamage(Real* halfaxis, const Real* gpcoords, const Real* refcoords, const Real* refcos,
                                const Real* theta, const Real* mdmg);

}  // namespace qw
