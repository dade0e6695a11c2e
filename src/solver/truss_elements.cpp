#include "solver/truss_elements.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "elements/element_lengths.hpp"
#include "numerics/arithmetic_products.hpp"

namespace qw {

namespace {

constexpr Int kTrussDofs = 6;
constexpr Int kAxialLoad = 1001;          // implicit: axial load on node 2
constexpr Int kExplicitAxialLoad = 123;   // explicit: axial load on node 2
constexpr Int kExplicitDynamics = 17;

using Local = std::array<Real, 2>;
using Global = std::array<Real, kTrussDofs>;
using Transformation = std::array<Real, 2 * kTrussDofs>;   // T(2, 6), column-major

// The two node positions as a 3 x 2 array, from any coordinate layout.
struct TrussGeometry {
  std::array<Real, 6> nodes{};
  Transformation t{};
  Real length = 0.0;

  void set_up() {
    GetTruss3ElemLength(&length, nodes.data());
    GetTruss3TransformationMatrix(t.data(), nodes.data());
  }
  // T·x for six global values.
  Local to_local(const Real* x) const {
    Local y{};
    const Int two = 2, six = kTrussDofs;
    MatrixVectorProduct(t.data(), x, y.data(), &two, &six);
    return y;
  }
  // Tᵀ·y for two local values.
  Global to_global(const Local& y) const {
    Global x{};
    const Int two = 2, six = kTrussDofs;
    VectorMatrixProduct(y.data(), t.data(), x.data(), &six, &two);
    return x;
  }
  // Tᵀ·[[k, -k], [-k, k]]·T.
  void stiffness(Real k, MatView<Real> K) const {
    const auto T = mat(const_cast<Real*>(t.data()), 2, kTrussDofs);
    for (Int i = 1; i <= kTrussDofs; ++i)
      for (Int j = 1; j <= kTrussDofs; ++j) K(i, j) = k * (T(2, i) - T(1, i)) * (T(2, j) - T(1, j));
  }
};

// What one call of uel_truss reads besides its geometry: every real it reads
// must be a number, so that no answer is built on one that is not.
struct TrussReads {
  bool stiffness = false;     // E and A
  bool mass = false;          // rho and A
  bool displacement = false;  // u
  Int increments = 0;         // columns of du
  bool velocity = false, acceleration = false;
  bool alpha = false;         // params(1)
  bool newmark = false;       // params(2) and dtime: the mass term m / (beta dt^2)
  Int state = 0;              // svars(1:state)
  bool loads = false;         // adlmag and ddlmag of the axial loads
  bool acts = false;          // anything at all beyond the zeroing
};

TrussReads reads_of(Int request, Int procedure, Int incremental, bool axial_loads, Int ncol) {
  const bool is_static = procedure == 1 || procedure == 2;
  const bool is_dynamic = procedure == 11 || procedure == 12;
  TrussReads r;
  switch (request) {
    case 1:
      if (is_static) {
        r.stiffness = r.displacement = true;
        r.increments = incremental != 0 || axial_loads ? 1 : 0;
        r.loads = incremental == 0 && axial_loads;
      } else if (is_dynamic) {
        r.stiffness = r.mass = r.displacement = r.velocity = r.acceleration = r.alpha = r.newmark = true;
        r.state = 6;
      }
      break;
    case 2: r.stiffness = true; break;
    case 4: r.mass = true; break;
    case 5:
      r.stiffness = r.mass = r.displacement = r.acceleration = r.alpha = true;
      r.state = 12;
      break;
    case 6: r.stiffness = r.mass = r.displacement = r.velocity = true; break;
    case 100:
      if (is_static) {
        r.stiffness = r.displacement = true;
        r.increments = 1;
      } else if (procedure == 41) {
        r.stiffness = true;
        r.increments = std::min<Int>(ncol, 2);
      }
      break;
    default: break;
  }
  r.acts = r.stiffness || r.mass;
  return r;
}

// Position (from 1) of the first of n values that is not finite, 0 when all are.
Long first_non_finite(const Real* values, Long n) {
  const Real* bad = std::find_if(values, values + n, [](Real x) { return !std::isfinite(x); });
  return bad == values + n ? 0 : bad - values + 1;
}

// Checks what the call reads; on the first fault records it (-2, naming the
// argument and the element) and returns false: the element is refused, its
// right-hand sides and matrix zero, its state and energies as they came.
bool accept_truss_call(const TrussReads& r, const TrussGeometry& g, Int jelem, const Real* coords_xyz,
                       const Real* props, const Real* u, const MatView<Real>& du, const Real* v, const Real* a,
                       const Real* params, Real dtime, const Real* svars, const Int* jdltyp, const Real* adlmag,
                       const Real* ddlmag, Int ndload, Int mdload) {
  const auto refuse = [&](const std::string& what, Long index = 0) {
    record_error(kError, what, " in uel_truss, element " + std::to_string(jelem) + ".", {jelem, static_cast<Int>(index)});
    return false;
  };
  const auto finite = [&](const char* name, const Real* values, Long n) {
    const Long bad = first_non_finite(values, n);
    return bad == 0 || refuse(std::string("Non-finite ") + name, bad);
  };
  if (!finite("coords", coords_xyz, 6)) return false;
  if (!std::isfinite(g.length)) return refuse("Non-finite length");
  if (!(g.length > 0.0)) return refuse("Coincident nodes");
  // props(1) = E and props(3) = A make the stiffness, props(2) = rho and A the mass.
  for (Int k = 1; k <= 3; ++k) {
    const bool read = k == 3 ? r.stiffness || r.mass : k == 1 ? r.stiffness : r.mass;
    if (read && !std::isfinite(props[k - 1])) return refuse("Non-finite props(" + std::to_string(k) + ")", k);
  }
  if (r.displacement && !finite("u", u, kTrussDofs)) return false;
  for (Int col = 1; col <= r.increments; ++col)
    if (!finite("du", &du(1, col), kTrussDofs)) return false;
  if (r.velocity && !finite("v", v, kTrussDofs)) return false;
  if (r.acceleration && !finite("a", a, kTrussDofs)) return false;
  if (r.alpha && !std::isfinite(params[0])) return refuse("Non-finite params(1)", 1);
  if (r.newmark) {
    // The mass term m / (beta dt^2) of the dynamic matrix.
    if (!(params[1] > 0.0) || !std::isfinite(params[1])) return refuse("Newmark params(2) not positive", 2);
    if (!(dtime > 0.0) || !std::isfinite(dtime)) return refuse("Time increment dtime not positive");
  }
  if (!finite("svars", svars, r.state)) return false;
  if (r.loads) {
    const auto types = mat(jdltyp, mdload, 1);
    for (Int l = 1; l <= ndload; ++l) {
      if (types(l, 1) != kAxialLoad) continue;
      if (!std::isfinite(adlmag[l - 1])) return refuse("Non-finite adlmag", l);
      if (!std::isfinite(ddlmag[l - 1])) return refuse("Non-finite ddlmag", l);
    }
  }
  return true;
}

Real kinetic_energy(Real m, const Real* v) {
  Real e = 0.0;
  for (Int j = 0; j < kTrussDofs; ++j) e += 0.5 * m * v[j] * v[j];
  return e;
}

}  // namespace

void uel_truss(Real* rhs, Real* amatrx, Real* svars, Real* energy, const Int* ndofel, const Int* nrhs,
               const Int* nsvars, const Real* props, const Int* nprops, const Real* coords, const Int* mcrd,
               const Int* nnode, const Real* u, const Real* du, const Real* v, const Real* a, const Int* /*jtype*/,
               const Real* /*time*/, const Real* dtime, const Int* /*kstep*/, const Int* /*kinc*/,
               const Int* jelem, const Real* params, const Int* ndload, const Int* jdltyp,
               const Real* adlmag, const Real* /*predef*/, const Int* /*npredf*/, const Int* lflags,
               const Int* mlvarx, const Real* ddlmag, const Int* mdload, Real* /*pnewdt*/, const Int* /*jprops*/,
               const Int* /*njprop*/, const Real* /*period*/) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  const Int nd = *ndofel, ncol = *nrhs, ldr = *mlvarx, nsv = *nsvars;
  if (nd > 0) std::fill_n(amatrx, static_cast<Long>(nd) * nd, 0.0);
  if (ldr > 0 && ncol > 0) std::fill_n(rhs, static_cast<Long>(ldr) * ncol, 0.0);
  if (nd != kTrussDofs || ldr < kTrussDofs || ncol < 1 || *mcrd < 3 || *nnode < 2 || *nprops < 3 ||
      *ndload > *mdload) {
    record_error(kError, "Unsupported element dimensions.", " Check ndofel, mcrd, nnode, nprops.");
    return;
  }
  const Int procedure = lflags[0], request = lflags[2];
  const bool is_static = procedure == 1 || procedure == 2;
  const bool is_dynamic = procedure == 11 || procedure == 12;
  // The state values each request uses.
  const Int needed = (request == 1 && is_dynamic) || request == 5 ? 12 : request == 6 || request == 100 ? 6 : 0;
  if (nsv < needed) {
    record_error(kError, "Too few state variables", " in uel_truss.", {nsv, needed});
    return;
  }
  bool axial_loads = false;
  for (Int l = 1; l <= *ndload; ++l) axial_loads = axial_loads || jdltyp[l - 1] == kAxialLoad;
  const TrussReads reads = reads_of(request, procedure, lflags[3], axial_loads, ncol);
  if (!reads.acts) return;

