/*
 * Binds one curve-fitting routine whose double result is returned, and exports it as
 * lamina_curvefit, which lamina.cpp lists last in its namespace.
 */
#include "mechanics/nonlinear_laws.hpp"
#include "python/binding.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("getmatparambycurvefitting",
               "getmatparambycurvefitting: ret d; l: d; eta: d; stress0: d; strain0: d; dstrain: d; "
               "nlflag: i {1 Kaestner, 2 Krause, 3 Hahn-Tsai, else l unchanged}",
               GetMatParamByCurveFitting),
};

extern const RoutineTable lamina_curvefit{defs};

}  // namespace qw::py
