/*
 * Binds a Prony relaxation step and two cure-kinetics functions as prony_cure, the only table of
 * prony.cpp's namespace. All three return a double named after the routine.
 */
#include "mechanics/cure_kinetics.hpp"
#include "mechanics/prony_relaxation.hpp"
#include "python/binding.hpp"

namespace qw::py {

// curerate and funcdegree take nc from curvefit, so the coefficient vector may have any length.
static const RoutineDef defs[] = {
    QW_ROUTINE("relaxation",
               "relaxation: ret d; dold: d; tau: d; shift: d; timestep: d; stiffness: d; pprony: d; strain: d",
               Relaxation),
    QW_ROUTINE("curerate", "curerate: ret d; curvefit: d(nc); t: d; degree: d; degmax: d; nc: i = shape(curvefit, 0)",
               CureRate),
    QW_ROUTINE("funcdegree",
               "funcdegree: ret d; curvefit: d(nc); t1: d; degree0: d; timestep: d; degmax: d; "
               "nc: i = shape(curvefit, 0)",
               FuncDegree),
};

extern const RoutineTable prony_cure{defs};

}  // namespace qw::py
