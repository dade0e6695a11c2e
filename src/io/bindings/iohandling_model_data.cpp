/*
 * Exposes model-file reading, element extents for an eight-character element type with three
 * in-out counts defaulting to 0, and a Gauss-point report for element noel, point npt to the
 * Python binding.
 */
#include "python/binding.hpp"
#include "io/element_extents.hpp"
#include "io/gauss_point_report.hpp"
#include "io/model_data.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("getabqdatafromfile", "filepath: s(*)", getabqdatafromfile),
    QW_ROUTINE("getelementdataextents",
               "elemtype: s(8); iele: inout i = 0; inodes: inout i = 0; idof: inout i = 0", getelementdataextents),
    QW_ROUTINE("getgausspointreport", "filepath: s(*); coord: d(3); noel: i; npt: i", getgausspointreport),
};

extern const RoutineTable iohandling_model_data{defs};

}  // namespace qw::py
