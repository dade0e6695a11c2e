#include "solver/truss_elements.hpp"

#include <cmath>
#include <string>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "elements/element_lengths.hpp"

namespace qw {

namespace {

constexpr Real kTiny = 2.220446049250313e-16;

// Axial quantities of one implicit element.
struct TrussState {
  Real te[12] = {};   // 2 x 6 direction cosines
  Real length = 0.0;
  Real k = 0.0;       // axial stiffness E A / L
  Real m = 0.0;       // lumped nodal mass
  Real ue[2] = {};    // local displacements
  Real dl = 0.0;      // ue(2) - ue(1)
};

// b(6) = T^T (f1, f2).
void carry_back(const Real* te, Real f1, Real f2, Real* b) {
  const auto T = mat(te, 2, 6);
  for (int j = 1; j <= 6; ++j) b[j - 1] = T(1, j) * f1 + T(2, j) * f2;
}

// The local pair (T x)(1), (T x)(2) of a 6-vector x.
void to_local(const Real* te, const Real* x, Real* local) {
  const auto T = mat(te, 2, 6);
  local[0] = local[1] = 0.0;
  for (int j = 1; j <= 6; ++j) {
    local[0] += T(1, j) * x[j - 1];
    local[1] += T(2, j) * x[j - 1];
  }
}

}  // namespace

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
  Real xyz[6];
  for (int n = 1; n <= 2; ++n)
    for (int i = 1; i <= 3; ++i) xyz[(n - 1) * 3 + i - 1] = X(i, n);
  GetTruss3TransformationMatrix(te, xyz);
}

void UEL_Truss(Real* rhs, Real* amatrx, Real* svars, Real* energy, const Int* ndofel, const Int* nrhs,
               const Int* nsvars, const Real* props, const Int* nprops, const Real* coords, const Int* mcrd,
               const Int* nnode, const Real* u, const Real* du, const Real* v, const Real* a, const Int*,
               const Real*, const Real* dtime, const Int*, const Int*, const Int*, const Real* params,
               const Int* ndload, const Int* jdltyp, const Real* adlmag, const Real*, const Int*,
               const Int* lflags, const Int* mlvarx, const Real* ddlmag, const Int* mdload, Real*, const Int*,
               const Int*, const Real*) {
  const Int nd = *ndofel, nr = *nrhs, nm = *mlvarx;
  const auto R = mat(rhs, nm, nr);
  const auto K = mat(amatrx, nd, nd);
  for (Int r = 1; r <= nr; ++r)
    for (Int i = 1; i <= nm; ++i) R(i, r) = 0.0;
  for (Int j = 1; j <= nd; ++j)
    for (Int i = 1; i <= nd; ++i) K(i, j) = 0.0;
  if (!TrussExtentsValid(nd, nr, *nsvars, 12, *nprops, *mcrd, *nnode, nm, "UEL_Truss")) return;

  TrussState s;
  TrussDirections(s.te, coords, *mcrd);
  Real xyz[6];
  const auto X = mat(coords, *mcrd, *nnode);
  for (int n = 1; n <= 2; ++n)
    for (int i = 1; i <= 3; ++i) xyz[(n - 1) * 3 + i - 1] = X(i, n);
  GetTruss3ElemLength(&s.length, xyz);
  const Real E = props[0], rho = props[1], A = props[2];
  s.k = E * A / s.length;
  s.m = 0.5 * rho * A * s.length;
  to_local(s.te, u, s.ue);
  s.dl = s.ue[1] - s.ue[0];
  const auto DU = mat(du, nm, nr);
  Real due1[2];
  to_local(s.te, &DU(1, 1), due1);
  const Real ddl = due1[1] - due1[0];
  const Real F = s.k * s.dl, dF = s.k * ddl;
  Real sresid[6];
  carry_back(s.te, -F, F, sresid);

  const auto T = mat(s.te, 2, 6);
  auto set_stiffness = [&](Real factor) {
    for (int j = 1; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i)
        K(i, j) = factor * s.k * (T(1, i) - T(2, i)) * (T(1, j) - T(2, j));
  };
  auto kinetic = [&] {
    Real e = 0.0;
    for (int j = 0; j < 6; ++j) e += 0.5 * s.m * v[j] * v[j];
    return e;
  };
  const Real alpha = params[0], beta = params[1], dt = *dtime;
  const Int request = lflags[2], procedure = lflags[0];
  const bool is_static = procedure == 1 || procedure == 2;
  auto S = vec(svars, *nsvars);

  if (request == 1 && is_static && lflags[3] != 0) {
    set_stiffness(1.0);
    carry_back(s.te, dF, -dF, &R(1, 1));
    energy[1] = 0.5 * F * ddl + 0.5 * dF * s.dl + 0.5 * dF * ddl;
  } else if (request == 1 && is_static) {
    set_stiffness(1.0);
    Real load = 0.0, dload = 0.0;
    const Int nl = *ndload <= *mdload ? *ndload : *mdload;
    const auto JD = mat(jdltyp, *mdload, 1);
    const auto AD = mat(adlmag, *mdload, 1);
    const auto DD = mat(ddlmag, *mdload, 1);
    for (Int k = 1; k <= nl; ++k) {
      if (JD(k, 1) != 1001) continue;
      load += AD(k, 1);
      dload += DD(k, 1);
      energy[7] += (AD(k, 1) - 0.5 * DD(k, 1)) * due1[1];
    }
    carry_back(s.te, F, -F + load, &R(1, 1));
    if (nr == 2) carry_back(s.te, 0.0, dload, &R(1, 2));
    energy[1] = 0.5 * F * s.dl;
  } else if (request == 1 && (procedure == 11 || procedure == 12)) {
    set_stiffness(1.0 + alpha);
    for (int j = 1; j <= 6; ++j) K(j, j) += s.m / (beta * dt * dt);
    for (int j = 1; j <= 6; ++j) R(j, 1) = -s.m * a[j - 1] - ((1.0 + alpha) * sresid[j - 1] - alpha * S(j));
    for (int j = 1; j <= 6; ++j) {
      S(j + 6) = S(j);
      S(j) = sresid[j - 1];
    }
    energy[0] = kinetic();
    energy[1] = 0.5 * F * s.dl;
  } else if (request == 2) {
    set_stiffness(1.0);
  } else if (request == 4) {
    for (int j = 1; j <= 6; ++j) K(j, j) = s.m;
  } else if (request == 5) {
    for (int j = 1; j <= 6; ++j)
      R(j, 1) = -s.m * a[j - 1] - (1.0 + alpha) * sresid[j - 1] + 0.5 * alpha * (S(j) + S(j + 6));
  } else if (request == 6) {
    for (int j = 1; j <= 6; ++j) {
      K(j, j) = s.m;
      R(j, 1) = -sresid[j - 1];
      S(j) = sresid[j - 1];
    }
    energy[0] = kinetic();
    energy[1] = 0.5 * F * s.dl;
  } else if (request == 100 && (is_static || procedure == 41)) {
    if (is_static) {
      carry_back(s.te, dF, -dF, &R(1, 1));
      energy[1] = 0.5 * F * ddl + 0.5 * dF * s.dl + 0.5 * dF * ddl;
    } else {
      for (Int r = 1; r <= (nr > 1 ? 2 : 1); ++r) {
        Real local[2];
        to_local(s.te, &DU(1, r), local);
        const Real f = s.k * (local[1] - local[0]);
        carry_back(s.te, f, -f, &R(1, r));
      }
    }
    for (Int i = 1; i <= *nsvars; ++i) S(i) = 0.0;
    for (int j = 1; j <= 6; ++j) S(j) = R(j, 1);
  }
}