  const auto c = mat(const_cast<Real*>(coords), *mcrd, *nnode);
  TrussGeometry g;
  for (Int node = 1; node <= 2; ++node)
    for (Int i = 1; i <= 3; ++i) g.nodes[3 * (node - 1) + (i - 1)] = c(i, node);
  const auto dU = mat(const_cast<Real*>(du), ldr, ncol);
  GetTruss3ElemLength(&g.length, g.nodes.data());
  if (!accept_truss_call(reads, g, *jelem, g.nodes.data(), props, u, dU, v, a, params, *dtime, svars, jdltyp,
                         adlmag, ddlmag, *ndload, *mdload))
    return;
  g.set_up();
  const Real e = props[0], rho = props[1], area = props[2];
  const Real k = e * area / g.length, m = 0.5 * rho * area * g.length;

  const auto R = mat(rhs, ldr, ncol);
  const auto K = mat(amatrx, nd, nd);
  const auto sv = vec(svars, std::max(nsv, 1));
  const auto en = vec(energy, 8);
  const Real alpha = params[0], beta = params[1], dt = *dtime;

  const Local ue = g.to_local(u);
  auto local_increment = [&](Int r) { return g.to_local(&dU(1, r)); };
  const Local due = local_increment(1);
  const Real stretch = ue[1] - ue[0], dstretch = due[1] - due[0];
  const Real force = k * stretch, dforce = k * dstretch;
  const Global sresid = g.to_global({-force, force});
  auto put_column = [&](Int r, const Global& x) {
    for (Int j = 1; j <= kTrussDofs; ++j) R(j, r) = x[j - 1];
  };
  auto incremental_energy = [&] { return 0.5 * force * dstretch + 0.5 * dforce * stretch + 0.5 * dforce * dstretch; };
  auto keep_first_column = [&] {
    std::fill_n(svars, nsv, 0.0);
    for (Int j = 1; j <= kTrussDofs; ++j) sv(j) = R(j, 1);
  };

