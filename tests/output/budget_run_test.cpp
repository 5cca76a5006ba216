// The sediment budget report over whole runs: the budget of the whole grid
// closes, a flux arrow shows what the mqr and mql files hold, a group over
// an inlet lists its flows, groups beside or across it warn, and without
// budget keys there is no block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "budget_lines.hpp"
#include "case_builder.hpp"
#include "output/budget_report.hpp"

namespace shoalix {
namespace {

using test::Coast;
using test::Result;
using test::TempDir;

// Eighteen months of 1 m waves from 15 degrees on 60 cells of 50 m with
// pinned ends: the drift runs to the right through both ends. An inlet over
// cells 29..32 is dredged (removals and a placement); a fill advances cells
// 5..10 by 10 m in February 2001; one bypass operation adds sand to cells
// 45..50 and one takes it from cells 15..17.
Coast budget_coast(const std::string& budget_keys, bool adaptive) {
  Coast c;
  c.nx = 60;
  c.dt = 3.0f;
  c.dtsave = 24.0f;
  c.wave_angle = 15.0;
  c.simdate = "20020701";
  c.extra =
      "IINLS: 29\nIINLE: 32\nIBYPL1: 24\nIBYPL2: 28\nIBYPR1: 33\nIBYPR2: 37\n"
      "VVSE: 5000\nVVSF: 5000\nVVSBL: 2000\nVVSBR: 2000\nVVSAL: 1000\nVVSAR: 1000\n"
      "VVSEQ: 20000\nVVSFQ: 20000\nVVSBQL: 8000\nVVSBQR: 8000\nVVSAQL: 4000\nVVSAQR: 4000\n"
      "IMOR: 3\nIDREDS: 20010301\nIDREDE: 20010310\nDRDAY: 10\nDREDV: 5000\n"
      "IMOR: 6\nIDREDS: 20010601\nIDREDE: 20010605\nDRDAY: 5\nDREDV: -2000\n"
      "BFDATS: 20010201\nBFDATE: 20010301\nIBFS: 5\nIBFE: 10\nYADD: 10\n"
      "BPDATS: 20010401\nBPDATE: 20010501\nIBPS: 45\nIBPE: 50\nQBP: 20\n"
      "BPDATS: 20010701\nBPDATE: 20010801\nIBPS: 15\nIBPE: 17\nQBP: -5\n" +
      budget_keys;
  // The adaptive step from daily steps, which the 50 m cells cannot take:
  // it halves them, and doubles them back in quiet spells.
  if (adaptive) {
    c.dt = 24.0f;
    c.extra += "DTADAPT: 1\nNSTABDTMIN: 5\n";
  }
  return c;
}

using test::budget_block;
using test::value_after;

// The sum of the records of a column file at wall w (column w after the
// date), of every record but the last, and the last record's value.
struct ColumnSums {
  double all_but_last = 0.0;
  double last = 0.0;
};
ColumnSums column_sums(const std::string& text, int w) {
  ColumnSums s;
  const auto lines = test::lines_of(text);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const double v = std::stod(lines[i].substr(8 + 16 * static_cast<std::size_t>(w - 1), 16));
    if (i + 1 < lines.size()) s.all_but_last += v;
    else s.last = v;
  }
  return s;
}

const char* const kBudgetKeys =
    "ITORVV1: 1\nITORVV2: 60\n"    // the whole grid
    "ITORVV1: 25\nITORVV2: 40\n"   // covers the inlet
    "ITORVV1: 1\nITORVV2: 28\n"    // ends at the cell before it
    "ITORVV1: 30\nITORVV2: 45\n"   // starts inside it
    "ITORVQ1: 1\nITORVQ2: 61\n"    // the two ends of the grid
    "ITORVQ1: 29\nITORVQ2: 33\n";  // the two walls of the inlet

// The whole grid's terms in the budget block of kBudgetKeys: its volume
// change, the fill and bypass placements, the inlet's intake and release,
// and the drift at walls 1 and 61.
struct WholeGrid {
  double change, fill, source, sink, into, from, right1, left1, right61, left61;
};
WholeGrid whole_grid(const std::vector<std::string>& block) {
  WholeGrid g{};
  g.change = value_after(block, "TORV CELL  1", "VOLUME CHANGE (M3):");
  g.fill = value_after(block, "TORV CELL  1", "BEACH FILL VOLUME PLACEMENT (M3):");
  g.source = value_after(block, "TORV CELL  1", "BYPASS SOURCE VOLUME PLACEMENT");
  g.sink = value_after(block, "TORV CELL  1", "BYPASS SINK VOLUME REMOVAL");
  g.into = value_after(block, "TORV CELL  1", "VOLUME TRANSPORTED INTO INLET");
  g.from = value_after(block, "TORV CELL  1", "VOLUME TRANSPORTED FROM INLET");
  g.right1 = value_after(block, "TORV FLUX ARROW  1", "VOLUME TO RIGHT");
  g.left1 = value_after(block, "TORV FLUX ARROW  1", "VOLUME TO LEFT");
  g.right61 = value_after(block, "TRANSPORT AT GRID CELL-WALL:    61", "VOLUME TO RIGHT");
  g.left61 = value_after(block, "TRANSPORT AT GRID CELL-WALL:    61", "VOLUME TO LEFT");
  return g;
}

// The whole grid's volume change equals what the fill and the bypass
// operations placed and took, plus the drift in through wall 1 less the
// drift out through wall 61, less what the inlet took in and did not
// release, with the adaptive step off and on.
TEST(BudgetRun, WholeGridAddsUp) {
  for (bool adaptive : {false, true}) {
    SCOPED_TRACE(adaptive ? "adaptive step" : "constant step");
    TempDir d;
    const Result r = run_case(d, budget_coast(kBudgetKeys, adaptive));
    ASSERT_EQ(r.status, 0) << r.console;
    if (adaptive) {
      EXPECT_GT(r.model->adapt.NDTDOWN, 0);
      EXPECT_GT(test::count_of(r.console, " h -> "), 0);
    }
    const auto block = budget_block(d.read("run.prt"));
    ASSERT_FALSE(block.empty());
    const auto [change, fill, source, sink, into, from, right1, left1, right61, left61] =
        whole_grid(block);
    // The placed volumes as scheduled: 10 m over 6 cells of 50 m and 10 m
    // of profile; 20 m3/h for 30 days; -5 m3/h for 31 days.
    EXPECT_NEAR(fill, 30000.0, 0.01);
    EXPECT_NEAR(source, 20.0 * 24 * 30, 1e-6);
    EXPECT_NEAR(sink, -5.0 * 24 * 31, 1e-6);
    const double drift_in = right1 + left1, drift_out = right61 + left61;
    const double closure = change - (fill + source + sink + drift_in - drift_out - (into - from));
    const double scale = std::fabs(drift_in) + std::fabs(into) + fill;
    std::printf("%s: change %.1f = fill %.1f + bypass %.1f + in %.1f - out %.1f - inlet kept %.1f; "
                "closure %.3g m3 (%.2g of the volumes)\n",
                adaptive ? "adaptive" : "constant", change, fill, source + sink, drift_in,
                drift_out, into - from, closure, closure / scale);
    EXPECT_GT(drift_in, 1.0e5);
    EXPECT_GT(into - from, 1.0e4);
    EXPECT_LT(std::fabs(closure), 2e-5 * scale);
    // The inlet's own change: in - out + placed + removed (removed
    // negative), its rate over the 546 days of the run.
    const double placed = value_after(block, "TORV CELL  2", "DREDGED VOLUME PLACEMENT");
    const double removed = value_after(block, "TORV CELL  2", "DREDGED VOLUME REMOVAL");
    EXPECT_NEAR(placed, 2000.0, 0.02);
    EXPECT_NEAR(removed, -5000.0, 0.05);
    const double inlet = value_after(block, "TORV CELL  2", "INLET VOLUME CHANGE");
    EXPECT_NEAR(inlet, into - from + placed + removed, 1e-5 * into);
    EXPECT_NEAR(value_after(block, "TORV CELL  2", "AVG. INLET VOL. CHANGE RATE"),
                inlet / (546.0 / 365.0), 1e-5 * std::fabs(inlet));
    EXPECT_NEAR(value_after(block, "TORV CELL  1", "AVG. VOLUME CHANGE RATE"),
                change / (546.0 / 365.0), 1e-6 * std::fabs(change) + 1e-6);
  }
}

// With the cross-shore response, a rising sea level and a residual trend
// the whole grid's budget still closes, each of the three a term of its
// own beside the placements, the drift and the inlet: with the adaptive
// step off and on, the cross-shore exchange pulls the beach towards its
// equilibrium with the 1 m waves (5 m landward), the sea level takes 5 cm
// a year and the trend builds the left 20 cells by 4 m a year and cuts
// the others back by 1 m a year.
TEST(BudgetRun, WholeGridAddsUpWithCrossShoreSeaLevelAndTrend) {
  const std::string keys = std::string(kBudgetKeys) +
                           "CSA: -0.1\nCSB: 0.5\nCSCACC: -0.02\nCSCERO: -0.2\n"
                           "SLRRATE: 0.05\nSLRSLOPE: 0.02\n"
                           "TRENDRATE: 4 -1\nITRENDRATEEND: 20\n";
  for (bool adaptive : {false, true}) {
    SCOPED_TRACE(adaptive ? "adaptive step" : "constant step");
    TempDir d;
    const Result r = run_case(d, budget_coast(keys, adaptive));
    ASSERT_EQ(r.status, 0) << r.console;
    const auto block = budget_block(d.read("run.prt"));
    ASSERT_FALSE(block.empty());
    const WholeGrid g = whole_grid(block);
    const double cross = value_after(block, "TORV CELL  1", "CROSS-SHORE EXCHANGE VOLUME (M3):");
    const double sea = value_after(block, "TORV CELL  1", "SEA-LEVEL RECESSION VOLUME (M3):");
    const double trend = value_after(block, "TORV CELL  1", "RESIDUAL TREND VOLUME (M3):");
    // All three of the size the keys give: S near -5 m, a retreat of
    // 0.05 * 1.5 * 400 / 10 = 3 m over the 56 cells outside the inlet, and
    // the 546 days of the trend on 20 cells at 4 m a year and on the 36
    // beyond them outside the inlet at -1 m a year, on 50 m by 10 m.
    EXPECT_LT(cross, -0.5 * 5.0 * 56 * 50 * 10);
    EXPECT_LT(sea, -0.5 * 3.0 * 56 * 50 * 10);
    EXPECT_NEAR(trend, (20 * 4.0 - 36 * 1.0) * (546.0 / 365.25) * 50 * 10, 1e-5 * 44 * 1.5 * 500);
    EXPECT_NEAR(cross, r.model->hyb.VCSTOT, 1e-6 * std::fabs(cross));
    EXPECT_NEAR(sea, r.model->hyb.VSLTOT, 1e-6 * std::fabs(sea));
    EXPECT_NEAR(trend, r.model->hyb.VTRTOT, 1e-6 * std::fabs(trend));
    const double drift_in = g.right1 + g.left1, drift_out = g.right61 + g.left61;
    const double closure = g.change - (g.fill + g.source + g.sink + drift_in - drift_out -
                                       (g.into - g.from) + cross + sea + trend);
    const double scale = std::fabs(drift_in) + std::fabs(g.into) + g.fill + std::fabs(cross) +
                         std::fabs(sea) + std::fabs(trend);
    std::printf("%s: change %.1f, cross-shore %.1f, sea level %.1f, trend %.1f; closure %.3g m3 "
                "(%.2g)\n",
                adaptive ? "adaptive" : "constant", g.change, cross, sea, trend, closure,
                closure / scale);
    EXPECT_LT(std::fabs(closure), 2e-5 * scale);
    // The print file's total carries the three parts beneath it.
    const std::string print = d.read("run.prt");
    EXPECT_NE(print.find(" OF WHICH CROSS-SHORE EXCHANGE      = "), std::string::npos);
    EXPECT_NE(print.find(" OF WHICH SEA-LEVEL RECESSION       = "), std::string::npos);
    EXPECT_NE(print.find(" OF WHICH RESIDUAL TREND            = "), std::string::npos);
  }
}

// The volumes of a flux arrow are the sums of the mqr and mql records of
// its walls (written once a year and at the end, whole numbers), its
// rates the last records (the means over the run); at an inlet's walls
// the flows into and out of it follow, leftward ones negative.
TEST(BudgetRun, FluxArrowsAgreeWithTheColumnFiles) {
  TempDir d;
  const Result r = run_case(d, budget_coast(kBudgetKeys, false));
  ASSERT_EQ(r.status, 0) << r.console;
  const auto block = budget_block(d.read("run.prt"));
  const std::string mqr = d.read("run.mqr"), mql = d.read("run.mql");
  for (int w : {1, 61}) {
    SCOPED_TRACE(w);
    const std::string at = "TRANSPORT AT GRID CELL-WALL:    " + std::to_string(w);
    const ColumnSums right = column_sums(mqr, w), left = column_sums(mql, w);
    // Each record is rounded to a whole number, and the yearly volumes and
    // the volumes since the start are summed apart in single precision.
    const double tol = 2.0 + 1e-5 * std::fabs(right.all_but_last);
    EXPECT_NEAR(value_after(block, at, "VOLUME TO RIGHT"), right.all_but_last, tol);
    EXPECT_NEAR(value_after(block, at, "VOLUME TO LEFT"), left.all_but_last, tol);
    EXPECT_NEAR(value_after(block, at, "AVG. RATE TO RIGHT"), right.last, 0.5);
    EXPECT_NEAR(value_after(block, at, "AVG. RATE TO LEFT"), left.last, 0.5);
    EXPECT_GT(right.last, 1.0e4);
  }
  // The drift runs to the right: the inlet takes it in at its left wall and
  // releases it at its right wall (nothing arrives from the right).
  const Model& m = *r.model;
  const A2Spd& s = m.spd;
  const double into = value_after(block, "CELL-WALL: 29", "VOL. INTO INLET LEFT TO RIGHT");
  EXPECT_FLOAT_EQ(static_cast<float>(into), s.VIERSUM(1) + s.VICRSUM(1));
  EXPECT_GT(into, 1.0e5);
  EXPECT_EQ(value_after(block, "CELL-WALL: 29", "VOL. FROM INLET RIGHT TO LEFT"), 0.0);
  EXPECT_EQ(value_after(block, "CELL-WALL: 33", "VOL. INTO INLET RIGHT TO LEFT"), 0.0);
  const double released = value_after(block, "CELL-WALL: 33", "VOL. FROM INLET LEFT TO RIGHT");
  EXPECT_FLOAT_EQ(static_cast<float>(released), s.VUTRSUM(1));
  EXPECT_NEAR(value_after(block, "CELL-WALL: 33", "AVG. RATE FROM INLET L TO R"),
              released * 365.0 / 546.0, 1e-5 * released);
}

// Groups beside or across the inlet warn; the block opens and closes with
// its frame; without budget keys there is no block.
TEST(BudgetRun, InletWarningsAndTheFrame) {
  TempDir d;
  const Result r = run_case(d, budget_coast(kBudgetKeys, false));
  ASSERT_EQ(r.status, 0) << r.console;
  const auto block = budget_block(d.read("run.prt"));
  auto has = [&](const std::string& line) {
    return std::find(block.begin(), block.end(), line) != block.end();
  };
  // Free-format records: a leading blank, a blank before each number.
  EXPECT_TRUE(has("  TORV CELL  2"));
  EXPECT_TRUE(has(std::string("     TORV CELL INCLUDES INLET:") + std::string(12, ' ') + "Inlet1"));
  EXPECT_TRUE(has("     WARNING: TORV CELL  3"));
  EXPECT_TRUE(has("     IS ADJACENT TO BOUNDARY OF INLET: Inlet1"));
  EXPECT_TRUE(has("     WARNING: TORV CELL  4 ONLY CONTAINS PART OF INLET: Inlet1"));
  EXPECT_EQ(std::count(block.begin(), block.end(),
                       "     INLET VOLUME CONTRIBUTION NOT INCLUDED IN CALCULATION"),
            2);
  // Cell 3 (1..28) holds the fill and the sink, not the source.
  EXPECT_EQ(std::count_if(block.begin(), block.end(),
                          [](const std::string& l) {
                            return l.find("BYPASS SOURCE VOLUME PLACEMENT") != std::string::npos;
                          }),
            2);  // the whole grid and cell 4 (30..45)

  // Every numeric line as the report writes it: a leading blank, its text
  // exactly (spacing included), one blank and the number.
  const std::string U = "M3";
  const std::string labels[] = {
      "    VOLUME CHANGE (" + U + "):             " + "     ",
      "    AVG. VOLUME CHANGE RATE (" + U + "/YR):" + "     ",
      "    BEACH FILL VOLUME PLACEMENT " + ("(" + U) + "):    ",
      "    AVG. BEACH FILL RATE (" + U + "/YR):" + "        ",
      "    BYPASS SOURCE VOLUME PLACEMENT " + ("(" + U) + "): ",
      "    AVG. BYPASS SOURCE RATE (" + U + "/YR):     ",
      "    BYPASS SINK VOLUME REMOVAL " + ("(" + U) + "):     ",
      "    AVG. BYPASS SINK RATE (" + U + "/YR):" + "       ",
      "    VOLUME TRANSPORTED INTO INLET " + ("(" + U) + "):  ",
      "    VOLUME TRANSPORTED FROM INLET " + ("(" + U) + "):  ",
      "    DREDGED VOLUME PLACEMENT (" + U + ")" + ":       ",
      "    DREDGED VOLUME REMOVAL (" + U + "): " + "        ",
      "    INLET VOLUME CHANGE (" + U + "):    " + "        ",
      "    AVG. DREDGED PLACEMENT RATE (" + U + "/YR): ",
      "    AVG. DREDGED REMOVAL RATE (" + U + "/YR):   ",
      "    AVG. INLET VOL. CHANGE RATE (" + U + "/YR): ",
      "        STARTING GRID CELL:        ",
      "        ENDING   GRID CELL:        ",
      "        STARTING GRID CELL-WALL:   ",
      "        ENDING   GRID CELL-WALL:   ",
      "    TRANSPORT AT GRID CELL-WALL:   ",
      "        VOLUME TO RIGHT (" + U + "):     " + "       ",
      "        VOLUME TO LEFT  (" + U + "):     " + "       ",
      "        VOLUME TO LEFT (" + U + "):      " + "       ",
      "        AVG. RATE TO RIGHT (" + U + "/YR):" + "      ",
      "        AVG. RATE TO LEFT  (" + U + "/YR):" + "      ",
      "    TRANSPORT INTO OR OUT OF INLET AT " + std::string("CELL-WALL:"),
      "        VOL. INTO INLET LEFT TO RIGHT " + ("(" + U) + "):",
      "        VOL. FROM INLET RIGHT TO LEFT " + ("(" + U) + "):",
      "        AVG. RATE INTO INLET L TO R" + ("(" + U) + "/YR):",
      "        AVG. RATE FROM INLET R TO L" + ("(" + U) + "/YR):",
      "        VOL. INTO INLET RIGHT TO LEFT " + ("(" + U) + "):",
      "        VOL. FROM INLET LEFT TO RIGHT " + ("(" + U) + "):",
      "        AVG. RATE INTO INLET R TO L" + ("(" + U) + "/YR):",
      "        AVG. RATE FROM INLET L TO R" + ("(" + U) + "/YR):",
  };
  for (const std::string& label : labels) {
    const std::string head = " " + label + " ";
    EXPECT_TRUE(std::any_of(block.begin(), block.end(), [&](const std::string& l) {
      return l.rfind(head, 0) == 0 && l.size() > head.size() &&
             std::string("-0123456789").find(l[head.size()]) != std::string::npos;
    })) << "no line \"" << head << "<number>\"";
  }
  EXPECT_TRUE(has("     TORV FLUX ARROW ADJACENT TO INLET:   Inlet1"));
  EXPECT_TRUE(has("  SIGN CONVENTION:  EROSION (-), ACCRETION (+)"));

  const auto all = test::lines_of(d.read("run.prt"));
  const auto title = std::find(all.begin(), all.end(), block.front());
  ASSERT_GE(title - all.begin(), 4);
  EXPECT_EQ(*(title - 3), "");
  EXPECT_EQ(*(title - 2), std::string(47, ' '));
  EXPECT_EQ(*(title - 1), " " + std::string(63, '*'));
  EXPECT_EQ(block.front(), " *                         TORV OUTPUT                         *");

  TempDir plain;
  const Result p = run_case(plain, budget_coast("", false));
  ASSERT_EQ(p.status, 0) << p.console;
  EXPECT_EQ(plain.read("run.prt").find("TORV"), std::string::npos);
}

// Budget ranges off the grid stop the run at the input checks.
TEST(BudgetRun, RangesAreChecked) {
  struct Row {
    const char* keys;
    const char* error;
  };
  const Row rows[] = {
      {"ITORVV1: 0\nITORVV2: 5\n",
       "ERROR:  ERROR. A SEDIMENT BUDGET CELL MUST LIE ON CELLS 1 TO NX, IN ORDER."},
      {"ITORVV1: 9\nITORVV2: 5\n",
       "ERROR:  ERROR. A SEDIMENT BUDGET CELL MUST LIE ON CELLS 1 TO NX, IN ORDER."},
      {"ITORVV1: 5\n",
       "ERROR:  ERROR. A SEDIMENT BUDGET CELL MUST LIE ON CELLS 1 TO NX, IN ORDER."},
      {"ITORVQ1: 1\nITORVQ2: 62\n",
       "ERROR:  ERROR. A SEDIMENT BUDGET FLUX ARROW MUST JOIN WALLS 1 TO NX+1."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    TempDir d;
    const Result r = run_case(d, budget_coast(row.keys, false));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.console.find(row.error), std::string::npos) << r.console;
  }
}

}  // namespace
}  // namespace shoalix
