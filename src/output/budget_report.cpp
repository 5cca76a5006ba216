/*
 * Builds the sediment budget block as one text and writes it to the print file in a single write.
 * write_sediment_budget sets up a BudgetText with the unit label, the run length in years and the
 * YDFAC³ divisor. It then appends a title box, one section per budget cell (put_cell) and one
 * section per flux arrow (put_arrow), and ends with the sign convention. Each held volume is
 * divided by y3 before it is printed or turned into a yearly rate. Cells, arrows and inlets are
 * all counted from 1.
 */
#include "output/budget_report.hpp"

#include <string>

#include "model/model.hpp"
#include "output/inlet_files.hpp"
#include "output/report_layout.hpp"

namespace shoalix {

namespace {

// The border drawn above and below the title line and at the end of the block.
const std::string kStars(63, '*');

// The block's writer: free-format records into one text, with the unit
// label and the yearly rate of the run.
struct BudgetText {
  std::string out;
  std::string U;      // VOLUNIT
  double years = 0;   // the run in years of 365 days
  double y3 = 1;      // YDFAC³

  void line(const FreeRecord& rec) { put_line(out, rec); }
  void blank() { put_blank_line(out); }
  // Returns 0 when the run has no positive length, so a run that simulated no time prints zero
  // rates instead of dividing by zero.
  double rate(double volume) const { return years > 0.0 ? volume / years : 0.0; }
};

// Sums of a budget cell's range, m3.
struct CellSums {
  double TORVVOLC = 0, TORVBFPOS = 0, TORVBFNEG = 0, TORVBPPOS = 0, TORVBPNEG = 0;
  double TORVCS = 0, TORVSL = 0, TORVTR = 0;  // cross-shore exchange, sea-level recession, trend
};

// Sums the cells first..last inclusive. When first > last the loop does not run and every sum
// stays 0.
CellSums cell_sums(const Model& m, int first, int last) {
  const A2Spd& s = m.spd;
  CellSums sums;
  for (int i = first; i <= last; ++i) {
    sums.TORVVOLC += m.oth.VOLCCELL(i);
    sums.TORVBFPOS += s.BFVOLPOS(i);
    sums.TORVBFNEG += s.BFVOLNEG(i);
    sums.TORVBPPOS += s.BPVOLPOS(i);
    sums.TORVBPNEG += s.BPVOLNEG(i);
    sums.TORVCS += m.hyb.VCSCELL(i);
    sums.TORVSL += m.hyb.VSLCELL(i);
    sums.TORVTR += m.hyb.VTRCELL(i);
  }
  return sums;
}

// A placed or removed volume with its yearly rate, when it passes its
// threshold (0.01 m3).
void put_source(BudgetText& t, double held, bool positive, const std::string& volume_text,
                const std::string& volume_gap, const std::string& rate_text,
                const std::string& rate_gap) {
  // Positive sources print only above 0.01 and negative ones only below -0.01. Because the tests
  // are negated, a NaN total is skipped as well. For example, a removal of -0.005 is not written.
  if (positive ? !(held > 0.01) : !(held < -0.01)) return;
  // The rate is taken from the converted volume, so the volume and its rate are in the same
  // VOLUNIT.
  const double v = held / t.y3;
  // volume_gap closes the parenthesis and pads to the caller's column, so each source lines up its
  // own numbers.
  t.line(FreeRecord() << volume_text << "(" << t.U << volume_gap << v);
  t.line(FreeRecord() << rate_text << "(" << t.U << rate_gap << t.rate(v));
  t.blank();
}

// A volume of a process that is on, with its yearly rate, whatever its size.
void put_term(BudgetText& t, double held, const std::string& volume_text,
              const std::string& rate_text) {
  // No threshold applies here; put_cell calls this only when the matching process switch is 1.
  const double v = held / t.y3;
  t.line(FreeRecord() << volume_text << "(" << t.U << "):" << v);
  t.line(FreeRecord() << rate_text << "(" << t.U << "/YR):" << t.rate(v));
  t.blank();
}

// An inlet inside, beside or across the range V1..V2 of budget cell c.
void put_inlet_of_cell(BudgetText& t, const Model& m, int c, int V1, int V2, int k) {
  const A2Spd& s = m.spd;
  // Inlet k covers cells S..E.
  const int S = s.IINLS(k), E = s.IINLE(k);
  const std::string name = inlet_name(s, k);
  // The net change held by the inlet: sand in minus sand out, plus the dredged placement and
  // removal sums as stored. The sum is in float, and y3 is narrowed to float so the divisions
  // below stay in float too.
  const float VINLDIFF = s.VINSUM(k) - s.VUTSUM(k) + s.VDREDSUMPOS(k) + s.VDREDSUMNEG(k);
  const float y3 = static_cast<float>(t.y3);
  // Three cases for inlet 10..14. A range of 8..16 holds it whole and prints its full budget. A
  // range of 5..9 ends just before it and gets the adjacent warning. A range of 12..20 starts
  // strictly inside it and gets the partial warning. Any other layout prints nothing.
  if (S >= V1 && E <= V2) {
    const float placed = s.VDREDSUMPOS(k) / y3, removed = s.VDREDSUMNEG(k) / y3;
    const float change = VINLDIFF / y3;
    t.line(FreeRecord() << "    TORV CELL INCLUDES INLET:           " << " " << name);
    t.line(FreeRecord() << "    VOLUME TRANSPORTED INTO INLET " << "(" << t.U << "):  "
                        << s.VINSUM(k) / y3);
    t.line(FreeRecord() << "    VOLUME TRANSPORTED FROM INLET " << "(" << t.U << "):  "
                        << s.VUTSUM(k) / y3);
    t.line(FreeRecord() << "    DREDGED VOLUME PLACEMENT (" << t.U << ")" << ":       " << placed);
    t.line(FreeRecord() << "    DREDGED VOLUME REMOVAL (" << t.U << "): " << "        " << removed);
    t.line(FreeRecord() << "    INLET VOLUME CHANGE (" << t.U << "):    " << "        " << change);
    t.line(FreeRecord() << "    AVG. DREDGED PLACEMENT RATE (" << t.U << "/YR): "
                        << t.rate(placed));
    t.line(FreeRecord() << "    AVG. DREDGED REMOVAL RATE (" << t.U << "/YR):   "
                        << t.rate(removed));
    t.line(FreeRecord() << "    AVG. INLET VOL. CHANGE RATE (" << t.U << "/YR): "
                        << t.rate(change));
    t.blank();
  } else if (V2 == S - 1 || V1 == E + 1) {
    t.line(FreeRecord() << "    WARNING: TORV CELL " << c);
    t.line(FreeRecord() << "    IS ADJACENT TO BOUNDARY OF INLET: " << name);
    t.line(FreeRecord() << "    INLET VOLUME CONTRIBUTION " << "NOT INCLUDED IN CALCULATION");
    t.blank();
  } else if ((S < V1 && V1 < E) || (S < V2 && V2 < E)) {
    t.line(FreeRecord() << "    WARNING: TORV CELL " << c << " ONLY " << "CONTAINS PART OF INLET: "
                        << name);
    t.line(FreeRecord() << "    INLET VOLUME CONTRIBUTION " << "NOT INCLUDED IN CALCULATION");
    t.blank();
  }
}

void put_cell(BudgetText& t, const Model& m, int c) {
  const BudgetDefs& b = m.budget;
  // The cell's grid range comes from the budget definitions.
  const int V1 = b.ITORVV1(c), V2 = b.ITORVV2(c);
  const CellSums sums = cell_sums(m, V1, V2);
  const double change = sums.TORVVOLC / t.y3;
  t.line(FreeRecord() << " TORV CELL " << c);
  t.line(FreeRecord() << "    SHOALIX GRID CELL RANGE: ");
  t.line(FreeRecord() << "        STARTING GRID CELL:        " << V1);
  t.line(FreeRecord() << "        ENDING   GRID CELL:        " << V2);
  t.line(FreeRecord() << "    VOLUME CHANGE (" << t.U << "):             " << "     " << change);
  t.line(FreeRecord() << "    AVG. VOLUME CHANGE RATE (" << t.U << "/YR):" << "     "
                      << t.rate(change));
  t.blank();
  put_source(t, sums.TORVBFPOS, true, "    BEACH FILL VOLUME PLACEMENT ", "):    ",
             "    AVG. BEACH FILL RATE ", "/YR):        ");
  put_source(t, sums.TORVBFNEG, false, "    BEACH EXCAVATION VOLUME REMOVAL ", "):",
             "    AVG. BEACH EXCAVATION RATE ", "/YR):  ");
  put_source(t, sums.TORVBPPOS, true, "    BYPASS SOURCE VOLUME PLACEMENT ", "): ",
             "    AVG. BYPASS SOURCE RATE ", "/YR):     ");
  put_source(t, sums.TORVBPNEG, false, "    BYPASS SINK VOLUME REMOVAL ", "):     ",
             "    AVG. BYPASS SINK RATE ", "/YR):       ");
  // The cross-shore, sea-level and trend terms appear only when their switch is exactly 1.
  if (m.hyb.ICROSS == 1)
    put_term(t, sums.TORVCS, "    CROSS-SHORE EXCHANGE VOLUME ", "    AVG. CROSS-SHORE EXCHANGE RATE ");
  if (m.hyb.ISLR == 1)
    put_term(t, sums.TORVSL, "    SEA-LEVEL RECESSION VOLUME ", "    AVG. SEA-LEVEL RECESSION RATE ");
  if (m.hyb.ITREND == 1)
    put_term(t, sums.TORVTR, "    RESIDUAL TREND VOLUME ", "    AVG. RESIDUAL TREND RATE ");
  // Every inlet is tested against this cell's range.
  for (int k = 1; k <= m.spd.NINL; ++k) put_inlet_of_cell(t, m, c, V1, V2, k);
}

// The drift through wall W since the start: to the right and to the left,
// with the mean yearly rates. The line of the leftward volume at the second
// wall keeps its own spacing.
void put_wall(BudgetText& t, const Model& m, int W, bool second) {
  const A2Other& o = m.oth;
  t.line(FreeRecord() << "    TRANSPORT AT GRID CELL-WALL:   " << W);
  t.line(FreeRecord() << "        VOLUME TO RIGHT (" << t.U << "):     " << "       "
                      << o.VRTOTCUM(W));
  // The second wall's leftward line moves one space from before the parenthesis to after it, so
  // the total width is unchanged.
  t.line(FreeRecord() << (second ? "        VOLUME TO LEFT (" : "        VOLUME TO LEFT  (")
                      << t.U << (second ? "):      " : "):     ") << "       " << o.VLTOTCUM(W));
  t.line(FreeRecord() << "        AVG. RATE TO RIGHT (" << t.U << "/YR):" << "      " << o.QRMEAN(W));
  t.line(FreeRecord() << "        AVG. RATE TO LEFT  (" << t.U << "/YR):" << "      " << o.QLMEAN(W));
  t.blank();
}

// The flows into and out of inlet k through wall W, when W is one of its
// two walls. Leftward volumes carry a minus sign.
void put_inlet_of_wall(BudgetText& t, const Model& m, int W, int k) {
  const A2Spd& s = m.spd;
  // W is the inlet's left wall when it equals IINLS. It is the right wall when it equals IINLE+1,
  // the wall after the last cell.
  const bool left_wall = W == s.IINLS(k);
  if (!left_wall && W != s.IINLE(k) + 1) return;
  const float y3 = static_cast<float>(t.y3);
  t.line(FreeRecord() << "    TORV FLUX ARROW ADJACENT TO INLET:  " << " " << inlet_name(s, k));
  t.line(FreeRecord() << "    TRANSPORT INTO OR OUT OF INLET AT " << "CELL-WALL:" << W);
  // Through the first wall sand enters moving right and leaves moving left;
  // through the wall after the last cell the other way round.
  const float into = left_wall ? (s.VIERSUM(k) + s.VICRSUM(k)) / y3
                               : -(s.VIELSUM(k) + s.VICLSUM(k)) / y3;
  // Sand leaving through the left wall moves left, so its sum is negated to follow the sign
  // convention.
  const float from = left_wall ? -s.VUTLSUM(k) / y3 : s.VUTRSUM(k) / y3;
  const char* in_way = left_wall ? "LEFT TO RIGHT " : "RIGHT TO LEFT ";
  const char* out_way = left_wall ? "RIGHT TO LEFT " : "LEFT TO RIGHT ";
  const char* in_short = left_wall ? "L TO R" : "R TO L";
  const char* out_short = left_wall ? "R TO L" : "L TO R";
  t.line(FreeRecord() << "        VOL. INTO INLET " << in_way << "(" << t.U << "):" << into);
  t.line(FreeRecord() << "        VOL. FROM INLET " << out_way << "(" << t.U << "):" << from);
  t.line(FreeRecord() << "        AVG. RATE INTO INLET " << in_short << "(" << t.U << "/YR):"
                      << t.rate(into));
  t.line(FreeRecord() << "        AVG. RATE FROM INLET " << out_short << "(" << t.U << "/YR):"
                      << t.rate(from));
  t.blank();
}

void put_arrow(BudgetText& t, const Model& m, int a) {
  const BudgetDefs& b = m.budget;
  // An arrow is defined by two cell walls, W1 and W2.
  const int W1 = b.ITORVQ1(a), W2 = b.ITORVQ2(a);
  t.line(FreeRecord() << " TORV FLUX ARROW " << a);
  t.line(FreeRecord() << "    SHOALIX GRID CELL RANGE: ");
  t.line(FreeRecord() << "        STARTING GRID CELL-WALL:   " << W1);
  t.line(FreeRecord() << "        ENDING   GRID CELL-WALL:   " << W2);
  t.blank();
  put_wall(t, m, W1, false);
  put_wall(t, m, W2, true);
  // For each inlet, W1 is tested before W2, so an inlet that borders both walls prints two blocks
  // in a row.
  for (int k = 1; k <= m.spd.NINL; ++k) {
    put_inlet_of_wall(t, m, W1, k);
    put_inlet_of_wall(t, m, W2, k);
  }
}

}  // namespace

double budget_years(const Model& m) {
  // NDAYS wins when it is positive; for example, 730 days gives 2 years. Otherwise the elapsed
  // ticks are turned into days and then into years, which is 0 before any step.
  if (m.cfg.NDAYS > 0) return static_cast<double>(m.cfg.NDAYS) / 365.0;
  return static_cast<double>(m.oth.ELAPSED) / static_cast<double>(kTicksPerDay) / 365.0;
}

void write_sediment_budget(const Model& m) {
  BudgetText t;
  t.U = m.cfg.VOLUNIT;
  t.years = budget_years(m);
  // All volumes in the block are divided by this factor before they are printed.
  t.y3 = ydfac3(m.cfg);
  t.blank();
  // A line of 46 blanks before the title box.
  t.line(FreeRecord() << std::string(46, ' '));
  t.line(FreeRecord() << kStars);
  t.line(FreeRecord() << "*                         TORV OUTPUT                         *");
  t.line(FreeRecord() << kStars);
  t.blank();
  for (int c = 1; c <= m.budget.NTORVV; ++c) put_cell(t, m, c);
  for (int a = 1; a <= m.budget.NTORVQ; ++a) put_arrow(t, m, a);
  t.line(FreeRecord() << " SIGN CONVENTION:  EROSION (-), ACCRETION (+)");
  t.line(FreeRecord() << std::string(45, ' '));
  t.line(FreeRecord() << kStars);
  t.blank();
  // The whole block reaches the print file in this one write.
  m.io.print.write(t.out);
}

}  // namespace shoalix
