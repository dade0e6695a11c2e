/*
 * Runs the box-beam section analysis as a fixed chain of steps on one SectionCall. The records are
 * checked before the call is built, because its tables are sized from their counts. Each step then
 * reads what earlier steps left in the call or in boxdata::quer. The shear centre must come before
 * the actual loads and the mass moments, and the unit-torque case comes last because it rewrites
 * the last two columns of the shared system.
 */
#include "boxbeam/box_section.hpp"

#include "boxbeam/box_check.hpp"
#include "boxbeam/box_data.hpp"
#include "boxbeam/box_format.hpp"
#include "boxbeam/box_nodal_forces.hpp"
#include "boxbeam/box_report.hpp"
#include "boxbeam/box_section_blocks.hpp"
#include "boxbeam/box_section_call.hpp"
#include "boxbeam/box_section_cases.hpp"
#include "boxbeam/box_section_flows.hpp"
#include "boxbeam/box_section_properties.hpp"
#include "boxbeam/box_section_rows.hpp"

namespace qw {

namespace {

namespace bd = boxdata;

// Opens the reports, echoes the input and takes the section loads.
void open_reports_and_read_loads(box::SectionCall& call) {
  box::open_reports();
  box::write_input_echo();
  call.qx = bd::spanug::qqx;
  call.qy = bd::spanug::qqy;
  call.qz = bd::spanug::qqz;
  call.mx = bd::spanug::qmx;
  call.my = bd::spanug::qmy;
  call.mz = bd::spanug::qmz;
  if (call.druck) box::write_loads(call.qx, call.qy, call.qz, call.mx, call.my, call.mz);
}

// The torsional stiffness block, the nodal forces and the end of the report.
void finish_reports(const box::SectionCall& call) {
  if (call.druck)
    box::ReportBlock(box::section_report()).nl(2).t(27).text("TORSIONSSTEIFIGKEIT DT =").d(bd::quer::dt, 16, 9)
        .x(2).text("(K * L**2)");
  // KNKRFT uses the axial and shear flows of the walls, which the steps above complete, so it runs
  // after all of them; the trace report is only flushed here and stays open.
  KNKRFT(&call.kw);
  if (call.druck) box::close_section_report();
  box::flush_reports();
}

}  // namespace

void GetEquivalentXSection() {
  box::check_section_records();
  box::check_section_values();
  box::SectionCall call;
  open_reports_and_read_loads(call);
  box::stiffness_and_mass_centres(call);
  box::second_moments(call);
  box::principal_axes(call);
  box::axial_flows_and_strains(call);
  box::wall_terms(call);
  box::scale_torque_row(call);
  box::flange_rows(call);
  box::cell_rows(call);
  box::shear_centre(call);
  box::solve_actual_loads(call);
  box::shear_flows_and_strains(call);
  box::mass_moments_about_shear_centre(call);
  box::torsional_stiffness(call);
  finish_reports(call);
}

}  // namespace qw
