#include "core/allocation.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/error_record.hpp"
#include "core/records/impact.hpp"
#include "core/records/job.hpp"
#include "core/records/material.hpp"
#include "core/records/section.hpp"

namespace qw {

namespace {

Int nonneg(Int n) { return std::max<Int>(n, 0); }

// The arrays one allocation call creates. When memory runs out part-way, the
// destructor releases what the call had created, so that a failed call leaves
// the records as it found them; `commit` keeps them.
class Creation {
 public:
  Creation() = default;
  Creation(const Creation&) = delete;
  Creation& operator=(const Creation&) = delete;
  ~Creation() {
    if (!kept_)
      for (std::size_t k = 0; k < count_; ++k) made_[k]->release();
  }

  // Creates `a` with the given extents when it is not allocated; an existing
  // array keeps its extents and contents. Returns true when it created.
  template <class T, int R, class... E>
  bool create(Allocatable<T, R>& a, E... extents) {
    if (!a.allocate(nonneg(extents)...)) return false;
    made_[count_++] = &a;
    return true;
  }

  // As `create`, and an existing array that is smaller than asked for is
  // reported: the writers after this call are bounded by its own extents.
  template <class T, int R, class... E>
  void ensure(Allocatable<T, R>& a, const char* name, E... extents) {
    if (!create(a, extents...)) require(a, name, {nonneg(extents)...});
  }

  // Reports (level -2) the first axis on which `a` holds fewer entries than
  // `wanted`; the array is left as it is.
  static void require(const AllocatableBase& a, const char* name, std::initializer_list<Int> wanted) {
    int k = 0;
    for (Int w : wanted) {
      if (a.extent(k) < w) {
        record_error(kError, "Record array %S is smaller than requested.", " Call deallocall first.",
                     {a.extent(k), w}, {0.0, 0.0}, name);
        return;
      }
      ++k;
    }
  }

  void commit() { kept_ = true; }

 private:
  std::array<AllocatableBase*, 16> made_{};
  std::size_t count_ = 0;
  bool kept_ = false;
};

}  // namespace

void allocateelementdata(Int* istat, const Int* knodes, const Int* kelem) {
  namespace ed = elementdata;
  *istat = 0;
  const Int nodes = *knodes, elems = *kelem;
  Creation c;
  c.ensure(ed::elemlist, "elemlist", elems);
  c.ensure(ed::elemkind, "elemkind", elems);
  c.ensure(ed::elemnodes, "elemnodes", nodes, elems);
  c.ensure(ed::elemcurvatures, "elemcurvatures", 2, elems);
  c.ensure(ed::elemreforientation, "elemreforientation", 7, elems);
  c.ensure(sectiondata::nsectionpoints, "nsectionpoints", elems);
  c.commit();
}

void allocatenodaldata(Int* istat, const Int* kdof, const Int* knodes, const Int* kelem) {
  namespace nd = nodaldata;
  *istat = 0;
  const Int dof = *kdof, nodes = *knodes, elems = *kelem;
  Creation c;
  c.ensure(nd::nodesmotion, "nodesmotion", dof, nodes, elems);
  c.ensure(nd::nodalcoords, "nodalcoords", 3, nodes, elems);
  c.ensure(nd::tnodalmatrices, "tnodalmatrices", 3, 3, 8, elems);
  c.ensure(nd::tcurvmatrices, "tcurvmatrices", 3, 3, elems);
  c.commit();
}

void allocatedamagedata(Int* istat, const Int* kplies, const Int* ksec, const Int* kdmg) {
  namespace dd = damagedata;
  namespace bd = bukdata;
  *istat = 0;
  const Int plies = *kplies, sections = *ksec;
  const Int interfaces = plies >= 2 ? plies - 1 : 1;
  const Int ndmg_before = dd::ndmg;
  dd::ndmg = std::max({1, dd::ndmg, *kdmg});
  const Int sites = dd::ndmg;

  Creation c;
  try {
    if (c.create(dd::damagedds, 1)) dd::damagedds(1) = -1;
    else Creation::require(dd::damagedds, "damagedds", {1});
    c.ensure(dd::generaldds, "generaldds", 3, plies, sites);
    c.ensure(dd::fiberdds, "fiberdds", 3, plies, sites);
    c.ensure(dd::matrixdds, "matrixdds", 3, plies, sites);
    c.ensure(dd::delamdds, "delamdds", 3, interfaces, sites);
    c.ensure(dd::coredds, "coredds", 3, plies, sites);
    c.ensure(dd::userdds, "userdds", 3, plies, sites);
    // The damage-card reader creates dmgplane with rows of its own count.
    if (!c.create(dd::dmgplane, 10, sites)) Creation::require(dd::dmgplane, "dmgplane", {0, sites});
    c.ensure(bd::bukintdatalist, "bukintdatalist", 4, interfaces, sites, sections);
    c.ensure(bd::bukrealdatalist, "bukrealdatalist", 12, interfaces, sites, sections);
  } catch (...) {
    dd::ndmg = ndmg_before;
    throw;
  }
  c.commit();

  // The descriptors this call created start at 0 (created zero-filled);
  // those that existed before it, the zones of the damage card among them,
  // keep what they hold, so that the first damage update grows the card's
  // zones instead of erasing them.
  if (dd::damagedds.size() >= 1 && dd::damagedds(1) == -1) dd::damagedds(1) = 0;
}

void deallocall(Int* istat) {
  *istat = 0;
  const std::initializer_list<AllocatableBase*> job_arrays = {
      &jobdata::stepid,
      // material record
      &materialdata::matidlist, &materialdata::pfflags, &materialdata::peflags,
      &materialdata::pelimits, &materialdata::peprops, &materialdata::psprops,
      &materialdata::pfprops, &materialdata::phprops, &materialdata::pdprops,
      &materialdata::cuprops, &materialdata::flowprops, &materialdata::secantprops,
      &materialdata::normalprops, &materialdata::shearprops, &materialdata::alpha1props,
      &materialdata::alpha2props, &materialdata::alpha3props, &materialdata::regularization,
      &materialdata::equivalentstress,
      // section record
      &sectiondata::secidlist, &sectiondata::seflags, &sectiondata::nsectionpoints,
      &sectiondata::xcstrength, &sectiondata::plythickness, &sectiondata::plyorientation,
      &sectiondata::plyzcoord, &sectiondata::sefmatrix, &sectiondata::sehmatrix,
      &sectiondata::seuser, &sectiondata::seprops, &sectiondata::sestress,
      &sectiondata::sestrain, &sectiondata::tnormalstress, &sectiondata::tshearstress,
      // nodal and element records
      &nodaldata::nodesmotion, &nodaldata::nodalcoords, &nodaldata::tnodalmatrices,
      &nodaldata::tcurvmatrices, &elementdata::elemlist, &elementdata::elemkind,
      &elementdata::elemnodes, &elementdata::elemlength, &elementdata::elemindices,
      &elementdata::elemcurvatures, &elementdata::elemreforientation,
      // impactors
      &impactdata::cprops, &loaddata::dprops,
      // damage and buckling records
      &damagedata::damagedds, &damagedata::generaldds, &damagedata::fiberdds,
      &damagedata::matrixdds, &damagedata::coredds, &damagedata::delamdds,
      &damagedata::userdds, &damagedata::dmgshape, &damagedata::dmgplane,
      &damagedata::dmgpoints, &bukdata::bukintdatalist, &bukdata::bukrealdatalist,
      // fatigue cycles
      &shokriehdata::cycles, &shokriehdata::cycleprops,
  };
  for (AllocatableBase* a : job_arrays) a->release();
}

}  // namespace qw
