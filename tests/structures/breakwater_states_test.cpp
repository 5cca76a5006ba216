// Breakwater lines and the burial states of breakwaters and diffracting
// groins, set up by the program's own start-up (which then stops: these
// structures do not run yet) and re-evaluated as the shoreline moves.
#include "structures/breakwater_states.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "case_builder.hpp"

namespace shoalix {
namespace {

using test::SetUpModel;

// A coast of 60 cells of 10 m, the shoreline 50 m from the x axis, with
// the structures of `lines`.
test::Coast coast(const std::string& lines) {
  test::Coast c;
  c.nx = 60;
  c.dx = 10.0f;
  c.shoreline = [](int) { return 50.0; };
  c.extra = lines;
  return c;
}

// One breakwater over cells 20..29 with tips 100 and 120 m out, a seawall
// 40 m out behind cells 22..26.
const char* const kBreakwater =
    "DBI1: 20\nDBY1: 100\nDBDEP1: 4\nDBI2: 30\nDBY2: 120\nDBDEP2: 5\nTRANDB: 0.3\n"
    "ISWBEG: 22\nISWEND: 26\nSWY1: 40\nSWY2: 40\n";

TEST(BreakwaterStates, LineRunsFromTipToTipThroughTheCellCentres) {
  SetUpModel k(coast(kBreakwater));
  EXPECT_EQ(k.outcome.error, "");
  const A2Spd& s = k.m.spd;
  const A2Other& o = k.m.oth;
  // Slope 20 m over 100 m: 101, 103, ..., 119 at the cell centres.
  for (int i = 20; i <= 29; ++i) {
    EXPECT_NEAR(o.DBY(i), 101.0 + 2.0 * (i - 20), 1e-5) << i;
    EXPECT_EQ(o.DBYIN(i), o.DBY(i));
    EXPECT_EQ(s.LDB(i), ldb::SEAWARD);
  }
  for (int i : {1, 19, 30, 60}) {
    EXPECT_EQ(o.DBY(i), 99999.0) << i;
    EXPECT_EQ(s.LDB(i), ldb::NONE) << i;
  }
  EXPECT_EQ(s.IXDBTP(1, 1), 20);
  EXPECT_EQ(s.IXDBTP(2, 1), 29);
  EXPECT_EQ(s.IXDBTP(3, 1), dbgroin::NONE);
  EXPECT_EQ(s.LXTP(20), lxtp::BREAKWATER_START);
  EXPECT_EQ(s.LXTP(30), lxtp::BREAKWATER_END);
  EXPECT_EQ(s.IXDBCC(1), 25);
  EXPECT_EQ(s.IBURYDB(1), iburydb::NOT_BURIED);
}

TEST(BreakwaterStates, BreakwaterWithoutEndTipRunsLevelToTheRightEnd) {
  SetUpModel k(coast(kBreakwater));
  k.m.spd.IXDB(3) = 0;  // the tip list -1, 20, 30, -2 without its end tip
  setup_breakwater_lines(k.m);
  for (int i = 20; i <= 60; ++i) EXPECT_NEAR(k.m.oth.DBY(i), 100.0, 1e-9) << i;
  EXPECT_EQ(k.m.spd.IXDBTP(2, 1), 60);
}

TEST(BreakwaterStates, ShorelineAgainstTheLineMakesTombolosAndBurials) {
  // The shoreline of some cells moved to the breakwater line plus `above`
  // (m); the expected state of every breakwater cell.
  struct Case {
    const char* name;
    std::vector<int> cells;
    double above;
    int ldb;       // LDB of every cell of the breakwater but the moved ones
    int ldb_moved; // LDB of the moved cells
    int buried;    // IBURYDB
  };
  const Case cases[] = {
      {"within 0.001 m seaward: tombolo", {24}, 0.0005, ldb::SEAWARD, ldb::TOMBOLO, 0},
      {"within 0.001 m landward: tombolo", {24}, -0.0009, ldb::SEAWARD, ldb::TOMBOLO, 0},
      {"one cell buried buries the breakwater", {24}, 0.002, ldb::BURIED, ldb::BURIED, -1},
      {"buried from the first cell", {20, 21}, 0.5, ldb::BURIED, ldb::BURIED, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpModel k(coast(kBreakwater));
    A2Other& o = k.m.oth;
    const A2Spd& s = k.m.spd;
    for (int i : c.cells) o.Y(i) = o.DBYIN(i) + c.above;
    evaluate_structure_states(k.m);
    const bool buried = c.buried != 0;
    for (int i = 20; i <= 29; ++i) {
      SCOPED_TRACE(i);
      const bool moved = std::find(c.cells.begin(), c.cells.end(), i) != c.cells.end();
      EXPECT_EQ(s.LDB(i), moved ? c.ldb_moved : c.ldb);
      // Only a buried cell loses its line; it holds the shoreline along it.
      const bool cell_buried = moved && c.above >= 0.001;
      const double seawall = i >= 22 && i <= 26 ? 40.0 : -9999.0;
      EXPECT_EQ(o.DBY(i), cell_buried ? 99999.0 : o.DBYIN(i));
      EXPECT_EQ(o.YS(i), cell_buried ? o.DBYIN(i) : seawall);
    }
    EXPECT_EQ(s.IBURYDB(1), c.buried);
    // The sources: the grid ends, then the two tips.
    ASSERT_EQ(s.NTP, 4);
    EXPECT_EQ(s.IBURYTP(2), buried ? 1 : 0);
    EXPECT_EQ(s.IBURYTP(3), buried ? 1 : 0);

    // The shoreline retreats behind the line again: the breakwater is
    // active again, with its line and without the burial's seawall.
    for (int i : c.cells) o.Y(i) = o.DBYIN(i) - 0.002;
    evaluate_structure_states(k.m);
    for (int i = 20; i <= 29; ++i) {
      EXPECT_EQ(s.LDB(i), ldb::SEAWARD) << i;
      EXPECT_EQ(o.DBY(i), o.DBYIN(i)) << i;
      EXPECT_EQ(o.YS(i), i >= 22 && i <= 26 ? 40.0 : -9999.0) << i;
    }
    EXPECT_EQ(s.IBURYDB(1), 0);
    EXPECT_EQ(s.IBURYTP(2), 0);
  }
}

TEST(BreakwaterStates, BreakwatersSharingAWallAreOneGroup) {
  // Breakwaters over cells 20..29 and 30..39 share wall 30; a third over
  // 45..49 stands apart. A cell buried in either of the first two buries
  // both; the third keeps its state.
  const std::string three =
      "DBI1: 20\nDBY1: 100\nDBI2: 30\nDBY2: 100\nDBI1: 30\nDBY1: 100\nDBI2: 40\nDBY2: 100\n"
      "DBI1: 45\nDBY1: 100\nDBI2: 50\nDBY2: 100\n"
      "DBDEP1: 3\nDBDEP2: 3\nDBDEP1: 3\nDBDEP2: 3\nDBDEP1: 3\nDBDEP2: 3\n";
  for (const int cell : {22, 35}) {
    SCOPED_TRACE(cell);
    SetUpModel k(coast(three));
    const A2Spd& s = k.m.spd;
    EXPECT_EQ(s.LXTP(30), lxtp::START_ON_END);
    k.m.oth.Y(cell) = 101.0;
    evaluate_structure_states(k.m);
    for (int i = 20; i <= 39; ++i) EXPECT_EQ(s.LDB(i), ldb::BURIED) << i;
    for (int i = 45; i <= 49; ++i) EXPECT_EQ(s.LDB(i), ldb::SEAWARD) << i;
    // The group's burial is recorded on its last breakwater.
    EXPECT_EQ(s.IBURYDB(1), 0);
    EXPECT_EQ(s.IBURYDB(2), iburydb::IN_PART);
    EXPECT_EQ(s.IBURYDB(3), 0);
    EXPECT_EQ(k.m.oth.DBY(cell), 99999.0);
  }
}

TEST(BreakwaterStates, DiffractingGroinTipAgainstTheShoreline) {
  // A diffracting groin on wall 10, tip 80 m out: the shoreline beside it
  // (the seawardmost of cells 9 and 10) decides.
  struct Case {
    double y9, y10;
    int ldg;
    int buried;  // both sides of the groin
  };
  const Case cases[] = {
      {50.0, 50.0, ldg::DIFFRACTING, 0},
      {50.0, 79.9995, ldg::INACTIVE, 0},
      {80.002, 50.0, ldg::UNDER_BREAKWATER, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y9 << " " << c.y10);
    SetUpModel k(coast("IXDG: 10\nYDG: 80\nDDG: 3\n"));
    EXPECT_EQ(k.outcome.error, "");
    k.m.oth.Y(9) = c.y9;
    k.m.oth.Y(10) = c.y10;
    evaluate_structure_states(k.m);
    EXPECT_EQ(k.m.spd.LDG(10), c.ldg);
    EXPECT_EQ(k.m.spd.LXTP(10), lxtp::DIFFRACTING_GROIN);
    ASSERT_EQ(k.m.spd.NTP, 4);  // grid ends and the groin's two sides
    EXPECT_EQ(k.m.spd.IBURYTP(2), c.buried);
    EXPECT_EQ(k.m.spd.IBURYTP(3), c.buried);
  }
}

TEST(BreakwaterStates, BreakwaterDecidesTheStateOfAGroinAtEitherTip) {
  // A diffracting groin meets the breakwater's first tip on wall 20 (both
  // 100 m out) or its end tip on wall 30 (both 120 m out). Its code follows
  // the breakwater line at the cell beside it inside the breakwater (cell 20
  // at 101 m, cell 29 at 119 m), not its own tip nor the beach outside,
  // which here lies beyond the tip: both ends alike.
  struct End {
    const char* groin;
    int wall, inside, outside;
    double outside_y, line;
    int lxtp, igrtyp, dbgroin;
  };
  const End ends[] = {
      {"IXDG: 20\nYDG: 100\nDDG: 4\n", 20, 20, 19, 100.5, 101.0, lxtp::START_WITH_GROIN,
       igrtyp::FIRST_CELL_WALL, dbgroin::AT_FIRST_TIP},
      {"IXDG: 30\nYDG: 120\nDDG: 5\n", 30, 29, 30, 120.5, 119.0, lxtp::END_WITH_GROIN,
       igrtyp::END_WALL, dbgroin::AT_END_TIP},
  };
  for (const End& e : ends) {
    SCOPED_TRACE(e.wall);
    SetUpModel k(coast(std::string(e.groin) + kBreakwater));
    const A2Spd& s = k.m.spd;
    EXPECT_EQ(k.outcome.error, "");
    EXPECT_EQ(s.IXDBTP(3, 1), e.dbgroin);
    EXPECT_EQ(s.LXTP(e.wall), e.lxtp);
    EXPECT_EQ(s.IGRTYP(1), e.igrtyp);
    k.m.oth.Y(e.outside) = e.outside_y;
    const double inside[] = {e.line - 0.5, e.line + 0.0005, e.line + 0.5};
    const int codes[] = {ldg::DIFFRACTING, ldg::INACTIVE, ldg::UNDER_BREAKWATER};
    for (int j = 0; j < 3; ++j) {
      k.m.oth.Y(e.inside) = inside[j];
      evaluate_structure_states(k.m);
      EXPECT_EQ(s.LDG(e.wall), codes[j]) << inside[j];
    }
  }
}

}  // namespace
}  // namespace shoalix
