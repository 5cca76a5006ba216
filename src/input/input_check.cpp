#include "input/input_check.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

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

// Text of the free-format record " MAXIMUM NUMBER IS " n, without the
// record's own leading blank (stop_with_lines adds it back).
std::string maximum_line(int n) {
  return (FreeRecord() << " MAXIMUM NUMBER IS " << n).str().substr(1);
}

// Warning lines: each one free-format console line; the run goes on.
void warn(Model& m, std::initializer_list<const char*> lines) {
  for (const char* l : lines) m.console(FreeRecord() << l);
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

// The period of a moving boundary's movement: 1 the whole run, 2 one day,
// 3 one time step. (The movement per step follows from it with the time
// step, at set-up and at every change of the step.)
bool valid_movement_period(int per) { return per >= 1 && per <= 3; }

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

// Wall of the first and of the last groin; 0 without groins.
int first_groin(const A2Spd& s) { return s.NGR >= 1 ? s.IXGR(1) : 0; }
int last_groin(const A2Spd& s) { return s.NGR >= 1 ? s.IXGR(s.NGR) : 0; }
// Wall of the first and of the last diffracting groin (before the sides are
// expanded); 0 without diffracting groins.
int first_diffracting(const A2Spd& s) { return s.NDG >= 1 ? s.IXDG(1) : 0; }
int last_diffracting(const A2Spd& s) { return s.NDG >= 1 ? s.IXDG(s.NDG) : 0; }

// Merges the sorted non-diffracting and diffracting groins into IXGR, YGR,
// PERM; on equal walls the diffracting groin comes first.
void merge_groins(A2Spd& s) {
  int i = 1;  // next non-diffracting groin
  int j = 1;  // next diffracting groin
  for (int k = 1; k <= s.NGR; ++k) {
    const int wall_n = i <= s.NNDG ? s.IXNDG(i) : EXHAUSTED;
    const int wall_d = j <= s.NDG ? s.IXDG(j) : EXHAUSTED;
    if (wall_d <= wall_n) {
      s.IXGR(k) = s.IXDG(j);
      s.YGR(k) = s.YDG(j);
      s.PERM(k) = s.PDG(j);
      ++j;
    } else {
      s.IXGR(k) = s.IXNDG(i);
      s.YGR(k) = s.YNDG(i);
      s.PERM(k) = s.PNDG(i);
      ++i;
    }
  }
}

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

const std::vector<std::string> CONNECTION_STOP = {
    " ERROR. DETACHED BREAKWATER CAN ONLY", " CONNECT TO A GROIN AT THE GROIN TIP.",
    " PLEASE CONSULT YOUR MANUAL."};

// Merges the groin sides and the breakwater tips into the diffraction
// sources IXTP, YTP, DTP; on equal walls the tip comes first. A breakwater
// may meet a groin only at the groin tip.
void merge_sources(Model& m) {
  A2Spd& s = m.spd;
  int ig = 1;  // next groin side
  int ib = 1;  // next tip
  auto side_wall = [&](int k) { return k <= s.NDGS ? s.IXDG(k) : EXHAUSTED; };
  auto tip_wall = [&](int k) { return k <= s.NTIP ? s.IXDB(k) : EXHAUSTED; };
  for (int k = 1; k <= s.NTP; ++k) {
    if (tip_wall(ib) <= side_wall(ig)) {
      s.IXTP(k) = s.IXDB(ib);
      s.YTP(k) = s.YDB(ib);
      s.DTP(k) = s.DDB(ib);
      ++ib;
    } else {
      s.IXTP(k) = s.IXDG(ig);
      s.YTP(k) = s.YDG(ig);
      s.DTP(k) = s.DDG(ig);
      ++ig;
    }
    if (ib == 1) continue;
    const int placed = ib - 1;  // the tip placed last
    if (side_wall(ig) != s.IXDB(placed) || s.YDG(ig) == s.YDB(placed)) continue;
    if (s.YDG(ig) > s.YDB(placed)) stop_with_lines(m, CONNECTION_STOP);
    if (tip_wall(ib) == s.IXDB(placed)) stop_with_lines(m, CONNECTION_STOP);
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

// Seawall k: an end cell given, both cells on the grid, the end not before
// the start. The cells index the seawall line, so a wall off the grid would
// write outside it.
void check_seawall(Model& m, int k) {
  const A2Spd& s = m.spd;
  const int first = s.ISWBEGCELLS(k);
  const int last = s.ISWENDCELLS(k);
  if (last == A2Spd::SEAWALL_END_MISSING)
    stop_with_lines(m, {" ERROR. SEAWALL WITHOUT END CELL: NO ISWEND LINE FOLLOWS ITS ISWBEG.",
                        " PLEASE CORRECT YOUR .cfg FILE.",
                        (FreeRecord() << " SEAWALL" << k << " ISWBEG =" << first).str().substr(1)});
  const std::string cells =
      (FreeRecord() << " SEAWALL" << k << " ISWBEG =" << first << " ISWEND =" << last).str().substr(1);
  if (first < 1 || first > m.cfg.NX || last < 1 || last > m.cfg.NX)
    stop_with_lines(m, {" ERROR. SEAWALL IS OUTSIDE CALCULATION GRID.",
                        " PLEASE CORRECT YOUR .cfg FILE.", cells});
  if (last < first)
    stop_with_lines(m, {" ERROR. SEAWALL END CELL IS BEFORE ITS START CELL.",
                        " PLEASE CORRECT YOUR .cfg FILE.", cells});
}

// Grain size, breaker index and the active profile height of every cell
// (after its conversion to metres) must be greater than zero.
void check_physical_parameters(Model& m) {
  const A2Cfg& c = m.cfg;
  const std::string correct = " PLEASE CORRECT YOUR .cfg FILE.";
  if (!(c.D50 > 0.0f))
    stop_with_lines(m, {" ERROR. D50 MUST BE GREATER THAN ZERO (MEDIAN GRAIN SIZE IN MM).", correct});
  if (!(c.GAMMA > 0.0f))
    stop_with_lines(m, {" ERROR. GAMMA MUST BE GREATER THAN ZERO (BREAKER INDEX).", correct});
  for (int i = 1; i <= c.NX; ++i) {
    if (!(c.DCLOS(i) + c.ABH(i) > 0.0f))
      stop_with_lines(
          m, {(FreeRecord() << " ERROR. DCLOS + BERMHT MUST BE GREATER THAN ZERO; CELL" << i).str().substr(1),
              correct});
  }
}

}  // namespace

int INPUT(Model& m, const std::string& path) {
  A2Cfg& c = m.cfg;
  A2Spd& s = m.spd;
  TimeStepControl& a = m.adapt;

  // 1. Configuration.
  c.ISSTART = 1;
  if (GETCFG(m, path) != 1) return 0;

  // 2. Length and volume factors.
  if (c.IUNITS == iunits::CUSTOMARY) {
    c.LENFAC = 0.3048f;
    c.YDFAC = 0.9144f;
  } else {
    c.LENFAC = 1.0f;
    c.YDFAC = 1.0f;
  }
  const float volfac = c.YDFAC * c.YDFAC * c.YDFAC;

  // 3. Inlet reservoir and dredged volumes to cubic metres.
  if (s.INLETS != 0) {
    for (Array1<float>* list : {&s.VVSE, &s.VVSF, &s.VVSBL, &s.VVSBR, &s.VVSAL, &s.VVSAR,
                                &s.VVSEQ, &s.VVSFQ, &s.VVSBQL, &s.VVSBQR, &s.VVSAQL, &s.VVSAQR})
      for (int i = 1; i <= s.NINL; ++i) (*list)(i) = (*list)(i) * volfac;
  }
  if (s.IDREDG != 0) {
    for (DredgeEvent& e : s.dredge_events) e.DREDV = e.DREDV * volfac;
  }

  // 5. Adaptive time-step defaults (the quiet days are turned into steps
  // with the time step, at set-up and at every change of the step).
  if (a.DTADAPT == 1) {
    if (a.DTMIN == 0.0) a.DTMIN = 0.0001;
    if (a.DTMAX == 0.0f) a.DTMAX = c.DT;
    if (a.NSTABDTMIN == 0.0f) a.NSTABDTMIN = 28.0f;
  }

  // 6. Start date: a day of the calendar when the run goes from date to
  // date; when both keys hold the same step count only its month and day
  // parts are checked, as they start the running calendar.
  const DateParts start = split_date(c.SIMDATS);
  const bool date_range = c.SIMDATS < c.SIMDATE;
  if (date_range ? bad_date(start) : bad_month_or_day(start))
    stop_with_lines(m, {" ERROR. INCORRECT FORMAT ON SIMULATION START DATE.",
                        " PLEASE CORRECT YOUR .cfg FILE."});

  // 7. Run length: a date range in days, or a number of steps (SIMDATE, with
  // NDAYS 0). The steps follow from it with the time step at set-up.
  if (date_range) {
    const DateParts end = split_date(c.SIMDATE);
    if (bad_date(end))
      stop_with_lines(m, {" ERROR. INCORRECT FORMAT ON SIMULATION ENDING DATE.",
                          " PLEASE CORRECT YOUR .cfg FILE."});
    c.NDAYS = count_days(start, end, c.DPM);
  } else if (c.SIMDATE > 17999999) {
    stop_with_lines(m, {" ERROR. SIMULATION ENDING DATE MUST BE LATER THAN",
                        " THE STARTING DATE. PLEASE CORRECT YOUR .cfg FILE."});
  } else {
    c.NDAYS = 0;
  }

  // 8. Intermediate print dates.
  if (c.NOUT > dim::MAXPRINTS)
    stop_with_lines(m, {" ERROR. TOO MANY INTERMEDIATE PRINT-OUTS REQUESTED.",
                        " PLEASE CHANGE VALUE OF \"NOUT\" IN START FILE.",
                        maximum_line(dim::MAXPRINTS)});

  // 9. Active profile height to metres.
  for (int i = 1; i <= MAXCELLS; ++i) {
    c.ABH(i) = c.ABH(i) * c.LENFAC;
    c.DCLOS(i) = c.DCLOS(i) * c.LENFAC;
  }

  // The number of cells bounds every cell and wall index from here on.
  if (c.NX > MAXCELLS)
    stop_with_lines(m, {" ERROR. TOO MANY SHORELINE CELLS.",
                        " PLEASE CHANGE VALUE OF \"nx\" IN YOUR .spd FILE.",
                        maximum_line(MAXCELLS)});
  if (c.NX < 1)
    stop_with_lines(m, {" ERROR. NUMBER OF SHORELINE CELLS MUST BE AT LEAST 1.",
                        " PLEASE CHANGE VALUE OF \"nx\" IN YOUR .spd FILE."});
  const int nx = c.NX;

  // 10. Uniform cell widths, unless they come from the cell width file (-1).
  if (c.DX(1) != -1.0f) {
    const float width = c.DX(1) * c.LENFAC;
    for (int i = 1; i <= nx; ++i) c.DX(i) = width;
  }


  // 12. Non-diffracting groins (sorted by wall when read).
  s.IFNDG = s.NNDG >= 1 ? 1 : 0;
  if (s.NNDG >= 1) {
    if (s.NNDG > dim::MAXNDG)
      stop_with_lines(m, {" ERROR. TOO MANY NON-DIFFRACTING GROINS. PLEASE",
                          " CHANGE VALUE OF \"NNDG\" IN YOUR .spd FILE.",
                          maximum_line(dim::MAXNDG)});
    if (s.IXNDG(1) < 1 || s.IXNDG(s.NNDG) > nx + 1)
      stop_with_lines(m, {" ERROR. NON-DIFFRACTING GROIN OUTSIDE CALCULATION GRID.",
                          " PLEASE CHANGE IN YOUR .spd FILE."});
    for (int i = 1; i <= s.NNDG; ++i) s.YNDG(i) = s.YNDG(i) * c.LENFAC;
  }

  // 13. Diffracting groins; a groin on a boundary wall diffracts on one side.
  s.IFDG = s.NDG >= 1 ? 1 : 0;
  if (s.NDG >= 1) {
    if (s.NDG > dim::MAXNDG)
      stop_with_lines(m, {" ERROR. TOO MANY DIFFRACTING GROINS. PLEASE CHANGE",
                          " VALUE OF \"NDG\" IN YOUR .spd FILE.", maximum_line(dim::MAXNDG)});
    if (s.IXDG(1) < 1 || s.IXDG(s.NDG) > nx + 1)
      stop_with_lines(m, {" ERROR. DIFFRACTING GROIN OUTSIDE CALCULATION",
                          " GRID. PLEASE CHANGE IN YOUR .spd FILE."});
    s.NDGS = 2 * s.NDG;
    if (s.IXDG(1) == 1) --s.NDGS;
    if (s.IXDG(s.NDG) == nx + 1) --s.NDGS;
    for (int i = 1; i <= s.NDG; ++i) {
      s.YDG(i) = s.YDG(i) * c.LENFAC;
      s.DDG(i) = s.DDG(i) * c.LENFAC;
    }
  } else {
    s.NDGS = 0;
  }

  // 14. All groins in one list, in wall order.
  s.NGR = s.NNDG + s.NDG;
  if (s.NGR > 0) {
    merge_groins(s);
    if (s.IXGR(1) == 2 || s.IXGR(s.NGR) == nx)
      stop_with_lines(m, {" ERROR. GROIN NEXT TO GRID BOUNDARY. ",
                          " MOVE GROIN OR GRID ONE STEP IN EITHER DIRECTION."});
    for (int i = 2; i <= s.NGR; ++i)
      if (s.IXGR(i) - s.IXGR(i - 1) < 2)
        stop_with_lines(m, {" ERROR. GROINS MUST BE SEPARATED BY AT LEAST",
                            " TWO CALCULATION CELLS. PLEASE CHANGE."});
  }

  // 15. Detached breakwaters: the tip list.
  s.IFDB = s.NDB >= 1 ? 1 : 0;
  if (s.NDB >= 1) {
    if (s.NDB >= dim::MAXDB + 1)
      stop_with_lines(m, {" ERROR. TOO MANY DETACHED BREAKWATERS. PLEASE",
                          " CHANGE VALUE OF \"NDB\" IN YOUR .spd FILE.",
                          maximum_line(dim::MAXDB)});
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
    if (f == 1 && first_groin(s) != 1)
      stop_with_lines(m, {" ERROR. DETACHED BREAKWATER ENDING ON OPEN ",
                          " LEFT-HAND BOUNDARY NOT ALLOWED. ", " PLEASE CHANGE IN YOUR .spd FILE."});
    if (f == 1 && first_groin(s) == 1 && first_diffracting(s) == 1 && s.YDB(1) != s.YDG(1))
      stop_with_lines(m, {" ERROR. DETACHED BREAKWATER AND DIFFRACTING  GROIN ON",
                          " LEFT-HAND BOUNDARY MUST BE CONNECTED.  PLEASE CHANGE",
                          " IN YOUR .spd FILE."});
    if (l == nx + 1 && last_groin(s) != nx + 1)
      stop_with_lines(m, {" ERROR. DETACHED BREAKWATER ENDING ON OPEN ",
                          " RIGHT-HAND BOUNDARY NOT ALLOWED. ", " PLEASE CHANGE IN YOUR .spd FILE."});
    if (l == nx + 1 && last_groin(s) == nx + 1 && last_diffracting(s) == nx + 1 &&
        s.YDB(s.NTIP) != s.YDG(s.NDG))
      stop_with_lines(m, {" ERROR. DETACHED BREAKWATER AND DIFFRACTING GROIN ON",
                          " RIGHT-HAND BOUNDARY MUST BE CONNECTED.  PLEASE CHANGE",
                          " IN YOUR .spd FILE."});
    if (f < 1 || l > nx + 1)
      stop_with_lines(m, {" ERROR. DETACHED BREAKWATER TIP OUTSIDE ",
                          " CALCULATION GRID. PLEASE CHANGE IN YOUR .genFILE."});
    if (s.KTVAR != 0)
      for (int k = 1; k <= s.NDB; ++k) s.TRANDB(k) = 0.5f;
  } else {
    s.NTIP = 0;
  }

  // 16. Left boundary.
  switch (c.LBCTYPE) {
    case 0:  // pinned beach
      if (first_groin(s) == 1)
        stop_with_lines(m, {" ERROR. BOTH \"PINNED-BEACH\" BOUNDARY CONDITION AND A",
                            " GROIN ARE SPECIFIED ON THE LEFT-HAND MODEL BOUNDARY.",
                            " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."});
      insert_left_marker(s);
      if (c.LMOVY != 0.0f) {
        warn(m, {" WARNING. \"PINNED-BEACH\" BOUNDARY CONDITION SPECIFIED",
                 " ON LEFT-HAND MODEL BOUNDARY AND A RATE OF SHORELINE",
                 " CHANGE WAS ALSO SPECIFIED.  RATE OF SHORELINE CHANGE",
                 " ON LEFT-HAND BOUNDARY REASSIGNED TO ZERO."});
        c.LMOVY = 0.0f;
      }
      break;
    case 3:  // moving shoreline
      if (first_groin(s) == 1)
        stop_with_lines(m, {" ERROR. BOTH \"MOVING-SHORELINE\" BOUNDARY CONDITION AND",
                            " A GROIN ARE SPECIFIED ON THE LEFT-HAND MODEL BOUNDARY.",
                            " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."});
      insert_left_marker(s);
      if (!valid_movement_period(c.LMOVPER))
        stop_with_lines(m, {" ERROR. INVALID BOUNDARY MOVEMENT PERIOD SPECIFICATION",
                            " ON LEFT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF",
                            " \"LMOVPER\" IN YOUR .cfg FILE."});
      break;
    case 1:
    case 2:  // groin on the boundary
      if (first_groin(s) != 1)
        stop_with_lines(m, {" ERROR. GATED BOUNDARY CONDITION SPECIFIED AT 1,",
                            "BUT NO GROIN SPECIFIED AT 1"});
      if (c.LGROINY == 0.0f)
        warn(m, {" WARNING. DISTANCE FROM GROIN TIP ON LEFT-HAND BOUNDARY",
                 " TO SHORELINE OUTSIDE GRID SPECIFIED AS ZERO. PLEASE",
                 " VERIFY VALUE OF \"LGROINY\" IN YOUR .cfg FILE."});
      c.LGROINY = c.LGROINY * c.LENFAC;
      if (first_diffracting(s) != 1) insert_left_marker(s);
      break;
    default:
      stop_with_lines(m, {" ERROR. INVALID BOUNDARY CONDITION SPECIFICATION ON",
                          " LEFT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUEOF",
                          " \"LBCTYPE\" IN YOUR .cfg FILE."});
  }

  // 17. Right boundary.
  switch (c.RBCTYPE) {
    case 0:
      if (last_groin(s) == nx + 1)
        stop_with_lines(m, {" ERROR. BOTH \"PINNED-BEACH\" BOUNDARY CONDITION AND A",
                            " GROIN ARE SPECIFIED ON THE RIGHT-HAND MODEL BOUNDARY.",
                            " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."});
      append_right_marker(s);
      if (c.RMOVY != 0.0f) {
        warn(m, {" WARNING. \"PINNED-BEACH\" BOUNDARY CONDITION SPECIFIED",
                 " ON RIGHT-HAND MODEL BOUNDARY AND A RATE OF SHORELINE",
                 " CHANGE WAS ALSO SPECIFIED.  RATE OF SHORELINE CHANGE",
                 " ON RIGHT-HAND BOUNDARY REASSIGNED TO ZERO."});
        c.RMOVY = 0.0f;
      }
      break;
    case 3:
      if (last_groin(s) == nx + 1)
        stop_with_lines(m, {" ERROR. BOTH \"MOVING-SHORELINE\" BOUNDARY CONDITION AND",
                            " A GROIN ARE SPECIFIED ON THE RIGHT-HAND MODEL  BOUNDARY.",
                            " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."});
      append_right_marker(s);
      if (!valid_movement_period(c.RMOVPER))
        stop_with_lines(m, {" ERROR. INVALID BOUNDARY MOVEMENT PERIOD SPECIFICATION",
                            " ON RIGHT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF",
                            " \"RMOVPER\" IN YOUR .cfg FILE."});
      break;
    case 1:
    case 2:
      if (last_groin(s) != nx + 1)
        stop_with_lines(m, {" ERROR. GATED BOUNDARY CONDITION SPECIFIED AT N+1,",
                            "BUT NO GROIN SPECIFIED AT N+1"});
      if (c.RGROINY == 0.0f)
        warn(m, {" WARNING. DISTANCE FROM GROIN TIP ON RIGHT-HAND BOUNDARY",
                 " TO SHORELINE OUTSIDE GRID SPECIFIED AS ZERO. PLEASE",
                 " VERIFY VALUE OF \"RGROINY\" IN YOUR .cfg FILE."});
      c.RGROINY = c.RGROINY * c.LENFAC;
      if (last_diffracting(s) != nx + 1) append_right_marker(s);
      break;
    default:
      stop_with_lines(m, {" ERROR. INVALID BOUNDARY CONDITION SPECIFICATION ON",
                          " RIGHT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF",
                          " \"RBCTYPE\" IN YOUR .cfg FILE."});
  }

  // 18. One entry per diffracting groin side.
  s.NTP = s.NTIP + s.NDGS;
  expand_groin_sides(s, nx);

  // 19. Diffraction sources.
  merge_sources(m);

  // 20. The right marker, unless a diffracting groin closes the right end.
  if (s.NDGS == 0 || s.IXDG(s.NDGS) != nx + 1) {
    if (s.NTIP >= 1) s.IXDB(s.NTIP) = RIGHT_END;
    if (s.NTP >= 1) s.IXTP(s.NTP) = RIGHT_END;
  }

  // 21. Overlapping diffracting structures.
  if (structures_overlap(s))
    stop_with_lines(m, {" ERROR. DIFFRACTING STRUCTURES OVERLAP.", " PLEASE CONSULT YOUR MANUAL."});

  // 22. Source pairs.
  s.NWIN = s.NTP / 2;

  // 23. Seawalls: each one has both its cells on the grid, the last not
  // before the first; the seawall sweep covers the whole grid.
  s.IFSW = s.NSW >= 1 ? 1 : 0;
  for (int k = 1; k <= s.NSW; ++k) check_seawall(m, k);
  s.ISWBEG = 1;
  s.ISWEND = nx;

  // 24. Beach fills.
  s.IFBF = s.NBF >= 1 ? 1 : 0;
  if (s.NBF >= 1) {
    for (int i = 1; i <= s.NBF; ++i) {
      if (s.IBFS(i) < 1 || s.IBFE(i) > nx)
        stop_with_lines(m, {" ERROR. BEACH FILL IS OUTSIDE CALCULATION GRID.",
                            " PLEASE CORRECT YOUR .spd FILE."});
      if (s.IBFE(i) < s.IBFS(i))
        stop_with_lines(m, {" START X-COORDINATE OF BEACH FILL IS .GT. END X-COORDINATE.",
                            " PLEASE CORRECT YOUR .spd FILE."});
    }
    for (int i = 1; i <= s.NBF; ++i) s.YADD(i) = s.YADD(i) * c.LENFAC;
  }

  // Sediment and profile: every one of these divides the transport or the
  // shoreline change, so none may be zero or negative.
  check_physical_parameters(m);

  // 25. Set-up complete.
  return 1;
}

}  // namespace shoalix
