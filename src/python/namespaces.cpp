// The 54 namespaces of the module, in source order.
#include "python/namespaces.hpp"

namespace qw::py {

// Each line declares a NamespaceDef that is defined in another translation unit. A name declared
// but never defined fails only at link time. A namespace that is defined but not listed in the
// array below is never created at import.
extern const NamespaceDef ns_types;
extern const NamespaceDef ns_jobdata;
extern const NamespaceDef ns_debugdata;
extern const NamespaceDef ns_materialdata;
extern const NamespaceDef ns_sectiondata;
extern const NamespaceDef ns_nodaldata;
extern const NamespaceDef ns_elementdata;
extern const NamespaceDef ns_impactdata;
extern const NamespaceDef ns_loaddata;
extern const NamespaceDef ns_damagedata;
extern const NamespaceDef ns_bukdata;
extern const NamespaceDef ns_shokriehdata;
extern const NamespaceDef ns_datahandling;
extern const NamespaceDef ns_errorhandling;
extern const NamespaceDef ns_boxbeamio;
extern const NamespaceDef ns_utility;
extern const NamespaceDef ns_math;
extern const NamespaceDef ns_signalprocessing;
extern const NamespaceDef ns_imageprocessing;
extern const NamespaceDef ns_stringhandling;
extern const NamespaceDef ns_listhandling;
extern const NamespaceDef ns_permcollection;
extern const NamespaceDef ns_interaction;
extern const NamespaceDef ns_nlcollection;
extern const NamespaceDef ns_isscollection;
extern const NamespaceDef ns_micromechanic;
extern const NamespaceDef ns_lamina;
extern const NamespaceDef ns_laminate;
extern const NamespaceDef ns_resin;
extern const NamespaceDef ns_elasticity;
extern const NamespaceDef ns_truss3;
extern const NamespaceDef ns_tria6;
extern const NamespaceDef ns_quad4;
extern const NamespaceDef ns_quad8;
extern const NamespaceDef ns_hex8;
extern const NamespaceDef ns_elementhandling;
extern const NamespaceDef ns_sublaminate;
extern const NamespaceDef ns_gpcollection;
extern const NamespaceDef ns_fbcollection;
extern const NamespaceDef ns_mccollection;
extern const NamespaceDef ns_delcollection;
extern const NamespaceDef ns_cccollection;
extern const NamespaceDef ns_damage;
extern const NamespaceDef ns_evocollection;
extern const NamespaceDef ns_fracture;
extern const NamespaceDef ns_dic;
extern const NamespaceDef ns_degradation;
extern const NamespaceDef ns_dg8;
extern const NamespaceDef ns_delisio;
extern const NamespaceDef ns_iohandling;
extern const NamespaceDef ns_fatigue;
extern const NamespaceDef ns_prony;
extern const NamespaceDef ns_wrapper;
// The order of these declarations does not matter. Only the array below sets the order, with types
// first and toplevel last.
extern const NamespaceDef ns_toplevel;

// PyInit__qwelta walks this array in order to create the namespace objects and to list them in the
// module docstring. It then stores them into the module dictionary from last to first, so if two
// entries had the same name, the earlier one would be the attribute left. The bound is
// kNamespaceCount, so a 55th initializer fails to compile. Every slot must be filled, because a
// missing one would be a null pointer that is dereferenced at import.
const NamespaceDef* const kNamespaces[kNamespaceCount] = {
    &ns_types,
    &ns_jobdata,
    &ns_debugdata,
    &ns_materialdata,
    &ns_sectiondata,
    &ns_nodaldata,
    &ns_elementdata,
    &ns_impactdata,
    &ns_loaddata,
    &ns_damagedata,
    &ns_bukdata,
    &ns_shokriehdata,
    &ns_datahandling,
    &ns_errorhandling,
    &ns_boxbeamio,
    &ns_utility,
    &ns_math,
    &ns_signalprocessing,
    &ns_imageprocessing,
    &ns_stringhandling,
    &ns_listhandling,
    &ns_permcollection,
    &ns_interaction,
    &ns_nlcollection,
    &ns_isscollection,
    &ns_micromechanic,
    &ns_lamina,
    &ns_laminate,
    &ns_resin,
    &ns_elasticity,
    &ns_truss3,
    &ns_tria6,
    &ns_quad4,
    &ns_quad8,
    &ns_hex8,
    &ns_elementhandling,
    &ns_sublaminate,
    &ns_gpcollection,
    &ns_fbcollection,
    &ns_mccollection,
    &ns_delcollection,
    &ns_cccollection,
    &ns_damage,
    &ns_evocollection,
    &ns_fracture,
    &ns_dic,
    &ns_degradation,
    &ns_dg8,
    &ns_delisio,
    &ns_iohandling,
    &ns_fatigue,
    &ns_prony,
    &ns_wrapper,
    &ns_toplevel,
};

}  // namespace qw::py
