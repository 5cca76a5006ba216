/*
 * Pins the exact text that the report writers put into the print file, the column files and the
 * console. Each model comes from the OutputModel fixture with a given cell count and unit system.
 * Each test fills the configuration (A2Cfg), structure (A2Spd) and state (A2Other, xrw, osw)
 * fields, calls one writer, and compares the captured lines. The comparison covers either the
 * whole output or a block found from an anchor line with find_line. The anniversary tests follow
 * the time loop's order of prepare, write and reset, and check that scaling by 1000 changes only
 * the printed volumes. Inputs are chosen so each printed number can be traced back, for example
 * shoreline = YREG + Y.
 */
#include "output/reports.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/bookkeeping.hpp"
#include "output/column_files.hpp"
#include "output/output_fixture.hpp"
#include "output/report_layout.hpp"

namespace shoalix {
namespace {

using test::find_line;
using test::OutputModel;

// Three cells, one detached breakwater with the two boundary markers.
void small_run_summary_case(OutputModel& t) {
  // The fixture's 1-based accessors are filled in place, so every test that calls this helper
  // starts from the same three-cell state.
  A2Cfg& c = t.m.cfg;
  A2Spd& s = t.m.spd;
  c.TITLE = "Test run";
  c.DX(1) = 50.0f;
  c.DT = 3.0f;
  c.NTS = 2920;
  c.NWAVES = 1;
  c.NUMWAVES = 1;
  c.D50 = 0.3f;
  t.m.xrw.WMDEP(1) = 10.0f;
  // All three cells get the same factors. With 1.0 everywhere, the one row values_1 serves for
  // HCNGF, ZCNGF and ABH.
  for (int i = 1; i <= 3; ++i) {
    t.m.xrw.HCNGF(i) = 1.0f;
    t.m.xrw.ZCNGF(i) = 1.0f;
    t.m.xrw.ZCNGA(i) = 0.0f;
    c.K1N(i) = 0.5f;
    c.K2N(i) = 0.25f;
  }
  s.NDB = 1;
  s.IFDB = 1;
  s.NTIP = 4;
  // Positions 1 and 4 carry -1 and -2. The expected summary lists only the inner tips 20 and 30,
  // with distances 100 and 120, so the marker entries are left out of the printout.
  const int ixdb[] = {-1, 20, 30, -2};
  const float ydb[] = {0.0f, 100.0f, 120.0f, 0.0f};
  for (int i = 1; i <= 4; ++i) {
    s.IXDB(i) = ixdb[i - 1];
    s.YDB(i) = ydb[i - 1];
  }
  // One coefficient per breakwater, printed as 0.40 while KTVAR stays unset.
  s.TRANDB(1) = 0.4f;
}

// The whole metric summary is compared line by line, including the title padded with 56 blanks and
// the trailing empty line.
TEST(RunSummary, SmallMetricCase) {
  OutputModel t(3);
  small_run_summary_case(t);
  write_run_summary(t.m);
  // One eleven-character field with two decimals per cell.
  const std::string values_1 = "       1.00       1.00       1.00";
  const std::vector<std::string> expected = {
      "  RUN       Test run" + std::string(56, ' '),
      "",
      "",
      " METRIC UNITS",
      "",
      " X-COORDINATES OF DETACHED BREAKWATER TIPS",
      "     20     30",
      " DISTANCE TO BREAKWATER TIPS FROM X-AXIS",
      "     100.00     120.00",
      " DETACHED BREAKWATER TRANSMISSION COEFFICIENTS",
      "       0.40",
      "",
      " DX =   50.0    DT =    3.00    ISSTART =  1    NX =       3    NTS =   2920",
      " NWAVES =  1    NWFIL =  1.0   D50 =    0.3",
      "    WMDEP  =   10.0",
      " Wave Height Amplification Factor (HAMP or HCNGF) =",
      values_1,
      " Wave Angle Amplification Factor (THETAAMP or ZCNGF) =",
      values_1,
      " Wave Angle Incremental Adjustment Term (THETADEL or ZCNGA) =",
      "       0.00       0.00       0.00",
      " Longshore Sediment Transport Coefficient (K1) =",
      "       0.50       0.50       0.50",
      " Longshore Sediment Transport Coefficient 2 (K2) =",
      "       0.25       0.25       0.25",
      " Depth of Closure (DCLOS) =",
      "       4.00       4.00       4.00",
      " Average Berm Height (ABH) =",
      values_1,
      "",
  };
  EXPECT_EQ(t.print_lines(), expected);
}

TEST(RunSummary, CustomaryStructuresFillsBypassingVariableWidthsAndTransmission) {
  // In customary units, lengths stored in meters are echoed in feet, and the unit lines for wave
  // heights and grain size are added.
  OutputModel t(3, /*metric=*/false);
  small_run_summary_case(t);
  A2Spd& s = t.m.spd;
  // Two seawalls, echoed in feet as given.
  s.NSW = 2;
  s.ISWBEGCELLS(1) = 1;
  s.ISWENDCELLS(1) = 2;
  s.SWY1(1) = 95.5f;
  s.SWY2(1) = 97.25f;
  s.ISWBEGCELLS(2) = 3;
  s.ISWENDCELLS(2) = 3;
  s.SWY1(2) = 120.0f;
  s.SWY2(2) = 120.0f;
  // IDXFILE=1 turns the DX entry into "VARIES", and KTVAR=1 replaces the transmission coefficients
  // by the word VARIABLE.
  t.m.cfg.IDXFILE = 1;
  s.KTVAR = 1;
  s.NGR = 1;
  s.IXGR(1) = 5;
  // 30.48 m prints as 100.00 ft. YDB(2) gets the same value, while YDB(3)=120 m prints as 393.70
  // ft (120 / 0.3048).
  s.YGR(1) = 30.48f;
  s.PERM(1) = 0.5f;
  s.YDB(2) = 30.48f;
  // A fill and two bypass operations, by dates and by step numbers, their
  // rates in cubic yards an hour as given.
  s.NBF = 1;
  // Fill and bypass starts and ends are integers printed as given, whether they hold dates or step
  // numbers.
  s.BFDATS(1) = 20000301;
  s.BFDATE(1) = 20000401;
  s.IBFS(1) = 1;
  s.IBFE(1) = 2;
  s.NBP = 2;
  const int bp[2][4] = {{20000101, 20000701, 2, 3}, {10, 250, 1, 1}};
  for (int k = 1; k <= 2; ++k) {
    s.BPDATS(k) = bp[k - 1][0];
    s.BPDATE(k) = bp[k - 1][1];
    s.IBPS(k) = bp[k - 1][2];
    s.IBPE(k) = bp[k - 1][3];
  }
  // Both rates keep two decimals, and the negative one keeps its sign.
  s.QBP(1) = 125.5;
  s.QBP(2) = -40.0;
  // Angles are stored in radians: pi/36 prints as 5.00 degrees, in the first cell only.
  t.m.xrw.ZCNGA(1) = t.m.cfg.PI / 36.0f;
  write_run_summary(t.m);
  const auto lines = t.print_lines();

  const std::vector<std::string> block = {
      " AMERICAN CUSTOMARY UNITS",
      " Wave heights input and reported in meters",
      " Median Grain Size (D50) input and reported in &    millimeters",
      "",
      " GROIN X-COORDINATES",
      "      5",
      " DISTANCE TO GROIN TIPS FROM X-AXIS",
      "     100.00",
      " GROIN PERMEABILITIES",
      "       0.50",
      "",
      " X-COORDINATES OF DETACHED BREAKWATER TIPS",
      "     20     30",
      " DISTANCE TO BREAKWATER TIPS FROM X-AXIS",
      "     100.00     393.70",
      " DETACHED BREAKWATER TRANSMISSION COEFFICIENTS",
      " VARIABLE",
      "",
      " DATES OR TIME STEPS WHEN FILLS START",
      "  20000301",
      " DATES OR TIME STEPS WHEN FILLS END",
      "  20000401",
      " CELL INDEX WHERE FILLS START",
      "      1",
      " CELL INDEX WHERE FILLS END",
      "      2",
      "",
      " DATES OR TIME STEPS WHEN BYPASS OPERATIONS START",
      "  20000101        10",
      " DATES OR TIME STEPS WHEN BYPASS OPERATIONS END",
      "  20000701       250",
      " CELL INDEX WHERE BYPASS OPERATIONS START",
      "      2      1",
      " CELL INDEX WHERE BYPASS OPERATIONS END",
      "      3      1",
      " BYPASS RATES (CY PER HOUR, NEGATIVE REMOVES)",
      "     125.50     -40.00",
      "",
      " CELL INDEX WHERE SEAWALLS START",
      "      1      3",
      " CELL INDEX WHERE SEAWALLS END",
      "      2      3",
      " DISTANCE TO SEAWALL FROM X-AXIS AT START CELLS",
      "      95.50     120.00",
      " DISTANCE TO SEAWALL FROM X-AXIS AT END CELLS",
      "      97.25     120.00",
      "",
      " DX = VARIES    DT =    3.00    ISSTART =  1    NX =       3    NTS =   2920",
  };
  // The block is located by its first line and then checked line after line. This pins the order
  // of groins, breakwaters, fills, bypasses, seawalls and the DX line, but not the lines before
  // the block.
  const int at = find_line(lines, block[0]);
  ASSERT_GE(at, 0);
  for (std::size_t k = 0; k < block.size(); ++k) EXPECT_EQ(lines[at + k], block[k]) << k;
  const int zcnga = find_line(lines, " Wave Angle Incremental Adjustment Term (THETADEL or ZCNGA) =");
  ASSERT_GE(zcnga, 0);
  // ZCNGA lies after the block, so it is found by its own header.
  EXPECT_EQ(lines[zcnga + 1], "       5.00       0.00       0.00");
}

// 25 cells: V11 sections of 10, 10 and 5 values.
TEST(InitialShoreline, TenValuesPerLine) {
  // In feet, YREG(i) is i and Y is 0.5, so cell i prints as i + 0.5; cell 21 gives 21.50.
  OutputModel t(25, /*metric=*/false);
  for (int i = 1; i <= 25; ++i) {
    t.m.cfg.YREG(i) = 0.3048f * static_cast<float>(i);
    t.m.oth.Y(i) = 0.3048 * 0.5;
  }
  write_initial_shoreline(t.m);
  const auto lines = t.print_lines();
  // A header plus 25 values at ten per line gives four lines. A full line holds 10 fields of 11
  // characters, 110 in all.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], " INITIAL SHORELINE POSITION (FT)");
  EXPECT_EQ(lines[1].size(), 110u);
  EXPECT_EQ(lines[2].size(), 110u);
  EXPECT_EQ(lines[3], "      21.50      22.50      23.50      24.50      25.50");
  EXPECT_EQ(lines[1].substr(0, 22), "       1.50       2.50");
}

TEST(ReportLayout, TotalVolumeLine) {
  struct Case {
    double value;
    bool metric;
    const char* line;
  };
  // The line always carries a sign and a four-decimal mantissa. 12345.678 rounds to +1.2346E+04,
  // -9.99996e-7 rounds up into -1.0000E-06, zero prints +0.0000E+00, and a value too wide fills
  // the field with asterisks. The unit suffix follows the metric flag.
  const Case cases[] = {
      {12345.678, true, " CALCULATED TOTAL VOLUMETRIC CHANGE =    +1.2346E+04 (M3)"},
      {-0.5, false, " CALCULATED TOTAL VOLUMETRIC CHANGE =    -5.0000E-01 (YARDS3)"},
      {0.0, true, " CALCULATED TOTAL VOLUMETRIC CHANGE =    +0.0000E+00 (M3)"},
      {-9.99996e-7, true, " CALCULATED TOTAL VOLUMETRIC CHANGE =    -1.0000E-06 (M3)"},
      {1.0e100, true, " CALCULATED TOTAL VOLUMETRIC CHANGE = ************** (M3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string out;
    // The writer appends to the string, including the line end.
    put_e_total_line(out, c.value, c.metric);
    EXPECT_EQ(out, std::string(c.line) + "\n");
  }
}

// The intermediate report prints the volumes as accumulated under the
// unscaled unit, even after an anniversary report that scaled its volumes.
TEST(IntermediateReport, AlwaysUnscaled) {
  OutputModel t(1);
  A2Cfg& c = t.m.cfg;
  A2Other& o = t.m.oth;
  // This marks the last anniversary report as scaled, yet the expected lines still show raw
  // volumes under (M3) headers.
  o.LASTPRINT_SCALED = 1;
  c.YREG(1) = 100.0f;
  // The printed shoreline is YREG + Y = 102.00.
  o.Y(1) = 2.0;
  o.VGTOT(1) = 200000.0f;
  o.VNTOT(1) = 150000.0f;
  o.VLTOT(1) = -1000.0f;
  o.VRTOT(1) = 151000.0f;
  o.VOLCCELL(1) = 12345.678f;
  o.VOLCLINEAR(1) = 1234.5678f;
  o.VOLTOT = 12345.678f;
  write_intermediate_report(t.m);

  // Each transport row prints two entries for one cell; the second, never set, prints 0.
  const std::vector<std::string> expected = {
      "",
      "  SHORELINE POSITION (M) AFTER      366 TIME STEPS. DATE IS 20010101",
      "     102.00",
      "",
      " MEAN ANNUALIZED NET TRANSPORT (M3) FROM 20000101 TO 20010101",
      "150000.     0.",
      "",
      " MEAN ANNUALIZED TRANSPORT TO THE LEFT (M3) FROM 20000101 TO 20010101",
      " -1000.     0.",
      "",
      " MEAN ANNUALIZED TRANSPORT TO THE RIGHT (M3) FROM 20000101 TO 20010101",
      "151000.     0.",
      "",
      "  CALCULATED VOLUME CHANGE (M3 PER GRID CELL) ",
      "   12345.68",
      "",
      "  CALCULATED VOLUME CHANGE (M3 PER LINEAR M) ",
      "    1234.57",
      "",
      " CALCULATED TOTAL VOLUMETRIC CHANGE =    +1.2346E+04 (M3)",
      "",
  };
  EXPECT_EQ(t.print_lines(), expected);
  // Index 1 skips the first line of the column file; the date is followed by values in
  // 16-character fields.
  EXPECT_EQ(t.file_lines("run.mqn")[1], "20010101" "         150000." "              0.");
  EXPECT_EQ(t.file_lines("run.mql")[1], "20010101" "          -1000." "              0.");
  // The intermediate report only reads the accumulators; clearing them is left to
  // reset_anniversary_volumes.
  EXPECT_EQ(o.VNTOT(1), 150000.0f);  // nothing reset
}

TEST(AnniversaryReport, ScalesLargeVolumesForPrintingOnly) {
  struct Case {
    float gross;
    const char* gross_header;
    const char* gross_values;
    const char* net_header;
    const char* net_values;
    const char* mqn;
  };
  // The two cases bracket the scaling choice made from the gross volume. At 150000, every printed
  // section switches to thousands (2400 prints as 2.); at 100000, the raw values stay. The
  // column-file line is the same in both cases.
  const Case cases[] = {
      {150000.0f, " GROSS TRANSPORT VOLUME (M3/1000) FROM 20000101 TO 20010101", "   150.     2.",
       " NET TRANSPORT VOLUME (M3/1000) FROM 20000101 TO 20010101", "   150.    -2.",
       "20010101" "         150000." "          -2400."},
      {100000.0f, " GROSS TRANSPORT VOLUME (M3) FROM 20000101 TO 20010101", "100000.  2400.",
       " NET TRANSPORT VOLUME (M3) FROM 20000101 TO 20010101", "150000. -2400.",
       "20010101" "         150000." "          -2400."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gross);
    OutputModel t(1);
    A2Cfg& c = t.m.cfg;
    A2Other& o = t.m.oth;
    c.YREG(1) = 100.0f;
    o.YINIT(1) = 1.0;
    o.Y(1) = 3.5;
    o.VGTOT(1) = k.gross;
    o.VGTOT(2) = 2400.0f;
    o.VNTOT(1) = 150000.0f;
    o.VNTOT(2) = -2400.0f;
    o.VLTOT(2) = -2400.0f;
    o.VRTOT(1) = 150000.0f;
    // pi/6 radians prints as 30.00 degrees. HRF and ZRFPRTOUT are set at index 2, so they show in
    // the second column of the offshore rows.
    o.ZBTOT(1) = c.PI / 6.0f;
    o.HBTOT(1) = 1.25f;
    t.m.xrw.HRF(2) = 2.0f;
    t.m.xrw.ZRFPRTOUT(2) = -12.5f;
    // The time loop's order: the bookkeeping scales, the report prints, the
    // volumes start again from 0.
    prepare_anniversary_volumes(t.m);
    write_anniversary_report(t.m);
    reset_anniversary_volumes(t.m);

    // YDIFF = Y - YINIT = 3.5 - 1.0, printed as the shoreline change.
    EXPECT_FLOAT_EQ(o.YDIFF(1), 2.5f);
    // After the reset, both entries of all four accumulators are zero, so the next year starts
    // from nothing.
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(o.VNTOT(i), 0.0f);
      EXPECT_EQ(o.VLTOT(i), 0.0f);
      EXPECT_EQ(o.VRTOT(i), 0.0f);
      EXPECT_EQ(o.VGTOT(i), 0.0f);
    }
    const auto lines = t.print_lines();
    const std::vector<std::string> head = {
        "",
        " SHORELINE POSITION (m)    AFTER   1 YEARS  =     366 TIME STEPS.  DATE IS 20010101",
        "     103.50",
        " SHORELINE CHANGE (m)    AFTER   1 YEARS  =     366 TIME STEPS.  DATE IS 20010101",
        "       2.50",
        "",
        " BREAKING WAVE ANGLE TO X-AXIS (Deg). DATE IS 20010101",
        "  30.00   0.00",
        "",
        " OFFSHORE WAVE ANGLE TO X-AXIS (Deg). DATE IS 20010101",
        "   0.00 -12.50",
        "",
        " BREAKING WAVE HEIGHT (m)    DATE IS 20010101",
        "   1.25   0.00",
        "",
        " OFFSHORE WAVE HEIGHT (m)    DATE IS 20010101",
        "   0.00   2.00",
        "",
        "",
        "********************",
        k.gross_header,
        k.gross_values,
        "",
        k.net_header,
        k.net_values,
        "",
    };
    ASSERT_GE(lines.size(), head.size());
    for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << i;
    EXPECT_EQ(lines.size(), head.size() + 5);  // left and right sections
    // The files receive the volumes in VOLUNIT.
    EXPECT_EQ(t.file_lines("run.mqn")[1], k.mqn);
    EXPECT_EQ(t.file_lines("run.mqr")[1],
              std::string("20010101") + "         150000." + "              0.");

    const auto console = test::lines_of(t.console_text());
    ASSERT_EQ(console.size(), 10u);
    EXPECT_EQ(console[0], "");
    EXPECT_EQ(console[1].size(), 64u);
    EXPECT_EQ(console[3], " " + std::string(63, '*'));
    EXPECT_EQ(console[4], "");
    EXPECT_EQ(console[5], " CALCULATED   1 YEARS  =     366 TIME STEPS.  DATE IS 20010101");
    EXPECT_EQ(console[7], console[3]);
    EXPECT_EQ(console[8], console[1]);
  }
}

TEST(AnniversaryReport, CustomaryHeaders) {
  // In feet, 150000 still crosses the scaling point, so all four volume headers read YARDS3/1000.
  OutputModel t(1, /*metric=*/false);
  t.m.oth.VGTOT(1) = 150000.0f;
  prepare_anniversary_volumes(t.m);
  write_anniversary_report(t.m);
  const auto lines = t.print_lines();
  for (const char* h : {" GROSS TRANSPORT VOLUME (YARDS3/1000) FROM 20000101 TO 20010101",
                        " NET TRANSPORT VOLUME (YARDS3/1000) FROM 20000101 TO 20010101",
                        " TRANSPORT VOLUME TO THE LEFT (YARDS3/1000) FROM 20000101 TO 20010101",
                        " TRANSPORT VOLUME TO THE RIGHT (YARDS3/1000) FROM 20000101 TO 20010101"})
    EXPECT_GE(find_line(lines, h), 0) << h;
}

TEST(VolumeChange, SmallDifferencesCountAsNone) {
  OutputModel t(3);
  A2Other& o = t.m.oth;
  o.YINIT(1) = 5.0;
  o.Y(1) = 5.00009;  // below 0.0001: no change
  o.YINIT(2) = 0.0;
  o.Y(2) = 2.0;  // 10 m x 2 m x 5 m = 100 m³
  o.YINIT(3) = 1.0;
  o.Y(3) = 0.5;  // -25 m³
  // Each cell's volume is the shoreline shift times 50 here, so 2 m gives 100 and -0.5 m gives
  // -25. Cell 1's shift of 0.00009 falls under the cut-off and adds nothing, so VOLTOT = 0 + 100 -
  // 25 = 75.
  compute_volume_change(t.m);
  EXPECT_EQ(o.VOLCCELL(1), 0.0f);
  EXPECT_FLOAT_EQ(o.VOLCCELL(2), 100.0f);
  // The per-metre value divides by the cell width: 100 / 10 = 10.
  EXPECT_FLOAT_EQ(o.VOLCLINEAR(2), 10.0f);
  EXPECT_FLOAT_EQ(o.VOLCCELL(3), -25.0f);
  EXPECT_FLOAT_EQ(o.VOLTOT, 75.0f);
}

TEST(EndOfRunReport, SectionsInOrder) {
  OutputModel t(1);
  A2Cfg& c = t.m.cfg;
  A2Other& o = t.m.oth;
  c.NTS = 10;
  c.IT = 10;
  // Ten days have elapsed; the mean annual rate scales the cumulative volume by 365.25 over the
  // elapsed days.
  o.ELAPSED = 10 * kTicksPerDay;
  c.YREG(1) = 100.0f;
  o.YINIT(1) = 0.0;
  o.Y(1) = 2.0;
  o.YMAX(1) = 3.0f;
  o.YMIN(1) = -1.0f;
  o.YOFF(1) = 50.0f;
  o.VNTOTCUM(1) = 36000.0f;  // 36000 / 10 * 365.25 = 1314900 per year
  o.QSUM(2) = 0.0125f;
  t.m.osw.HOFF = 1.5f;
  t.m.osw.TOFF = 8.0f;
  t.m.osw.NANGOUT = 3;
  // These two fill the values the report prints, so they must run before the writer.
  compute_mean_annual_transports(t.m);
  compute_volume_change(t.m);
  write_end_of_run_report(t.m);

  const auto lines = t.print_lines();
  const std::string print_warning =
      "WARNING: Wave Angle is greater than 90 deg" + std::string(65, ' ') + "or less than -90 deg.";
  // find_line gives -1 for a missing line, which fails the check against previous. Each header
  // must therefore exist and come after the one before it.
  const std::vector<std::string> order = {
      " MEAN NET ANNUAL TRANSPORT (M3/1000) ",
      " MEAN ANNUAL TRANSPORT TO THE LEFT (M3/1000) ",
      " MEAN ANNUAL TRANSPORT TO THE RIGHT (M3/1000) ",
      " OUTPUT LAST TIMESTEP NO.      10 DATE IS 20010101",
      " OFFSHORE WAVE DATA INPUT:",
      "   HZ = 1.5 T = 8.0    ZZ = 0.0",
      " OUTPUT OF UNDIFFRACTED BREAKING WAVE STATISITCS",
      " LONGSHORE TRANSPORT FOR LAST TIME STEP *100  (M3/SEC)",
      " CALCULATED FINAL SHORELINE POSITION (M)",
      " CALCULATED SEAWARDMOST SHORELINE POSITION (M)",
      " CALCULATED LANDWARDMOST SHORELINE POSITION (M)",
      " CALCULATED REPRESENTATIVE OFFSHORE CONTOUR POSITION (M)",
      print_warning,
      " Number of Occurrences :  3",
      " CALCULATED VOLUME CHANGE (M3 PER GRID CELL) ",
      " CALCULATED VOLUME CHANGE (M3 PER LINEAR M) ",
      " CALCULATED TOTAL VOLUMETRIC CHANGE =    +1.0000E+02 (M3)",
      " SIGN CONVENTION:  EROSION (-), ACCRETION (+)",
  };
  int previous = -1;
  for (const auto& text : order) {
    const int at = find_line(lines, text);
    EXPECT_GT(at, previous) << text;
    previous = at;
  }
  // The print-file warning pads to 128 characters; the console one pads to 134, with 71 blanks
  // instead of 65.
  EXPECT_EQ(print_warning.size(), 128u);
  EXPECT_EQ(lines.back(), order.back());
  // 1314900 printed in thousands rounds to 1315.
  EXPECT_EQ(lines[find_line(lines, order[0]) + 1], "  1315.     0.");
  // QSUM at index 2, times 100, gives 1.25.
  EXPECT_EQ(lines[find_line(lines, order[7]) + 1], "   0.00   1.25");
  EXPECT_EQ(lines[find_line(lines, order[8]) + 1], "     102.00");
  // The seaward- and landwardmost positions are YREG plus YMAX or YMIN: 103 and 99. The offshore
  // contour is YREG + YOFF = 150.
  EXPECT_EQ(lines[find_line(lines, order[9]) + 1], "     103.00");
  EXPECT_EQ(lines[find_line(lines, order[10]) + 1], "      99.00");
  EXPECT_EQ(lines[find_line(lines, order[11]) + 1], "     150.00");
  EXPECT_EQ(lines[find_line(lines, order[14]) + 1], "     100.00");  // from the final shoreline

  const auto console = test::lines_of(t.console_text());
  ASSERT_EQ(console.size(), 2u);
  EXPECT_EQ(console[0], "WARNING: Wave Angle is greater than 90 deg" + std::string(71, ' ') +
                            "or less than -90 deg.");
  EXPECT_EQ(console[0].size(), 134u);
  EXPECT_EQ(console[1], " Number of Occurrences :  3");

  EXPECT_EQ(t.file_lines("run.mqn")[1], "20010101" "        1314900." "              0.");
}

TEST(EndOfRunReport, NoWarningWithoutRejectedAngles) {
  OutputModel t(1);
  // With the fixture's defaults NANGOUT stays zero, so neither the console warning nor the
  // occurrences line is written.
  write_end_of_run_report(t.m);
  EXPECT_EQ(t.console_text(), "");
  const auto lines = t.print_lines();
  EXPECT_EQ(find_line(lines, " Number of Occurrences :  0"), -1);
}

TEST(Banner, PrintFileAndConsole) {
  OutputModel t(1);
  write_banner(t.m, "/opt/bin/shoalix");
  const auto lines = t.print_lines();
  ASSERT_GE(lines.size(), 4u);
  // The print file opens with a blank and a form feed, which starts a new page. It ends with the
  // executable's path followed by three empty lines.
  EXPECT_EQ(lines[0], " \f");
  EXPECT_EQ(lines[lines.size() - 4],
            "      Executable: /opt/bin/shoalix");
  for (std::size_t k = lines.size() - 3; k < lines.size(); ++k) EXPECT_EQ(lines[k], "");
  EXPECT_GE(find_line(lines, "                    Shoalix                  "), 0);

  // The console banner is framed by rule lines and repeats the version and executable; the version
  // text comes from SHOALIX_VERSION.
  const std::vector<std::string> console = {
      "",
      "",
      " +-------------------------------------+",
      "               Shoalix                  ",
      " +-------------------------------------+",
      std::string(" Version ") + SHOALIX_VERSION + ", released 2026-12-12",
      " Executable: /opt/bin/shoalix",
      "",
      "",
  };
  EXPECT_EQ(test::lines_of(t.console_text()), console);
}

}  // namespace
}  // namespace shoalix
