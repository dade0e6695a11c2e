// The box-beam reports: edited values, block layout, the files and the nodal forces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boxbeam/box_data.hpp"
#include "boxbeam/box_format.hpp"
#include "boxbeam/box_init.hpp"
#include "boxbeam/box_input.hpp"
#include "boxbeam/box_nodal_forces.hpp"
#include "boxbeam/box_report.hpp"
#include "boxbeam/box_section.hpp"
#include "core/abort.hpp"

namespace {

namespace bd = qw::boxdata;
namespace fs = std::filesystem;
using qw::Int;
using qw::Real;
using qw::box::edit_e;
using qw::box::edit_f;
using qw::box::edit_i;

TEST(BoxFormat, EditedValues) {
  EXPECT_EQ(edit_i(12, 3), " 12");
  EXPECT_EQ(edit_i(-12, 3), "-12");
  // A value wider than the field fills it with asterisks.
  EXPECT_EQ(edit_i(1000, 3), "***");
  EXPECT_EQ(edit_f(0.5, 12, 3), "       0.500");
  EXPECT_EQ(edit_f(-2.25, 9, 2), "    -2.25");
  // A negative value that rounds to zero is printed without its sign.
  EXPECT_EQ(edit_f(-0.0001, 9, 2), "     0.00");
  EXPECT_EQ(edit_f(123456789.0, 12, 3), "************");
  EXPECT_EQ(edit_e(1234.5, 16, 9, 'D'), " 0.123450000D+04");
  EXPECT_EQ(edit_e(-0.000123456789, 16, 9, 'D'), "-0.123456789D-03");
  EXPECT_EQ(edit_e(0.0, 16, 9, 'D'), " 0.000000000D+00");
  EXPECT_EQ(edit_e(3.0, 12, 3), "   0.300E+01");
  // 0.99996 rounds to 1.000 at three places and becomes 0.100E+01.
  EXPECT_EQ(edit_e(0.99996, 12, 3), "   0.100E+01");  // rounding carries into the exponent
  EXPECT_EQ(edit_e(1e-100, 16, 9, 'D'), " 0.100000000D-99");
  // A three-digit exponent takes the place of the exponent letter.
  EXPECT_EQ(edit_e(1e-101, 16, 9, 'D'), " 0.100000000-100");
  EXPECT_EQ(edit_e(1.5e200, 13, 5, 'D'), "  0.15000+201");
  // -0.100E+01 needs 10 characters, so a width of 8 gives asterisks.
  EXPECT_EQ(edit_e(-1.0, 8, 3), "********");
}

TEST(BoxFormat, BlockLayout) {
  std::ostringstream os;
  {
    qw::box::ReportBlock b(&os);
    // t(21) puts AB in column 21 after 19 blanks; x(9) leaves no trailing blanks in the output;
    // t(5) then i(7, 3) right-aligns 7 in columns 5 to 7.
    b.nl(2).text("0").t(21).text("AB").x(2).text("C").x(9).nl().t(5).i(7, 3).nl();
  }
  EXPECT_EQ(os.str(), "\n\n0                   AB  C\n      7\n\n");
  std::ostringstream none;
  { qw::box::ReportBlock(nullptr).text("x"); }
  EXPECT_EQ(none.str(), "");
}

std::vector<std::string> lines_of(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

int count(const std::vector<std::string>& lines, const std::string& what) {
  int n = 0;
  for (const auto& l : lines)
    if (l.find(what) != std::string::npos) ++n;
  return n;
}

const std::string* find_line(const std::vector<std::string>& lines, const std::string& what) {
  for (const auto& l : lines)
    if (l.find(what) != std::string::npos) return &l;
  return nullptr;
}

// Reads a report field that uses D as the exponent letter, e.g. " 0.123450000D+04" becomes 1234.5.
Real d_value(const std::string& field) {
  std::string s = field;
  for (char& ch : s)
    if (ch == 'D') ch = 'E';
  return std::stod(s);
}

class BoxReport : public ::testing::Test {
 protected:
  fs::path dir;
  fs::path cs, vb;
  void SetUp() override {
    // Each test gets its own directory, named after the test, which SetUp empties first.
    dir = fs::temp_directory_path() /
          ("boxbeam_report_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    cs = dir / "section.txt";
    vb = dir / "trace.txt";
    qw::Initialize(nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // Closing the section report and pointing both reports at other files frees this test's files
    // before the directory is removed; the last call switches reports off for the next test.
    qw::box::close_section_report();
    qw::box::set_reports(true, true, 7, (dir / "other_cs.txt").string(), (dir / "other_vb.txt").string());
    qw::box::open_reports();  // moves the trace off this test's file
    qw::box::close_section_report();
    qw::box::set_reports(false, false, 7, "", "");
    fs::remove_all(dir);
  }
  // The flange-only box of 4 x 2 with five flanges in its circuit, walls typed 3.
  static void build_box() {
    using qw::box::add_flange;
    using qw::box::add_wall;
    add_flange(0, 0, 3.0, 0.5);
    add_flange(2, 0, 3.0, 0.5);
    add_flange(4, 0, 3.0, 0.5);
    add_flange(4, 2, 3.0, 0.5);
    add_flange(0, 2, 3.0, 0.5);
    // The sixth argument is the wall's type, which the report prints in its MAT column.
    for (Int k = 1; k <= 5; ++k) add_wall(k, k % 5 + 1, 1.5, 2.0, 0.25, 3);
    qw::box::add_cell({1, 2, 3, 4, 5});
    qw::box::set_loads(1, 2, 3, 4, 5, 6);
  }
};

TEST_F(BoxReport, NothingIsWrittenWithoutDruck) {
  build_box();
  // druck off: neither file is created although both paths are given, and the analysis still runs.
  qw::box::set_reports(false, true, 7, cs.string(), vb.string());
  qw::GetEquivalentXSection();
  EXPECT_FALSE(fs::exists(cs));
  EXPECT_FALSE(fs::exists(vb));
  EXPECT_GT(bd::quer::dt, 0.0);
}

TEST_F(BoxReport, PlainReportHasTheMainBlocksOnly) {
  build_box();
  // The section report without the extended part: the trace file is not created.
  qw::box::set_reports(true, false, 7, cs.string(), vb.string());
  qw::GetEquivalentXSection();
  EXPECT_FALSE(fs::exists(vb));
  const auto lines = lines_of(cs);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[3], " GURTPARAMETER");
  EXPECT_EQ(lines[4], " =============");
  EXPECT_EQ(lines[6], " NR         YI          ZI          BI          MYI");
  EXPECT_EQ(lines[7], "  1       0.000       0.000   0.300E+01   0.500E+00");
  // The MAT column repeats the wall number; the cell lists its first four flanges.
  EXPECT_NE(find_line(lines, "  5       5       1       3       5       0.000       2.000       0.000       0.000"),
            nullptr);
  EXPECT_NE(find_line(lines, "  1       1       2       3       4"), nullptr);
  const std::string* angle = find_line(lines, "HAUPTACHSENWINKEL");
  ASSERT_NE(angle, nullptr);
  // The principal-axis angle line starts with the carriage control '0' and has its label at index
  // 31.
  EXPECT_EQ(angle->find("HAUPTACHSENWINKEL"), 31u);
  EXPECT_EQ((*angle)[0], '0');
  EXPECT_NE(find_line(lines, "+                   Q U E R S C H N I T T S G R O E S S E N"), nullptr);
  const std::string* dt = find_line(lines, "TORSIONSSTEIFIGKEIT DT =");
  ASSERT_NE(dt, nullptr);
  EXPECT_EQ(dt->find("TORSIONSSTEIFIGKEIT"), 26u);
  // The value is the 16-character D field that starts at index 50.
  EXPECT_NEAR(d_value(dt->substr(50, 16)), bd::quer::dt, 1e-8 * bd::quer::dt);
  EXPECT_EQ(count(lines, "SPEZIFISCHE VERDREHUNG THETA"), 1);
  EXPECT_EQ(count(lines, "AEQUIVALENTE KNOTENKRAEFTE IN  Z-RICHTUNG"), 1);
  for (const char* extended : {"DEHNSTEIFIGKEIT", "SSTYK", "KONTROLLAUSDRUCK", "LOESUNGEN", "FEHLERVEKTOR", "SPX ="})
    EXPECT_EQ(count(lines, extended), 0) << extended;
}

TEST_F(BoxReport, ExtendedReportAndTraceAreAppended) {
  build_box();
  qw::box::set_reports(true, true, 7, cs.string(), vb.string());
  qw::GetEquivalentXSection();
  // Both analyses append to the same file, so each heading is counted twice.
  qw::GetEquivalentXSection();
  const auto lines = lines_of(cs);
  EXPECT_EQ(count(lines, "GURTPARAMETER"), 2);
  EXPECT_EQ(count(lines, "DEHNSTEIFIGKEIT DES TRAEGERS"), 2);
  EXPECT_EQ(count(lines, "KONTROLLAUSDRUCK GLEICHUNGSSYSTEM:"), 2 * 4);  // two unit cases, loads, unit torque
  EXPECT_EQ(count(lines, "FEHLERVEKTOR"), 2 * 4);
  EXPECT_EQ(count(lines, "SPX = "), 2);
  // The trace is read only after flush_reports.
  qw::box::flush_reports();
  const auto trace = lines_of(vb);
  // Three entries for each of the five walls in each of the two analyses.
  EXPECT_EQ(count(trace, " Wand:"), 2 * 3 * 5);
  EXPECT_EQ(count(trace, " ALPHA"), 2);
}

TEST_F(BoxReport, OpenSectionSaysItHasNoTorsionalStiffness) {
  using qw::box::add_flange;
  add_flange(3, 0, 1, 0.1);
  add_flange(0, 0, 1, 0.1);
  add_flange(0, 2, 1, 0.1);
  // Two walls with no cell leave the channel open; its walls have no axial stiffness.
  qw::box::add_wall(1, 2, 0.0, 1.0, 0.1);
  qw::box::add_wall(2, 3, 0.0, 1.0, 0.1);
  qw::box::set_loads(0, 0, 1, 0, 0, 0);
  qw::box::set_reports(true, false, 7, cs.string(), "");
  qw::GetEquivalentXSection();
  const auto lines = lines_of(cs);
  EXPECT_NE(find_line(lines, "0DRILLWINKEL KANN NICHT BERECHNET WERDEN, DA OFFENES PROFIL \"KEINE\" "
                             "DRILLSTEIFIGKEIT BESITZT."),
            nullptr);
  EXPECT_EQ(count(lines, "THETA"), 0);
  const std::string* dt = find_line(lines, "TORSIONSSTEIFIGKEIT DT =");
  ASSERT_NE(dt, nullptr);
  // DT is printed as zero, and no twist block follows.
  EXPECT_EQ(dt->substr(50, 16), " 0.000000000D+00");
}

TEST_F(BoxReport, MissingWallIsReportedBeforeTheAbort) {
  build_box();
  // The cell's circuit now runs 1, 4, 3, 4, 5, and no wall joins flanges 1 and 4.
  bd::zelle::ia(2, 1) = 4;
  qw::box::set_reports(true, false, 7, cs.string(), "");
  EXPECT_THROW(qw::GetEquivalentXSection(), qw::Abort);
  const auto lines = lines_of(cs);
  EXPECT_NE(find_line(lines, "0   F E H L E R M E L D U N G:"), nullptr);
  EXPECT_NE(find_line(lines, "     IN ZELLE   1  WURDE DIE WAND ZWISCHEN DEN GURTEN   1  UND   4  NICHT DEFINIERT !!"),
            nullptr);
}

TEST_F(BoxReport, RefusedSectionsWriteOnlyWhatPrecedesTheFault) {
  // A fault of the input is found before the report is opened.
  build_box();
  // A cell wall without shear stiffness is refused before any file is opened.
  bd::wand::gk(2) = 0.0;
  qw::box::set_reports(true, false, 7, cs.string(), "");
  EXPECT_THROW(qw::GetEquivalentXSection(), qw::Abort);
  EXPECT_FALSE(fs::exists(cs));
  // Flanges on one line are found at the principal axes, which the report shows.
  qw::Initialize(nullptr, nullptr, nullptr);
  // Three flanges on the line z = 0 get as far as the principal stiffnesses, which are written
  // before the refusal.
  for (int i = 0; i < 3; ++i) qw::box::add_flange(2.0 * i, 0, 3.0, 0.5);
  qw::box::add_wall(1, 2, 1.5, 2.0, 0.25);
  qw::box::add_wall(2, 3, 1.5, 2.0, 0.25);
  EXPECT_THROW(qw::GetEquivalentXSection(), qw::Abort);
  const auto lines = lines_of(cs);
  const std::string* dyy = find_line(lines, "DYY* = ");
  ASSERT_NE(dyy, nullptr);
  EXPECT_EQ(dyy->substr(dyy->find("DYY* = ") + 7, 16), " 0.000000000D+00");
  EXPECT_EQ(count(lines, "SCHUBMITTELPUNKT"), 0);
}

TEST_F(BoxReport, UnopenableReportIsLeftOut) {
  build_box();
  const fs::path missing = dir / "no" / "such" / "dir" / "report.txt";
  // Neither directory exists; the analysis goes on without the reports.
  qw::box::set_reports(true, true, 7, missing.string(), (dir / "none" / "trace.txt").string());
  EXPECT_NO_THROW(qw::GetEquivalentXSection());
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_GT(bd::quer::dt, 0.0);
}

TEST_F(BoxReport, NodalForcesOfUniformFlows) {
  // Only the wall tables that KNKRFT reads are filled: one wall from y 1 to 4, at z 0.
  bd::wand::kw = 1;
  bd::wand::ig1(1) = 1;
  bd::wand::ig2(1) = 2;
  bd::wand::yk0(1) = 1.0;
  bd::wand::yklk(1) = 4.0;  // horizontal, length 3
  const Real q = 2.0, t = 0.5, len = 3.0;
  bd::kraft::nx0(1) = bd::kraft::nxl2(1) = bd::kraft::nxl(1) = q;
  bd::kraft::t0(1) = bd::kraft::tl2(1) = bd::kraft::tl(1) = t;
  qw::box::set_reports(true, false, 7, cs.string(), "");
  qw::box::open_reports();
  const Int n = 1;
  // With exdru off, the nodal forces are written without the SPX lines.
  qw::KNKRFT(&n);
  qw::box::close_section_report();
  const auto lines = lines_of(cs);
  EXPECT_EQ(count(lines, "SPX"), 0);
  std::vector<std::vector<Real>> rows;  // per direction: the three nodal forces
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    if (lines[k].find("WAND NR.") == std::string::npos) continue;
    const std::string& row = lines[k + 1];
    // Each force row starts with the wall number and its first flange and ends with its second
    // flange.
    EXPECT_EQ(row.substr(0, 17), "      1         1");
    EXPECT_EQ(row.substr(row.size() - 2), " 2");
    // The three forces are the 16-character D fields at indices 23, 44 and 65.
    rows.push_back({d_value(row.substr(23, 16)), d_value(row.substr(44, 16)), d_value(row.substr(65, 16))});
  }
  ASSERT_EQ(rows.size(), 3u);
  // The normal flow goes to the wall's start, middle and end by weights 1/6, 2/3 and 1/6 of L q:
  // 1, 4 and 1 for L 3 and q 2.
  EXPECT_NEAR(rows[0][0], len * q / 6, 1e-9);
  EXPECT_NEAR(rows[0][1], 2 * len * q / 3, 1e-9);
  EXPECT_NEAR(rows[0][2], len * q / 6, 1e-9);
  // The shear row adds up to L t = 1.5.
  EXPECT_NEAR(rows[1][0] + rows[1][1] + rows[1][2], len * t, 1e-9);
  // The third row is zero because the wall has no extent in z.
  for (Real f : rows[2]) EXPECT_EQ(f, 0.0);
}

}  // namespace