  switch (request) {
    case 1:  // residual and Jacobian
      if (is_static && lflags[3] != 0) {
        g.stiffness(k, K);
        put_column(1, g.to_global({dforce, -dforce}));
        en(2) = incremental_energy();
      } else if (is_static) {
        g.stiffness(k, K);
        const auto types = mat(const_cast<Int*>(jdltyp), *mdload, 1);
        const auto magnitudes = mat(const_cast<Real*>(adlmag), *mdload, 1);
        const auto increments = mat(const_cast<Real*>(ddlmag), *mdload, 1);
        Real load = 0.0, dload = 0.0;
        for (Int l = 1; l <= *ndload; ++l) {
          if (types(l, 1) != kAxialLoad) continue;
          load += magnitudes(l, 1);
          dload += increments(l, 1);
          en(8) += (magnitudes(l, 1) - 0.5 * increments(l, 1)) * due[1];
        }
        put_column(1, g.to_global({force, -force + load}));
        if (ncol >= 2) put_column(2, g.to_global({0.0, dload}));
        en(2) = 0.5 * force * stretch;
      } else if (is_dynamic) {
        g.stiffness((1.0 + alpha) * k, K);
        for (Int j = 1; j <= kTrussDofs; ++j) K(j, j) += m / (beta * dt * dt);
        for (Int j = 1; j <= kTrussDofs; ++j) {
          R(j, 1) = -m * a[j - 1] - ((1.0 + alpha) * sresid[j - 1] - alpha * sv(j));
          sv(j + 6) = sv(j);
          sv(j) = sresid[j - 1];
        }
        en(1) = kinetic_energy(m, v);
        en(2) = 0.5 * force * stretch;
      }
      break;
    case 2:  // stiffness
      g.stiffness(k, K);
      break;
    case 4:  // mass
      for (Int j = 1; j <= kTrussDofs; ++j) K(j, j) = m;
      break;
    case 5:  // half-increment residual
      for (Int j = 1; j <= kTrussDofs; ++j)
        R(j, 1) = -m * a[j - 1] - (1.0 + alpha) * sresid[j - 1] + 0.5 * alpha * (sv(j) + sv(j + 6));
      break;
    case 6:  // initial acceleration
      for (Int j = 1; j <= kTrussDofs; ++j) {
        K(j, j) = m;
        R(j, 1) = -sresid[j - 1];
        sv(j) = sresid[j - 1];
      }
      en(1) = kinetic_energy(m, v);
      en(2) = 0.5 * force * stretch;
      break;
    case 100:  // perturbation
      if (is_static) {
        put_column(1, g.to_global({dforce, -dforce}));
        en(2) = incremental_energy();
        keep_first_column();
      } else if (procedure == 41) {
        for (Int r = 1; r <= std::min(ncol, 2); ++r) {
          const Local d = local_increment(r);
          const Real f = k * (d[1] - d[0]);
          put_column(r, g.to_global({f, -f}));
        }
        keep_first_column();
      }
      break;
    default:
      break;
  }
}

