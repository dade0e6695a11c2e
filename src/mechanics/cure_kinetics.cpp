#include "mechanics/cure_kinetics.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "numerics/root_finders.hpp"

namespace qw {
namespace {

constexpr Int kRowSize = 8;

// The number of rows of whole eight values in a table of nc values.
Int table_rows(const Int* nc) { return std::max<Int>(*nc, 0) / kRowSize; }

enum RowEntry : Int { kA1 = 1, kE1, kA2, kE2, kK1, kK2, kK3, kTUp };

// g(alpha) = alpha - alpha0 - dt rate(alpha) with args = (t, alpha0, dt, degmax, curvefit).
void implicit_step_residual(Real* f, Real* df, const Real* x, const Real* args, const Int* na, const Int*) {
  const Int nc = *na - 4;
  *f = *x - args[1] - args[2] * CureRate(args + 4, &args[0], x, &args[3], &nc);
  *df = 0.0;
}

}  // namespace

Real CureRate(const Real* curvefit, const Real* t, const Real* degree, const Real* degmax, const Int* nc) {
  const Int rows = table_rows(nc);
  if (rows == 0) {
    record_error(kError, "No row of the cure table covers the temperature.");
    return 0.0;
  }
  if (!finite_inputs({{curvefit, Long{rows} * kRowSize, "curvefit"}, {t, 1, "t"}, {degree, 1, "degree"},
                      {degmax, 1, "degmax"}},
                     "CureRate"))
    return 0.0;
  const auto table = mat(curvefit, kRowSize, rows);
  const Real temp = *t;
  // The first row whose bound lies above t; at or above the last bound the last row.
  Int row = 1;
  while (row < rows && !(table(kTUp, row) > temp)) ++row;
  const Real ceiling = *degmax;
  const Real alpha = std::min(*degree, ceiling);
  const Real beta = ceiling - alpha;
  const Real rt = kGasConstant * temp;
  return table(kA1, row) * std::exp(-table(kE1, row) / rt) * std::pow(beta, table(kK1, row)) +
         table(kA2, row) * std::exp(-table(kE2, row) / rt) * std::pow(alpha, table(kK2, row)) *
             std::pow(beta, table(kK3, row));
}

Real FuncDegree(const Real* curvefit, const Real* t1, const Real* degree0, const Real* timestep,
                const Real* degmax, const Int* nc) {
  // The comparisons with the ceiling and the bracket below need numbers.
  if (!finite_inputs({{curvefit, Long{table_rows(nc)} * kRowSize, "curvefit"}, {t1, 1, "t1"}, {degree0, 1, "degree0"},
                      {timestep, 1, "timestep"}, {degmax, 1, "degmax"}},
                     "FuncDegree"))
    return 0.0;
  const Real alpha0 = *degree0, dt = *timestep, ceiling = *degmax;
  // The resin already stands at its ceiling, or nothing moves.
  if (alpha0 >= ceiling) return alpha0;
  const Real rate0 = CureRate(curvefit, t1, degree0, degmax, nc);
  if (rate0 == 0.0 || dt == 0.0) return alpha0;

  // The implicit step alpha = alpha0 + dt rate(alpha) as a root of g on [alpha0, ceiling]:
  // g(alpha0) = -dt rate(alpha0) < 0 for a forward step.
  // The whole rows only: the root search refuses arguments that are not
  // finite, and entries past the last whole row are read by nothing.
  const Int entries = table_rows(nc) * kRowSize;
  std::vector<Real> args{*t1, alpha0, dt, ceiling};
  args.insert(args.end(), curvefit, curvefit + entries);
  const Int na = static_cast<Int>(args.size()), unused = 0;
  Real upper = 0.0, slope = 0.0;
  implicit_step_residual(&upper, &slope, &ceiling, args.data(), &na, &unused);
  if (!(-dt * rate0 < 0.0) || std::isnan(upper)) {
    record_error(kNote, "Degree of cure cannot advance.", " The step-start degree is returned.");
    return alpha0;
  }
  // A rate that stays positive up to the ceiling would carry the step past it.
  if (!(upper > 0.0)) return ceiling;

  // The first sign change on a coarse scan brackets the root nearest alpha0: an
  // autocatalytic rate can give the step more than one root, and the nearest is
  // the one a shorter step leads to.
  static constexpr Int kScan = 32;
  Real lower = alpha0, above = ceiling, value = 0.0;
  for (Int i = 1; i < kScan; ++i) {
    const Real x = alpha0 + (ceiling - alpha0) * i / kScan;
    implicit_step_residual(&value, &slope, &x, args.data(), &na, &unused);
    if (value >= 0.0) {
      above = x;
      break;
    }
    if (value < 0.0) lower = x;
  }
  static constexpr Real kTolerance = 1e-15;
  static constexpr Int kMaxIterations = 200;
  Real root = lower;
  Int istat = 0;
  bdsafe(implicit_step_residual, &lower, &above, &root, args.data(), &kTolerance, &kMaxIterations, &na, &unused,
         &istat);
  return std::clamp(root, alpha0, ceiling);
}

}  // namespace qw