void VUEL_Truss(const Int* nblock, Real* rhs, Real* amass, Real* dtimestable, Real* svars, const Int* nsvars,
                Real* energy, const Int* nnode, const Int* ndofel, const Real* props, const Int* nprops,
                const Int*, const Int*, const Real* coords, const Int* ncrd, const Real* u, const Real*,
                const Real*, const Real*, const Int*, const Int*, const Real*, const Real*, const Real*,
                const Real*, const Int*, const Int*, const Int* lflags, const Real*, const Real*, const Int*,
                const Int* jdltyp, const Real* adlmag) {
  const Int nb = *nblock, nd = *ndofel;
  if (nb <= 0 || lflags[0] != 17) return;
  if (nd < 6 || *nnode < 2 || *ncrd < 3 || *nprops < 3 || *nsvars < 2) {
    record_error(kError, "VUEL_Truss: element extents too small for a 2-node truss");
    return;
  }
  const auto X = View<const Real, 3>(coords, nb, *nnode, *ncrd);
  const auto U = mat(u, nb, nd);
  const auto RH = mat(rhs, nb, nd);
  const auto M = View<Real, 3>(amass, nb, nd, nd);
  const auto S = mat(svars, nb, *nsvars);
  const auto EN = mat(energy, nb, 12);
  const Real E = props[0], rho = props[1], A0 = props[2];
  for (Int i = 1; i <= nb; ++i) {
    Real xyz[6], te[12], L0 = 0.0;
    for (int n = 1; n <= 2; ++n)
      for (int c = 1; c <= 3; ++c) xyz[(n - 1) * 3 + c - 1] = X(i, n, c);
    GetTruss3ElemLength(&L0, xyz);
    GetTruss3TransformationMatrix(te, xyz);
    const Real m0 = 0.5 * rho * A0 * L0;
    Real ui[6], ue[2], b[6];
    for (int j = 1; j <= 6; ++j) ui[j - 1] = U(i, j);
    to_local(te, ui, ue);
    switch (lflags[2]) {
      case 1:
        for (int q = 1; q <= nd; ++q)
          for (int p = 1; p <= nd; ++p) M(i, p, q) = (p == q && p <= 6) ? m0 : 0.0;
        break;
      case 2: {
        Real L = L0 + ue[1] - ue[0];
        const Real L0s = L0 > 0.0 ? L0 : kTiny;
        if (!(L > 0.0)) L = kTiny;
        const Real A = A0 * L0s / L;
        const Real k = E * A / L;
        const Real F = E * A * std::log(L / L0s);
        const Real xi = 0.0;  // no damping
        dtimestable[i - 1] = (std::sqrt(xi * xi + 1.0) - xi) * std::sqrt(2.0 * m0 / k) * 0.99;
        carry_back(te, -F, F, b);
        for (int j = 1; j <= 6; ++j) RH(i, j) = b[j - 1];
        EN(i, 3) += 0.5 * (S(i, 2) + F) * (L - S(i, 1));
        S(i, 1) = L;
        S(i, 2) = F;
        break;
      }
      case 3:
        if (*jdltyp == 123) {
          carry_back(te, 0.0, adlmag[i - 1], b);
          for (int j = 1; j <= 6; ++j) RH(i, j) = b[j - 1];
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace qw
