#include "input/input_check.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/sim_time.hpp"
#include "input/getcfg.hpp"
#include "model/model.hpp"

namespace shoalix {

namespace {

// Wall number of an exhausted list while two sorted lists are merged.
constexpr int EXHAUSTED = 9999;
// Tip-list markers of the model boundaries. The right marker sorts last while
// the lists are merged and becomes RIGHT_END afterwards.
constexpr int LEFT_END = -1;
constexpr int RIGHT_MERGE = 9998;
constexpr int RIGHT_END = -2;

// ---------------------------------------------------------------------------
// Units and the run length

void set_unit_factors(A2Cfg& c) {
  const bool feet = c.IUNITS == iunits::CUSTOMARY;
  c.LENFAC = feet ? 0.3048f : 1.0f;
  c.YDFAC = feet ? 0.9144f : 1.0f;
}

// Inlet reservoir volumes and dredged volumes, given in the reported volume
// unit, to cubic metres.
void convert_inlet_volumes(A2Spd& s, float volfac) {
  if (s.INLETS != 0) {
    for (Array1<float>* list : {&s.VVSE, &s.VVSF, &s.VVSBL, &s.VVSBR, &s.VVSAL, &s.VVSAR,
                                &s.VVSEQ, &s.VVSFQ, &s.VVSBQL, &s.VVSBQR, &s.VVSAQL, &s.VVSAQR})
      for (int i = 1; i <= s.NINL; ++i) (*list)(i) = (*list)(i) * volfac;
  }
  if (s.IDREDG != 0) {
    for (DredgeEvent& e : s.dredge_events) e.DREDVDAY = e.DREDVDAY * volfac;
  }
}

// The defaults of the adaptive time step. (The quiet days are turned into
// steps with the time step, at set-up and at every change of the step.)
void complete_adaptive_settings(TimeStepControl& a, float dt) {
  if (a.DTADAPT != 1) return;
  if (a.DTMIN == 0.0) a.DTMIN = 0.0001;
  if (a.DTMAX == 0.0f) a.DTMAX = dt;
  if (a.NSTABDTMIN == 0.0f) a.NSTABDTMIN = 28.0f;
}

// Splits a YYYYMMDD date by integer division.
struct DateParts {
  int year, month, day;
};
DateParts split_date(int date) {
  const int year = date / 10000;
  const int month = date / 100 - 100 * year;
  const int day = date - 100 * month - 10000 * year;
  return {year, month, day};
}

// Not a day of the model's calendar: a year before 1, a month outside
// 1..12 or a day outside its month (29 February only in years divisible by
// 4). Such a date would count its run length from a day that never comes.
bool bad_date(const DateParts& d) { return d.year < 1 || !date_exists(d.year, d.month, d.day); }

// Months outside 1..12 would index the month lengths out of range; days
// above 31 cannot be dates.
bool bad_month_or_day(const DateParts& d) { return d.month > 12 || d.day > 31 || d.month < 1; }

// Days from d1 to d2 with the 28-day February of DPM and one leap day for
// every year divisible by 4 that the interval crosses (no century rule).
int count_days(const DateParts& d1, const DateParts& d2, const Array1<float>& DPM) {
  int s = 0;
  for (int k = std::min(d1.month, d2.month); k <= std::max(d1.month, d2.month) - 1; ++k)
    s += static_cast<int>(DPM(k));
  int ndays = d2.month >= d1.month ? (d2.day - d1.day) + s : (d2.day - d1.day) - s;
  ndays += 365 * (d2.year - d1.year);

  // A leap day counts when 29 February of that year lies inside the interval.
  const int first = d1.month > 2 ? d1.year + 1 : d1.year;
  const int last = d2.month > 2 ? d2.year : d2.year - 1;
  for (int y = first; y <= last; ++y)
    if (y % 4 == 0) ++ndays;
  return ndays;
}

// The start date, and the run length: a date range in days, or a number of
// steps (SIMDATE, with NDAYS 0). When the run goes from date to date the
// start is a day of the calendar; when both keys hold the same step count
// only its month and day parts are checked, as they start the running
// calendar. The steps follow from the run length with the time step at
// set-up.
void check_run_dates(Model& m) {
  A2Cfg& c = m.cfg;
  const DateParts start = split_date(c.SIMDATS);
  const bool date_range = c.SIMDATS < c.SIMDATE;
  if (date_range ? bad_date(start) : bad_month_or_day(start)) stop(m, Msg::BadStartDate);
  if (date_range) {
    const DateParts end = split_date(c.SIMDATE);
    if (bad_date(end)) stop(m, Msg::BadEndDate);
    c.NDAYS = count_days(start, end, c.DPM);
  } else if (c.SIMDATE > 17999999) {
    stop(m, Msg::EndNotLater);
  } else {
    c.NDAYS = 0;
  }
}

// ---------------------------------------------------------------------------
// The grid

// The berm height and depth of closure of every cell in metres.
void convert_profile_heights(A2Cfg& c) {
  for (int i = 1; i <= MAXCELLS; ++i) {
    c.ABH(i) = c.ABH(i) * c.LENFAC;
    c.DCLOS(i) = c.DCLOS(i) * c.LENFAC;
  }
}

// The number of cells bounds every cell and wall index from here on.
void check_cell_count(const Model& m) {
  if (m.cfg.NX > MAXCELLS) stop(m, Msg::TooManyCells, {MAXCELLS});
  if (m.cfg.NX < 1) stop(m, Msg::TooFewCells);
}

// Uniform cell widths from the first DX value, unless the widths come from
// the cell width file (DX of -1).
void set_uniform_cell_widths(A2Cfg& c) {
  if (c.DX(1) == -1.0f) return;
  const float width = c.DX(1) * c.LENFAC;
  for (int i = 1; i <= c.NX; ++i) c.DX(i) = width;
}

// ---------------------------------------------------------------------------
// Groins and breakwaters

// Merges two lists sorted by wall into positions 1..n. first_wall(i) and
// second_wall(j) give the wall of entry i of the first list and entry j of
// the second (EXHAUSTED past its end); on equal walls the first list's
// entry comes first. place(k, from_first, index, next_first, next_second)
// puts entry `index` of the list it names at position k; the next entries of
// the two lists are next_first and next_second.
template <class FirstWall, class SecondWall, class Place>
void merge_by_wall(int n, FirstWall first_wall, SecondWall second_wall, Place place) {
  int i = 1;
  int j = 1;
  for (int k = 1; k <= n; ++k) {
    if (first_wall(i) <= second_wall(j)) {
      ++i;
      place(k, true, i - 1, i, j);
    } else {
      ++j;
      place(k, false, j - 1, i, j);
    }
  }
}

// The permeability of every groin of a list lies from 0 to 1: it is the
// share of the blocked transport that passes through the groin.
void check_permeabilities(const Model& m, const Array1<float>& perm, int n, const char* key) {
  for (int i = 1; i <= n; ++i)
    if (!(perm(i) >= 0.0f && perm(i) <= 1.0f)) stop(m, Msg::BadPermeability, {i, key, perm(i)});
}

// Non-diffracting groins (sorted by wall when read): their count, their
// walls on the grid, their permeabilities, their tips in metres.
void check_non_diffracting_groins(Model& m) {
  A2Spd& s = m.spd;
  s.IFNDG = s.NNDG >= 1 ? 1 : 0;
  if (s.NNDG < 1) return;
  if (s.NNDG > dim::MAXNDG) stop(m, Msg::TooManyNonDiffracting, {dim::MAXNDG});
  if (s.IXNDG(1) < 1 || s.IXNDG(s.NNDG) > m.cfg.NX + 1) stop(m, Msg::NonDiffractingOutside);
  check_permeabilities(m, s.PNDG, s.NNDG, "PNDG");
  for (int i = 1; i <= s.NNDG; ++i) s.YNDG(i) = s.YNDG(i) * m.cfg.LENFAC;
}

// Diffracting groins (sorted by wall when read): their count, their walls on
// the grid, their permeabilities, their diffracting sides (a groin on a
// boundary wall diffracts on one side only), their tips and depths in metres.
void check_diffracting_groins(Model& m) {
  A2Spd& s = m.spd;
  const int nx = m.cfg.NX;
  s.IFDG = s.NDG >= 1 ? 1 : 0;
  s.NDGS = 0;
  if (s.NDG < 1) return;
  if (s.NDG > dim::MAXNDG) stop(m, Msg::TooManyDiffracting, {dim::MAXNDG});
  if (s.IXDG(1) < 1 || s.IXDG(s.NDG) > nx + 1) stop(m, Msg::DiffractingOutside);
  check_permeabilities(m, s.PDG, s.NDG, "PDG");
  s.NDGS = 2 * s.NDG;
  if (s.IXDG(1) == 1) --s.NDGS;
  if (s.IXDG(s.NDG) == nx + 1) --s.NDGS;
  for (int i = 1; i <= s.NDG; ++i) {
    s.YDG(i) = s.YDG(i) * m.cfg.LENFAC;
    s.DDG(i) = s.DDG(i) * m.cfg.LENFAC;
  }
}

// All groins in one list IXGR, YGR, PERM in wall order (on equal walls the
// diffracting groin first), none next to a grid end and no two closer than
// two cells.
void merge_groins(Model& m) {
  A2Spd& s = m.spd;
  s.NGR = s.NNDG + s.NDG;
  if (s.NGR < 1) return;
  merge_by_wall(
      s.NGR, [&](int j) { return j <= s.NDG ? s.IXDG(j) : EXHAUSTED; },
      [&](int i) { return i <= s.NNDG ? s.IXNDG(i) : EXHAUSTED; },
      [&](int k, bool diffracting, int i, int, int) {
        s.IXGR(k) = diffracting ? s.IXDG(i) : s.IXNDG(i);
        s.YGR(k) = diffracting ? s.YDG(i) : s.YNDG(i);
        s.PERM(k) = diffracting ? s.PDG(i) : s.PNDG(i);
      });
  if (s.IXGR(1) == 2 || s.IXGR(s.NGR) == m.cfg.NX) stop(m, Msg::GroinNextToBoundary);
  for (int i = 2; i <= s.NGR; ++i)
    if (s.IXGR(i) - s.IXGR(i - 1) < 2) stop(m, Msg::GroinsTooClose);
}

// Wall of the first and of the last groin; 0 without groins.
int first_groin(const A2Spd& s) { return s.NGR >= 1 ? s.IXGR(1) : 0; }
int last_groin(const A2Spd& s) { return s.NGR >= 1 ? s.IXGR(s.NGR) : 0; }
// Wall of the first and of the last diffracting groin (before the sides are
// expanded); 0 without diffracting groins.
int first_diffracting(const A2Spd& s) { return s.NDG >= 1 ? s.IXDG(1) : 0; }
int last_diffracting(const A2Spd& s) { return s.NDG >= 1 ? s.IXDG(s.NDG) : 0; }

// The breakwater tips IXDB, YDB, DDB in metres, two per breakwater, with the
// checks of their ends against the grid and the boundary groins.
void build_tip_list(Model& m) {
  A2Spd& s = m.spd;
  const A2Cfg& c = m.cfg;
  const int nx = c.NX;
  s.IFDB = s.NDB >= 1 ? 1 : 0;
  s.NTIP = 0;
  if (s.NDB < 1) return;
  if (s.NDB >= dim::MAXDB + 1) stop(m, Msg::TooManyBreakwaters, {dim::MAXDB});
  s.NTIP = 2 * s.NDB;
  for (int k = 1; k <= s.NDB; ++k) {
    s.IXDB(2 * k - 1) = s.DBI1(k);
    s.YDB(2 * k - 1) = s.DBY1(k) * c.LENFAC;
    s.DDB(2 * k - 1) = s.DBDEP1(k) * c.LENFAC;
    s.IXDB(2 * k) = s.DBI2(k);
    s.YDB(2 * k) = s.DBY2(k) * c.LENFAC;
    s.DDB(2 * k) = s.DBDEP2(k) * c.LENFAC;
  }
  const int f = s.IXDB(1);
  const int l = s.IXDB(s.NTIP);
  if (f == 1 && first_groin(s) != 1) stop(m, Msg::BreakwaterOpenLeft);
  if (f == 1 && first_groin(s) == 1 && first_diffracting(s) == 1 && s.YDB(1) != s.YDG(1))
    stop(m, Msg::BreakwaterGroinLeft);
  if (l == nx + 1 && last_groin(s) != nx + 1) stop(m, Msg::BreakwaterOpenRight);
  if (l == nx + 1 && last_groin(s) == nx + 1 && last_diffracting(s) == nx + 1 &&
      s.YDB(s.NTIP) != s.YDG(s.NDG))
    stop(m, Msg::BreakwaterGroinRight);
  if (f < 1 || l > nx + 1) stop(m, Msg::BreakwaterOutside);
  if (s.KTVAR != 0)
    for (int k = 1; k <= s.NDB; ++k) s.TRANDB(k) = 0.5f;
}

// ---------------------------------------------------------------------------
// Lateral boundaries

// Inserts the left boundary marker in front of the tip list.
void insert_left_marker(A2Spd& s) {
  for (int k = s.NTIP; k >= 1; --k) {
    s.IXDB(k + 1) = s.IXDB(k);
    s.YDB(k + 1) = s.YDB(k);
    s.DDB(k + 1) = s.DDB(k);
  }
  ++s.NTIP;
  s.IXDB(1) = LEFT_END;
  s.YDB(1) = 0.0f;
  s.DDB(1) = 0.0f;
}

// Appends the right boundary marker to the tip list.
void append_right_marker(A2Spd& s) {
  ++s.NTIP;
  s.IXDB(s.NTIP) = RIGHT_MERGE;
  s.YDB(s.NTIP) = 0.0f;
  s.DDB(s.NTIP) = 0.0f;
}

// One lateral boundary: its settings, what stands on its wall, how its
// marker joins the tip list, and its messages.
struct BoundarySide {
  int type;                   // LBCTYPE or RBCTYPE, bctype::
  float& movy;                // LMOVY or RMOVY
  int movper;                 // LMOVPER or RMOVPER, movper::
  float& groiny;              // LGROINY or RGROINY
  bool groin_on_wall;         // a groin stands on the boundary wall
  bool diffracting_on_wall;   // a diffracting groin stands on it
  void (*add_marker)(A2Spd&);
  Msg pinned_with_groin, pinned_moves, moving_with_groin, bad_period, gated_without_groin,
      groin_distance_zero, bad_type;
};

// The settings of one boundary checked, its marker added to the tip list.
// A pinned beach that was also given a movement keeps still (with a
// warning); a moving shoreline needs a valid period (its movement per step
// follows from it with the time step); a groin on the boundary needs its
// groin, and its distance to the shoreline outside the grid in metres.
void set_boundary(Model& m, const BoundarySide& b) {
  A2Spd& s = m.spd;
  switch (b.type) {
    case bctype::PINNED:
      if (b.groin_on_wall) stop(m, b.pinned_with_groin);
      b.add_marker(s);
      if (b.movy != 0.0f) {
        report(m, b.pinned_moves);
        b.movy = 0.0f;
      }
      break;
    case bctype::MOVING:
      if (b.groin_on_wall) stop(m, b.moving_with_groin);
      b.add_marker(s);
      if (b.movper < movper::WHOLE_RUN || b.movper > movper::ONE_STEP) stop(m, b.bad_period);
      break;
    case bctype::GROIN:
    case bctype::GROIN_NORMAL:
      if (!b.groin_on_wall) stop(m, b.gated_without_groin);
      if (b.groiny == 0.0f) report(m, b.groin_distance_zero);
      b.groiny = b.groiny * m.cfg.LENFAC;
      if (!b.diffracting_on_wall) b.add_marker(s);
      break;
    default:
      stop(m, b.bad_type);
  }
}

void set_boundaries(Model& m) {
  A2Cfg& c = m.cfg;
  const A2Spd& s = m.spd;
  const int nx = c.NX;
  set_boundary(m, {c.LBCTYPE, c.LMOVY, c.LMOVPER, c.LGROINY, first_groin(s) == 1,
                   first_diffracting(s) == 1, insert_left_marker, Msg::PinnedWithGroinLeft,
                   Msg::PinnedMovesLeft, Msg::MovingWithGroinLeft, Msg::BadMovementPeriodLeft,
                   Msg::GatedWithoutGroinLeft, Msg::GroinDistanceZeroLeft, Msg::BadBoundaryLeft});
  set_boundary(m, {c.RBCTYPE, c.RMOVY, c.RMOVPER, c.RGROINY, last_groin(s) == nx + 1,
                   last_diffracting(s) == nx + 1, append_right_marker, Msg::PinnedWithGroinRight,
                   Msg::PinnedMovesRight, Msg::MovingWithGroinRight, Msg::BadMovementPeriodRight,
                   Msg::GatedWithoutGroinRight, Msg::GroinDistanceZeroRight,
                   Msg::BadBoundaryRight});
}

// ---------------------------------------------------------------------------
// Diffraction sources

// Doubles every diffracting groin that is not on a boundary wall, so that the
// lists hold one entry per diffracting side.
void expand_groin_sides(A2Spd& s, int nx) {
  int n = s.NDG;
  for (int j = s.NDG; j >= 1; --j) {
    if (s.IXDG(j) == 1 || s.IXDG(j) == nx + 1) continue;
    for (int k = n; k >= j; --k) {
      s.IXDG(k + 1) = s.IXDG(k);
      s.YDG(k + 1) = s.YDG(k);
      s.DDG(k + 1) = s.DDG(k);
    }
    ++n;
  }
}

// Merges the groin sides and the breakwater tips into the diffraction
// sources IXTP, YTP, DTP. On a wall where a groin meets a breakwater the
// sources follow the coast: the end tip of a breakwater before the groin's
// sides, the first tip of a breakwater after them, so that the windows
// between them are the same read from either end of the coast. A
// breakwater may meet a groin only at the groin tip (a groin short of the
// breakwater line, on a wall with one breakwater tip).
void merge_sources(Model& m) {
  A2Spd& s = m.spd;
  const int first_pair = s.NTIP >= 1 && s.IXDB(1) == LEFT_END ? 2 : 1;
  auto first_tip = [&](int k) {
    return k >= first_pair && k < first_pair + 2 * s.NDB && (k - first_pair) % 2 == 0;
  };
  // The order of the merge: by wall, and on one wall end tips, groin sides,
  // first tips.
  auto tip_key = [&](int k) {
    return k <= s.NTIP ? 3 * s.IXDB(k) + (first_tip(k) ? 2 : 0) : 3 * EXHAUSTED;
  };
  auto side_key = [&](int k) { return k <= s.NDGS ? 3 * s.IXDG(k) + 1 : 3 * EXHAUSTED; };
  merge_by_wall(s.NTP, tip_key, side_key, [&](int k, bool tip, int i, int, int) {
    s.IXTP(k) = tip ? s.IXDB(i) : s.IXDG(i);
    s.YTP(k) = tip ? s.YDB(i) : s.YDG(i);
    s.DTP(k) = tip ? s.DDB(i) : s.DDG(i);
  });
  for (int g = 1; g <= s.NDGS; ++g) {
    int tips = 0;
    bool short_of_line = false;
    for (int k = 1; k <= s.NTIP; ++k) {
      if (s.IXDB(k) != s.IXDG(g)) continue;
      ++tips;
      if (s.YDG(g) == s.YDB(k)) continue;
      if (s.YDG(g) > s.YDB(k)) stop(m, Msg::BreakwaterGroinConnection);
      short_of_line = true;
    }
    if (short_of_line && tips > 1) stop(m, Msg::BreakwaterGroinConnection);
  }
}

// True when diffracting structures overlap: tips out of order, or a groin
// side strictly between the two tips of one breakwater.
bool structures_overlap(const A2Spd& s) {
  // The tip list must ascend (a single breakwater's two tips included).
  for (int i = 2; i <= s.NTIP; ++i)
    if (s.IXDB(i) < s.IXDB(i - 1) && s.IXDB(i) != RIGHT_END) return true;

  if (s.NDB >= 1 && s.NDG >= 1) {
    const int first_pair = s.NTIP >= 1 && s.IXDB(1) == LEFT_END ? 2 : 1;
    for (int k = 1; k <= s.NDB; ++k) {
      const int p = first_pair + 2 * (k - 1);
      for (int g = 1; g <= s.NDGS; ++g)
        if (s.IXDG(g) > s.IXDB(p) && s.IXDG(g) < s.IXDB(p + 1)) return true;
    }
  }
  return false;
}

// The diffraction sources: one entry per diffracting groin side, merged
// with the tips; the right marker becomes RIGHT_END unless a diffracting
// groin closes the right end; no overlapping structures and no breakwater
// without length; the windows between the sources.
void build_sources(Model& m) {
  A2Spd& s = m.spd;
  const int nx = m.cfg.NX;
  s.NTP = s.NTIP + s.NDGS;
  expand_groin_sides(s, nx);
  merge_sources(m);
  if (s.NDGS == 0 || s.IXDG(s.NDGS) != nx + 1) {
    if (s.NTIP >= 1) s.IXDB(s.NTIP) = RIGHT_END;
    if (s.NTP >= 1) s.IXTP(s.NTP) = RIGHT_END;
  }
  if (structures_overlap(s)) stop(m, Msg::StructuresOverlap);
  // A breakwater covers the cells between its tips: with both on one wall
  // it would cover none, and the slope of its line would be a rise over a
  // length of 0.
  for (int k = 1; k <= s.NDB; ++k)
    if (s.DBI1(k) == s.DBI2(k)) stop(m, Msg::BreakwaterWithoutLength, {k, s.DBI1(k)});
  s.NWIN = s.NTP / 2;
}

// ---------------------------------------------------------------------------
// Physical ranges of the structures

// The farthest a structure tip may lie from the x axis, m: the bound of the
// shoreline file's values.
constexpr float MAX_POSITION = 1.0e6f;
// The deepest water at a breakwater tip, and the largest depth of closure
// and berm height, m: generous bounds for any sandy coast.
constexpr float MAX_DEPTH = 100.0f;

// A groin or breakwater tip position within MAX_POSITION of the x axis
// (positions in metres; `given` as configured, for the message).
void check_tip_position(const Model& m, float metres, const char* key, int k, float given) {
  if (!(std::fabs(metres) <= MAX_POSITION)) stop(m, Msg::TipPositionTooFar, {key, k, given});
}

// Groin tips within range (their positions and depths in metres; before
// the diffracting groins are doubled into their sides). A diffracting
// groin's tip stands in water, as a breakwater's does: the diffraction
// around a tip in no water cannot be found.
void check_groin_tips(const Model& m) {
  const A2Spd& s = m.spd;
  const float f = m.cfg.LENFAC;
  for (int i = 1; i <= s.NNDG; ++i) check_tip_position(m, s.YNDG(i), "YNDG", i, s.YNDG(i) / f);
  for (int i = 1; i <= s.NDG; ++i) {
    check_tip_position(m, s.YDG(i), "YDG", i, s.YDG(i) / f);
    if (!(s.DDG(i) > 0.0f && s.DDG(i) <= MAX_DEPTH)) stop(m, Msg::GroinTipDepth, {i, s.DDG(i) / f});
  }
}

// Every breakwater tip stands in water (a depth above 0, which the
// diffraction at the tip needs; no DBDEP line leaves 0) no deeper than
// MAX_DEPTH, within MAX_POSITION of the x axis.
void check_breakwater_tips(const Model& m) {
  const A2Spd& s = m.spd;
  const float f = m.cfg.LENFAC;
  for (int k = 1; k <= s.NDB; ++k) {
    const float depth[2] = {s.DBDEP1(k), s.DBDEP2(k)};
    const char* const key[2] = {"DBDEP1", "DBDEP2"};
    for (int e = 0; e < 2; ++e)
      if (!(depth[e] * f > 0.0f && depth[e] * f <= MAX_DEPTH))
        stop(m, Msg::BreakwaterTipDepth, {k, key[e], depth[e]});
    check_tip_position(m, s.DBY1(k) * f, "DBY1", k, s.DBY1(k));
    check_tip_position(m, s.DBY2(k) * f, "DBY2", k, s.DBY2(k));
  }
}

// The transmission of the breakwaters, fixed or computed for all of them
// (the last TRANDB or KTMETDB line decides). The n-th line of either key
// belongs to the n-th breakwater, so the coefficients of a run that mixes
// the two kinds would pair with the wrong breakwaters: each breakwater needs
// a line of the kind that holds. A fixed coefficient lies from 0 to 1; a
// computed one needs the crest values its formula divides by.
void check_transmission(const Model& m) {
  const A2Spd& s = m.spd;
  if (s.NDB < 1) return;
  if (s.KTVAR == 0) {
    if (s.NKTMETDB > 0 && s.NTRANDB != s.NDB)
      stop(m, Msg::FixedTransmissionLines, {s.NDB, s.NTRANDB, s.NKTMETDB});
    for (int k = 1; k <= s.NDB; ++k)
      if (!(s.TRANDB(k) >= 0.0f && s.TRANDB(k) <= 1.0f))
        stop(m, Msg::BadTransmission, {k, s.TRANDB(k)});
    return;
  }
  if (s.NKTMETDB != s.NDB) stop(m, Msg::ComputedTransmissionLines, {s.NDB, s.NKTMETDB});
  for (int k = 1; k <= s.NDB; ++k) {
    const int method = s.KTMETDB(k);
    auto positive = [&](float v, const char* key, bool zero_allowed = false) {
      if (!(v > 0.0f || (zero_allowed && v == 0.0f)))
        stop(m, Msg::BadBreakwaterCrest, {k, method, key, v});
    };
    positive(s.HDB(k), "HDB");
    positive(s.SSDB(k), "SSDB");
    positive(s.SHSDB(k), "SHSDB");
    // The rubble-mound formula takes a crest of no width (a triangular
    // mound); the others divide by it.
    positive(s.BDB(k), "BDB", method != ktmetdb::SUBMERGED && method != ktmetdb::CREST_WIDTH);
    if (method != ktmetdb::CREST_WIDTH) positive(s.D50DB(k), "D50DB");
  }
}

// ---------------------------------------------------------------------------
// Seawalls, fills and the sediment

// Seawall k: an end cell given, both cells on the grid, the end not before
// the start. The cells index the seawall line, so a wall off the grid would
// write outside it.
void check_seawall(const Model& m, int k) {
  const A2Spd& s = m.spd;
  const int first = s.ISWBEGCELLS(k);
  const int last = s.ISWENDCELLS(k);
  if (last == A2Spd::SEAWALL_END_MISSING) stop(m, Msg::SeawallWithoutEnd, {k, first});
  if (first < 1 || first > m.cfg.NX || last < 1 || last > m.cfg.NX)
    stop(m, Msg::SeawallOutside, {k, first, last});
  if (last < first) stop(m, Msg::SeawallReversed, {k, first, last});
}

// Seawalls checked; the seawall sweep covers the whole grid.
void check_seawalls(Model& m) {
  A2Spd& s = m.spd;
  s.IFSW = s.NSW >= 1 ? 1 : 0;
  for (int k = 1; k <= s.NSW; ++k) check_seawall(m, k);
  s.ISWBEG = 1;
  s.ISWEND = m.cfg.NX;
}

// Beach fills on the grid, their ends in order, their berm widths in metres.
void check_beach_fills(Model& m) {
  A2Spd& s = m.spd;
  s.IFBF = s.NBF >= 1 ? 1 : 0;
  for (int i = 1; i <= s.NBF; ++i) {
    if (s.IBFS(i) < 1 || s.IBFE(i) > m.cfg.NX) stop(m, Msg::FillOutside);
    if (s.IBFE(i) < s.IBFS(i)) stop(m, Msg::FillReversed);
  }
  for (int i = 1; i <= s.NBF; ++i) s.YADD(i) = s.YADD(i) * m.cfg.LENFAC;
}

// Inlets: an inlet has beach on both sides (its cells lie from 2 to NX-1),
// the cells that receive its sand lie on the grid, and every dredging event
// names one of the six units.
void check_inlets(const Model& m) {
  const A2Spd& s = m.spd;
  const int nx = m.cfg.NX;
  auto range_ok = [](int first, int last, int low, int high) {
    return first >= low && last <= high && first <= last;
  };
  for (int k = 1; k <= s.NINL; ++k) {
    if (!range_ok(s.IINLS(k), s.IINLE(k), 2, nx - 1))
      stop(m, Msg::InletOutside, {k, s.IINLS(k), s.IINLE(k)});
    if (!range_ok(s.IBYPL1(k), s.IBYPL2(k), 1, nx) || !range_ok(s.IBYPR1(k), s.IBYPR2(k), 1, nx))
      stop(m, Msg::InletReleaseOutside,
           {k, s.IBYPL1(k), s.IBYPL2(k), s.IBYPR1(k), s.IBYPR2(k)});
  }
  for (const DredgeEvent& e : s.dredge_events)
    if (e.IMOR < imor::LEFT_ATTACHMENT_BAR || e.IMOR > imor::RIGHT_ATTACHMENT_BAR)
      stop(m, Msg::BadDredgeUnit, {e.inlet, e.event, e.IMOR});
}

// Cells first..last and first2..last2 share a cell.
bool cells_overlap(int first, int last, int first2, int last2) {
  return std::max(first, first2) <= std::min(last, last2);
}

// Inlets among the other structures. Two inlets keep at least one beach
// cell between them (the cell next to an inlet receives part of its
// release, and the transport that reaches an inlet comes from it). No
// bypass operation places or takes sand on inlet cells and no breakwater
// stands in front of them: an inlet cell has no beach, so that sand, or the
// sand a breakwater's lee would hold there, would vanish.
void check_inlet_neighbours(const Model& m) {
  const A2Spd& s = m.spd;
  for (int k = 1; k <= s.NINL; ++k) {
    const int first = s.IINLS(k), last = s.IINLE(k);
    for (int j = k + 1; j <= s.NINL; ++j)
      if (cells_overlap(first - 1, last + 1, s.IINLS(j), s.IINLE(j)))
        stop(m, Msg::InletsTouch, {k, first, last, j, s.IINLS(j), s.IINLE(j)});
    for (int b = 1; b <= std::min(s.NBP, dim::MAXBYPASS); ++b)
      if (cells_overlap(first, last, s.IBPS(b), s.IBPE(b)))
        stop(m, Msg::BypassOnInlet, {b, s.IBPS(b), s.IBPE(b), k, first, last});
    for (int b = 1; b <= s.NDB; ++b)
      if (cells_overlap(first, last, s.DBI1(b), s.DBI2(b) - 1))
        stop(m, Msg::BreakwaterOverInlet, {b, s.DBI1(b), s.DBI2(b), k, first, last});
  }
}

// The depth of closure and the berm height of every cell (in metres) no
// larger than MAX_DEPTH.
void check_profile_depths(const Model& m) {
  const A2Cfg& c = m.cfg;
  for (int i = 1; i <= c.NX; ++i)
    if (!(std::fabs(c.DCLOS(i)) <= MAX_DEPTH && std::fabs(c.ABH(i)) <= MAX_DEPTH))
      stop(m, Msg::ProfileTooHigh,
           {i, c.DCLOS(i) / c.LENFAC, c.ABH(i) / c.LENFAC, MAX_DEPTH / c.LENFAC});
}

// Sediment budget: every budget cell spans cells of the grid, its last not
// before its first, and every flux arrow joins two walls of the grid (a
// budget entry whose second key is missing holds 0 there).
void check_budget_ranges(const Model& m) {
  const BudgetDefs& b = m.budget;
  const int nx = m.cfg.NX;
  for (int c = 1; c <= b.NTORVV; ++c)
    if (b.ITORVV1(c) < 1 || b.ITORVV2(c) > nx || b.ITORVV2(c) < b.ITORVV1(c))
      stop(m, Msg::BudgetCellOutside, {c, b.ITORVV1(c), b.ITORVV2(c)});
  auto wall_ok = [nx](int w) { return w >= 1 && w <= nx + 1; };
  for (int a = 1; a <= b.NTORVQ; ++a)
    if (!wall_ok(b.ITORVQ1(a)) || !wall_ok(b.ITORVQ2(a)))
      stop(m, Msg::BudgetArrowOutside, {a, b.ITORVQ1(a), b.ITORVQ2(a)});
}

// Grain size, breaker index and the active profile height of every cell
// (after its conversion to metres) must be greater than zero: every one of
// them divides the transport or the shoreline change.
void check_physical_parameters(const Model& m) {
  const A2Cfg& c = m.cfg;
  if (!(c.D50 > 0.0f)) stop(m, Msg::BadD50);
  if (!(c.GAMMA > 0.0f)) stop(m, Msg::BadGamma);
  for (int i = 1; i <= c.NX; ++i)
    if (!(c.DCLOS(i) + c.ABH(i) > 0.0f)) stop(m, Msg::NoProfileHeight, {i});
}

// The cross-shore coefficients keep the signs of their equilibrium
// (cross_shore_coefficient_fault). The sea-level rates and the profile
// widths are converted to metres; a width of 0 is the depth of closure
// over SLRSLOPE. The trend rates stay in the input length unit.
void check_hybrid_processes(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Hyb& h = m.hyb;
  for (int i = 1; i <= c.NX && h.ICROSS == 1; ++i)
    if (const auto fault = cross_shore_coefficient_fault(h.CSA(i), h.CSCACC(i), h.CSCERO(i)))
      stop(m, *fault, {i});
  if (h.ISLR != 1) return;
  h.SLRRATE *= c.LENFAC;
  h.SLRACCEL *= c.LENFAC;
  for (int i = 1; i <= c.NX; ++i) {
    if (h.SLRW(i) > 0.0f) h.SLRW(i) *= c.LENFAC;
    else if (h.SLRW(i) == 0.0f && h.SLRSLOPE > 0.0f) h.SLRW(i) = c.DCLOS(i) / h.SLRSLOPE;
    else stop(m, Msg::SeaLevelWidth, {i});
  }
}

}  // namespace

std::optional<Msg> cross_shore_coefficient_fault(float a, float cacc, float cero) {
  if (!(a < 0.0f)) return Msg::CrossShoreSlope;
  if (!(cacc <= 0.0f) || !(cero <= 0.0f)) return Msg::CrossShoreRate;
  return std::nullopt;
}

int INPUT(Model& m, const std::string& path) {
  A2Cfg& c = m.cfg;
  c.ISSTART = 1;
  if (GETCFG(m, path) != 1) return 0;

  set_unit_factors(c);
  convert_inlet_volumes(m.spd, c.YDFAC * c.YDFAC * c.YDFAC);
  complete_adaptive_settings(m.adapt, c.DT);
  check_run_dates(m);
  if (c.NOUT > dim::MAXPRINTS) stop(m, Msg::TooManyPrints, {dim::MAXPRINTS});
  convert_profile_heights(c);
  check_cell_count(m);
  set_uniform_cell_widths(c);

  check_non_diffracting_groins(m);
  check_diffracting_groins(m);
  merge_groins(m);
  build_tip_list(m);
  check_groin_tips(m);
  set_boundaries(m);
  build_sources(m);
  check_breakwater_tips(m);
  check_transmission(m);

  check_seawalls(m);
  check_beach_fills(m);
  check_inlets(m);
  check_inlet_neighbours(m);
  check_budget_ranges(m);
  check_physical_parameters(m);
  check_hybrid_processes(m);
  check_profile_depths(m);
  return 1;
}

}  // namespace shoalix