void vuel_truss(const Int* nblock, Real* rhs, Real* amass, Real* dtimestable, Real* svars, const Int* nsvars,
                Real* energy, const Int* nnode, const Int* ndofel, const Real* props, const Int* nprops,
                const Int* /*jprops*/, const Int* /*njprops*/, const Real* coords, const Int* ncrd, const Real* u,
                const Real* /*du*/, const Real* /*v*/, const Real* /*a*/, const Int* /*jtype*/,
                const Int* jelem, const Real* /*time*/, const Real* /*period*/, const Real* /*dtimecur*/,
                const Real* /*dtimeprev*/, const Int* /*kstep*/, const Int* /*kinc*/, const Int* lflags,
                const Real* /*dmassscalefactor*/, const Real* /*predef*/, const Int* /*npredef*/,
                const Int* jdltyp, const Real* adlmag) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  const Int nb = *nblock, operation = lflags[2];
  if (lflags[0] != kExplicitDynamics || nb <= 0) return;
  if (*ndofel != kTrussDofs || *nnode < 2 || *ncrd < 3 || *nprops < 3 || (operation == 2 && *nsvars < 2)) {
    record_error(kError, "Unsupported element dimensions.", " Check ndofel, ncrd, nnode, nprops.");
    return;
  }
  const Int nd = kTrussDofs;
  const auto c = View<const Real, 3>(coords, nb, *nnode, *ncrd);
  const auto U = mat(const_cast<Real*>(u), nb, nd);
  const auto R = mat(rhs, nb, nd);
  const auto M = View<Real, 3>(amass, nb, nd, nd);
  const auto sv = mat(svars, nb, std::max(*nsvars, 1));
  const auto en = mat(energy, nb, 12);
  const Real e = props[0], rho = props[1], area0 = props[2];
  const auto labels = vec(jelem, nb);

  // A refused element: its force (or mass) and stable increment zero, its
  // state and energy as they came.
  auto zero_outputs = [&](Int i) {
    for (Int j = 1; j <= nd; ++j) R(i, j) = 0.0;
    if (operation == 1)
      for (Int p = 1; p <= nd; ++p)
        for (Int q = 1; q <= nd; ++q) M(i, p, q) = 0.0;
    if (operation == 2) dtimestable[i - 1] = 0.0;
  };
  // The properties the operation reads, shared by the block: one that is not
  // a number refuses every element.
  const bool reads_mass = operation == 1 || operation == 2, reads_stiffness = operation == 2;
  for (Int k = 1; k <= 3; ++k) {
    const bool read = k == 3 ? reads_mass : k == 1 ? reads_stiffness : reads_mass;
    if (read && !std::isfinite(props[k - 1])) {
      record_error(kError, "Non-finite props(" + std::to_string(k) + ")", " in vuel_truss.", {k, 0});
      for (Int i = 1; i <= nb; ++i) zero_outputs(i);
      return;
    }
  }

  // The geometry of element i: its reference node positions, moved by its
  // displacements when `displaced`.
  auto geometry = [&](Int i, bool displaced) {
    TrussGeometry t;
    for (Int node = 1; node <= 2; ++node)
      for (Int j = 1; j <= 3; ++j)
        t.nodes[3 * (node - 1) + (j - 1)] = c(i, node, j) + (displaced ? U(i, 3 * (node - 1) + j) : 0.0);
    t.set_up();
    return t;
  };
  // One element refused; the record takes the first, named by its block
  // entry and its label.
  bool refused_one = false;
  auto refuse = [&](Int i, const char* what) {
    zero_outputs(i);
    if (!refused_one)
      record_error(kError, what, " in vuel_truss, element " + std::to_string(labels(i)) + ".", {i, labels(i)});
    refused_one = true;
  };
  auto finite_row = [&](auto&& value, Int n) {
    for (Int j = 1; j <= n; ++j)
      if (!std::isfinite(value(j))) return false;
    return true;
  };

  for (Int i = 1; i <= nb; ++i) {
    if (operation < 1 || operation > 3 || (operation == 3 && *jdltyp != kExplicitAxialLoad)) continue;
    if (!finite_row([&](Int j) { return c(i, (j - 1) / 3 + 1, (j - 1) % 3 + 1); }, nd)) {
      refuse(i, "Non-finite coords");
      continue;
    }
    const TrussGeometry g = geometry(i, false);
    const Real length0 = g.length > 0.0 ? g.length : kEpsilon;
    const Real mass0 = 0.5 * rho * area0 * length0;

    if (operation == 1) {
      for (Int p = 1; p <= nd; ++p)
        for (Int q = 1; q <= nd; ++q) M(i, p, q) = p == q ? mass0 : 0.0;
    } else if (operation == 2) {
      if (!finite_row([&](Int j) { return U(i, j); }, nd)) {
        refuse(i, "Non-finite u");
        continue;
      }
      if (!finite_row([&](Int j) { return sv(i, j); }, 2)) {
        refuse(i, "Non-finite svars");
        continue;
      }
      // The current geometry from the current nodal positions: a rigid
      // rotation leaves the bar unstretched and turns its force with it.
      const TrussGeometry cur = geometry(i, true);
      // A bar collapsed to a point has no axis, and its constant-volume area
      // and logarithmic strain no finite value: it is refused (so is one
      // whose length overflows).
      if (!(cur.length > 0.0)) {
        refuse(i, "Current length not positive");
        continue;
      }
      if (!std::isfinite(cur.length)) {
        refuse(i, "Non-finite current length");
        continue;
      }
      const Real length = cur.length;
      const Real area = area0 * length0 / length;   // constant volume
      const Real k = e * area / length;
      const Real force = e * area * std::log(length / length0);
      // Undamped: the damping ratio is zero (also for a massless element,
      // whose critical damping vanishes).
      const Real xi = 0.0;
      dtimestable[i - 1] = (std::sqrt(xi * xi + 1.0) - xi) * std::sqrt(2.0 * mass0 / k) * 0.99;
      const Global f = cur.to_global({-force, force});
      for (Int j = 1; j <= nd; ++j) R(i, j) = f[j - 1];
      // A state of zeros holds no earlier call: the bar starts from rest,
      // unloaded at its reference length, so the first increment adds the
      // work of the force over the elongation.
      const bool from_rest = sv(i, 1) == 0.0 && sv(i, 2) == 0.0;
      const Real length_before = from_rest ? length0 : sv(i, 1), force_before = from_rest ? 0.0 : sv(i, 2);
      en(i, 3) += 0.5 * (force_before + force) * (length - length_before);
      sv(i, 1) = length;
      sv(i, 2) = force;
    } else {
      // A dead load: along the bar as it was first laid out, whatever its turn
      // since; a bar laid out on one point has no axis to carry it.
      if (!(g.length > 0.0) || !std::isfinite(g.length)) {
        refuse(i, g.length > 0.0 ? "Non-finite length" : "Coincident nodes");
        continue;
      }
      const Global f = g.to_global({0.0, adlmag[i - 1]});
      for (Int j = 1; j <= nd; ++j) R(i, j) = f[j - 1];
    }
  }
}

bool TrussExtentsValid(Int ndofel, Int nrhs, Int nsvars, Int minsvars, Int nprops, Int mcrd, Int nnode,
                       Int mlvarx, const char* routine) {
  if (ndofel >= 6 && nrhs >= 1 && nsvars >= minsvars && nprops >= 3 && mcrd >= 3 && nnode >= 2 &&
      mlvarx >= 6 && mlvarx >= ndofel)
    return true;
  record_error(kError, std::string(routine) + ": element extents too small for a 2-node truss");
  return false;
}

void TrussDirections(Real* te, const Real* coords, Int mcrd) {
  const auto X = mat(coords, mcrd, 2);
  Real xyz[6] = {};
  for (int n = 1; n <= 2; ++n)
    for (int i = 1; i <= std::min<Int>(3, mcrd); ++i) xyz[(n - 1) * 3 + i - 1] = X(i, n);
  GetTruss3TransformationMatrix(te, xyz);
}

}  // namespace qw
