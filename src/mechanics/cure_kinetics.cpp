#include "mechanics/cure_kinetics.hpp"

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"

namespace qw {
namespace {

constexpr Int kRowSize = 8;
constexpr Int kMaxRepetitions = 1000;

enum RowEntry : Int { kA1 = 1, kE1, kA2, kE2, kK1, kK2, kK3, kTUp };

}  // namespace

Real CureRate(const Real* curvefit, const Real* t, const Real* degree, const Real* degmax, const Int* nc) {
  const Int rows = std::max<Int>(*nc, 0) / kRowSize;
  const auto table = mat(curvefit, kRowSize, rows);
  const Real temp = *t;
  Int row = 1;
  while (row <= rows && !(table(kTUp, row) > temp)) ++row;
  if (row > rows) {
    record_error(kError, "No row of the cure table covers the temperature.");
    return 0.0;
  }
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
  Real previous = CureRate(curvefit, t1, degree0, degmax, nc);
  Real alpha = *degree0 + *timestep * previous;
  for (Int repetition = 1;; ++repetition) {
    const Real limited = std::min(alpha, *degmax);
    const Real rate = CureRate(curvefit, t1, &limited, degmax, nc);
    alpha = *degree0 + *timestep * rate;
    if (previous == 0.0 || std::abs(rate - previous) < 1e-6 || std::abs((rate - previous) / previous) <= 1e-10)
      break;
    if (repetition == kMaxRepetitions) {
      record_error(kNote, "Degree of cure did not converge,", " the last iterate is returned.");
      break;
    }
    previous = rate;
  }
  return alpha;
}

}  // namespace qw
