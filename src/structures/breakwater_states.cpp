#include "structures/breakwater_states.hpp"

#include <algorithm>

#include "model/model.hpp"

namespace shoalix {
namespace {

// Markers of the grid ends in the tip lists.
constexpr int LEFT_END = -1;

// Where a structure lies against the shoreline, in the order of burial.
enum class Position { Seaward, AtShoreline, Landward };

// A structure position within 0.001 m of the shoreline is at the shoreline.
Position position_of(double structure, double shoreline) {
  const double d = structure - shoreline;
  if (d >= 0.001) return Position::Seaward;
  if (d <= -0.001) return Position::Landward;
  return Position::AtShoreline;
}

// A breakwater starts or ends at this wall, and a diffracting groin stands
// on it.
bool groin_on_wall(int tip_class) {
  return tip_class == lxtp::START_WITH_GROIN || tip_class == lxtp::START_ON_END_WITH_GROIN ||
         tip_class == lxtp::END_WITH_GROIN;
}

// The tip list entry of the first tip of breakwater 1 (after a left marker).
int first_tip_entry(const A2Spd& s) { return s.NTIP >= 1 && s.IXDB(1) == LEFT_END ? 2 : 1; }

// Diffracting groin tips: seaward of the shoreline at the groin wall (the
// larger of the two cells beside it) a groin diffracts; at the shoreline it
// is inactive; landward it is buried.
void diffracting_groin_tips(Model& m) {
  A2Spd& s = m.spd;
  const A2Other& o = m.oth;
  const int NX = m.cfg.NX;
  for (int k = 1; k <= s.NDGS; ++k) {
    const int w = s.IXDG(k);
    // The wall after the last cell has only the last cell beside it.
    const double shore = w == 1 ? o.Y(1) : w == NX + 1 ? o.Y(NX) : std::max(o.Y(w - 1), o.Y(w));
    switch (position_of(s.YDG(k), shore)) {
      case Position::Seaward: s.LDG(w) = ldg::DIFFRACTING; break;
      case Position::AtShoreline: s.LDG(w) = ldg::INACTIVE; break;
      case Position::Landward: s.LDG(w) = ldg::UNDER_BREAKWATER; break;
    }
  }
}

// One group of breakwaters that share walls, cells i1..i2-1, evaluated
// cell by cell against the shoreline; b is the group's last breakwater.
void breakwater_group(Model& m, int b, int i1, int i2) {
  A2Spd& s = m.spd;
  A2Other& o = m.oth;
  int expected = i1;  // the next cell of a burial from the first cell on
  for (int i = i1; i <= i2 - 1; ++i) {
    switch (position_of(o.DBYIN(i), o.Y(i))) {
      case Position::Seaward:
        o.DBY(i) = o.DBYIN(i);
        o.YS(i) = o.YSIN(i);
        s.LDB(i) = ldb::SEAWARD;
        break;
      case Position::AtShoreline:
        o.DBY(i) = o.DBYIN(i);
        o.YS(i) = o.YSIN(i);
        s.LDB(i) = ldb::TOMBOLO;
        break;
      case Position::Landward:
        // The buried breakwater holds the shoreline like a seawall (a
        // seawall set up further seaward keeps holding it).
        o.DBY(i) = 99999.0;
        o.YS(i) = std::max(o.DBYIN(i), o.YSIN(i));
        s.LDB(i) = ldb::BURIED;
        s.IBURYDB(b) = i == expected ? iburydb::FROM_FIRST_CELL : iburydb::IN_PART;
        ++expected;
        break;
    }
  }
  // A diffracting groin on a wall of the group follows the breakwater cells
  // beside it, not the beach: on the first wall the first cell, on the end
  // wall the last one, on a wall two breakwaters share the one nearer to
  // burial; both ends of a group alike.
  for (int w = i1; w <= i2; ++w) {
    if (!groin_on_wall(s.LXTP(w))) continue;
    Position p = Position::Seaward;
    for (int i = std::max(w - 1, i1); i <= std::min(w, i2 - 1); ++i)
      p = std::max(p, position_of(o.DBYIN(i), o.Y(i)));
    s.LDG(w) = p == Position::Seaward       ? ldg::DIFFRACTING
               : p == Position::AtShoreline ? ldg::INACTIVE
                                            : ldg::UNDER_BREAKWATER;
  }
  if (s.IBURYDB(b) == iburydb::NOT_BURIED) return;
  // One buried cell buries the whole group.
  for (int i = i1; i <= i2 - 1; ++i) s.LDB(i) = ldb::BURIED;
  for (int w = i1; w <= i2; ++w)
    if (groin_on_wall(s.LXTP(w))) s.LDG(w) = ldg::UNDER_BREAKWATER;
}

// The breakwaters in order; one whose end wall is the next one's first
// wall joins the next one's group.
void breakwater_groups(Model& m) {
  const A2Spd& s = m.spd;
  int joined = 0;
  for (int b = 1; b <= s.NDB; ++b) {
    const int end_class = s.LXTP(s.DBI2(b));
    if (end_class == lxtp::START_ON_END || end_class == lxtp::START_ON_END_WITH_GROIN) {
      ++joined;
      continue;
    }
    const int first = s.DBI1(b - joined);
    joined = 0;
    breakwater_group(m, b, first, s.DBI2(b));
  }
}

// A source is buried when its wall holds a buried groin or breakwater cell,
// or, on a breakwater end wall, when the breakwater's last cell is buried.
void tip_burial(Model& m) {
  A2Spd& s = m.spd;
  for (int t = 1; t <= s.NTP; ++t) {
    const int c = s.IXTP(t);
    if (c < 1) continue;
    int buried = 0;
    if (s.LDG(c) == ldg::UNDER_BREAKWATER || s.LDB(c) == ldb::BURIED) {
      buried = 1;
    } else if ((s.LXTP(c) == lxtp::BREAKWATER_END || s.LXTP(c) == lxtp::END_WITH_GROIN) && c >= 2) {
      buried = s.LDB(c - 1) == ldb::BURIED ? 1 : 0;
    }
    s.IBURYTP(t) = buried;
  }
}

// The wall half-way between the two tips of every breakwater.
void breakwater_centres(Model& m) {
  A2Spd& s = m.spd;
  for (int b = 1; b <= s.NDB; ++b) {
    const TipWalls t = breakwater_tip_walls(s, b);
    s.IXDBCC(b) = (t.first + t.end) / 2;
  }
}

}  // namespace

TipWalls breakwater_tip_walls(const A2Spd& s, int b) {
  const int j = first_tip_entry(s) + 2 * (b - 1);
  return {s.IXDB(j), s.IXDB(j + 1)};
}

void setup_breakwater_lines(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Spd& s = m.spd;
  A2Other& o = m.oth;
  if (s.NDB < 1) return;
  for (int i = 1; i <= c.NX; ++i) o.DBY(i) = 99999.0;
  const int j0 = first_tip_entry(s);
  for (int b = 1; b <= s.NDB; ++b) {
    const int j = j0 + 2 * (b - 1);
    const int i1 = s.IXDB(j);
    int i2 = s.IXDB(j + 1);
    float rise = s.YDB(j + 1) - s.YDB(j);
    if (i2 < 1) {  // no end tip: level to the right end of the grid
      i2 = c.NX + 1;
      rise = 0.0f;
    }
    float length = 0.0f;
    for (int i = i1; i <= i2 - 1; ++i) length += c.DX(i);
    const float slope = rise / length;
    o.DBY(i1) = slope * c.DX(i1) * 0.5 + static_cast<double>(s.YDB(j));
    s.LDB(i1) = ldb::SEAWARD;
    for (int i = i1 + 1; i <= i2 - 1; ++i) {
      o.DBY(i) = slope * (c.DX(i) + c.DX(i - 1)) * 0.5 + o.DBY(i - 1);
      s.LDB(i) = ldb::SEAWARD;
    }

    s.IXDBTP(1, b) = i1;
    s.IXDBTP(2, b) = i2 - 1;
    bool first = false, end = false;
    for (int k = 1; k <= s.NDGS; ++k) {
      if (s.IXDG(k) == i1 && s.YDB(j) == s.YDG(k)) first = true;
      else if (s.IXDG(k) == i2 && s.YDB(j + 1) == s.YDG(k)) end = true;
    }
    s.IXDBTP(3, b) = first && end ? dbgroin::AT_BOTH_TIPS
                     : first      ? dbgroin::AT_FIRST_TIP
                     : end        ? dbgroin::AT_END_TIP
                                  : dbgroin::NONE;
  }
}

void setup_tip_classes(Model& m) {
  A2Spd& s = m.spd;
  for (int k = 1; k <= s.NDGS; ++k) s.LXTP(s.IXDG(k)) = lxtp::DIFFRACTING_GROIN;
  for (int b = 1; b <= s.NDB; ++b) {
    int& start = s.LXTP(s.DBI1(b));
    switch (start) {
      case lxtp::DIFFRACTING_GROIN: start = lxtp::START_WITH_GROIN; break;
      case lxtp::BREAKWATER_END: start = lxtp::START_ON_END; break;
      case lxtp::END_WITH_GROIN: start = lxtp::START_ON_END_WITH_GROIN; break;
      default: start = lxtp::BREAKWATER_START; break;
    }
    int& end = s.LXTP(s.DBI2(b));
    end = end == lxtp::DIFFRACTING_GROIN ? lxtp::END_WITH_GROIN : lxtp::BREAKWATER_END;
  }
}

void evaluate_structure_states(Model& m) {
  A2Spd& s = m.spd;
  for (int t = 1; t <= s.NTP; ++t) s.IBURYTP(t) = 0;
  for (int b = 1; b <= s.NDB; ++b) s.IBURYDB(b) = iburydb::NOT_BURIED;
  diffracting_groin_tips(m);
  breakwater_groups(m);
  tip_burial(m);
}

void setup_groin_connections(Model& m) {
  A2Spd& s = m.spd;
  for (int k = 1; k <= s.NGR; ++k) {
    int type = igrtyp::NONE;
    for (int b = 1; b <= s.NDB; ++b) {
      if (s.IXGR(k) == s.IXDBTP(1, b)) {
        if (type == igrtyp::NONE) type = igrtyp::FIRST_CELL_WALL;
        else if (type == igrtyp::END_WALL) type = igrtyp::END_AND_FIRST;
      }
      if (s.IXGR(k) == s.IXDBTP(2, b) + 1) type = igrtyp::END_WALL;
    }
    s.IGRTYP(k) = type;
  }
}

void setup_structure_states(Model& m) {
  A2Other& o = m.oth;
  setup_breakwater_lines(m);
  setup_groin_connections(m);
  setup_tip_classes(m);
  for (int i = 1; i <= dim::MAXCELLS; ++i) {
    o.DBYIN(i) = o.DBY(i);
    o.YSIN(i) = o.YS(i);
  }
  evaluate_structure_states(m);
  breakwater_centres(m);
}

}  // namespace shoalix
