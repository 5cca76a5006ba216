// Whole runs of short coasts whose lateral ends, seawalls beside them,
// transport coefficients in segments and wave stations once made a coast
// and its mirror image differ, created sand or ran unstable. Every layout
// runs as drawn and as its mirror image (cell j <-> NX+1-j, wall w <->
// NX+2-w, wave angles negated, left and right swapped): both end with
// status 0, their final shorelines mirror each other and are free of the
// cell-to-cell oscillation of an unstable scheme, the sand of the whole
// grid balances against the drift through the end walls, and a pinned end
// cell never moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "case_builder.hpp"

namespace shoalix {
namespace {

// A lateral end: pinned (type 0), gated by a groin on the end wall (1) or
// moving by `movy` per step (3, LMOVPER 3).
struct End {
  int type = 0;
  double movy = 0.0;
  double groin_y = 0.0, groin_p = 0.0, groiny = 0.0;  // the gate: tip, passing share, GROINY
};

struct Seawall {
  int first, last;  // cells
  double y1, y2;    // at the first and the last cell, m
};

// Three-hourly wave records of a station from 1 January 2001: height,
// period and angle of record k.
struct Wave {
  double h, t, a;
};
using Climate = std::function<Wave(int)>;

struct Station {
  int cell;
  Climate waves;
};

struct Layout {
  const char* name;
  int nx = 40;
  double dx = 20.0;
  int days = 10;
  double dt = 3.0;
  std::function<double(int)> shore;
  std::vector<Station> stations;
  End left, right;
  std::vector<Seawall> seawalls;
  std::vector<double> k1 = {0.5};
  std::vector<int> k1_ends;  // last cell of each K1 segment but the last
  double k2 = 0.0;
  double thetadel = 0.0;  // angle added to every wave, degrees
  // Largest kink |y(j-1) - 2 y(j) + y(j+1)| of the final shoreline away
  // from the ends, m: an unstable scheme leaves a sawtooth.
  double kink = 1.0;
};

void PrintTo(const Layout& l, std::ostream* out) { *out << l.name; }

std::string number(double v) {
  std::ostringstream out;
  out.precision(10);
  out << v;
  return out.str();
}

// The configuration of layout l, as drawn or mirrored, with its files in d.
std::string write_layout(const test::TempDir& d, const Layout& l, bool mirrored) {
  const int nx = l.nx;
  auto cell = [&](int c) { return mirrored ? nx + 1 - c : c; };
  std::ostringstream cfg;
  cfg << "SHOALIX:\nGENUNITS: (m)\nWAVUNITS: (m)\nINIFILE: "
      << d.write("shore.dat", test::values_file(nx, [&](int i) { return l.shore(cell(i)); }))
      << "\nPRFILE: " << d.file("run.prt") << "\nNX: " << nx << "\nDX: " << number(l.dx)
      << "\nSIMDATS: 20010101\nSIMDATE: " << 20010101 + l.days << "\nDT: " << number(l.dt)
      << "\nDTSAVE: 24\nDTADAPT: 1\nNUMWAVES: " << l.stations.size() << "\n";
  const int records = (l.days + 1) * 8;
  std::vector<Station> stations = l.stations;
  if (mirrored) std::reverse(stations.begin(), stations.end());
  for (std::size_t s = 0; s < stations.size(); ++s) {
    std::string text;
    for (int k = 0; k < records; ++k) {
      const Wave w = stations[s].waves(k);
      char line[96];
      std::snprintf(line, sizeof line, "200101%02d %02d00 %.2f %.2f %.2f\n", 1 + k / 8, 3 * (k % 8),
                    w.h, w.t, mirrored ? -w.a : w.a);
      text += line;
    }
    cfg << "WAVEID: " << cell(stations[s].cell) << " 10.0 " << records << " "
        << d.write("w" + std::to_string(s + 1) + ".dat", text) << "\n";
  }
  cfg << "HAMP: 1\nTHETAAMP: 1\nTHETADEL: " << number(mirrored ? -l.thetadel : l.thetadel)
      << "\nD50: 0.25\nDCLOS: 8\nBERMHT: 2\nK2: " << number(l.k2) << "\nPRWARN: F\n";
  // K1 in segments: the values in the other order. K1 acts on walls, and a
  // segment ending at e holds walls up to e: its mirror image holds walls
  // from NX+2-e, so the mirrored segment before it ends at NX+1-e.
  std::vector<double> k1 = l.k1;
  std::vector<int> ends = l.k1_ends;
  if (mirrored) {
    std::reverse(k1.begin(), k1.end());
    for (int& e : ends) e = nx + 1 - e;
    std::reverse(ends.begin(), ends.end());
  }
  cfg << "K1:";
  for (double v : k1) cfg << " " << number(v);
  cfg << "\n";
  if (!ends.empty()) {
    cfg << "IK1END:";
    for (int e : ends) cfg << " " << e;
    cfg << "\n";
  }
  const End& left = mirrored ? l.right : l.left;
  const End& right = mirrored ? l.left : l.right;
  for (const auto& [side, e, wall] : {std::tuple{'L', left, 1}, std::tuple{'R', right, nx + 1}}) {
    cfg << side << "BCTYPE: " << e.type << "\n";
    if (e.type == 3) cfg << side << "MOVY: " << number(e.movy) << "\n" << side << "MOVPER: 3\n";
    if (e.type == 1) {
      cfg << side << "GROINY: " << number(e.groiny) << "\nIXNDG: " << wall
          << "\nYNDG: " << number(e.groin_y) << "\nPNDG: " << number(e.groin_p) << "\n";
    }
  }
  for (const Seawall& w : l.seawalls) {
    const bool m = mirrored;
    cfg << "ISWBEG: " << (m ? cell(w.last) : w.first) << "\nISWEND: " << (m ? cell(w.first) : w.last)
        << "\nSWY1: " << number(m ? w.y2 : w.y1) << "\nSWY2: " << number(m ? w.y1 : w.y2) << "\n";
  }
  return d.write("run.cfg", cfg.str());
}

// The sand of the whole grid: its volume change less the drift in through
// wall 1 and out through wall NX+1, m3.
double imbalance(const Model& m) {
  const A2Other& o = m.oth;
  return o.VOLTOT - (o.VNTOTCUM(1) - o.VNTOTCUM(m.cfg.NX + 1));
}

class MirrorRuns : public ::testing::TestWithParam<Layout> {};

TEST_P(MirrorRuns, AgreeAreSmoothAndBalanceTheirSand) {
  const Layout& l = GetParam();
  test::TempDir da, db;
  const test::Result a = test::run_config(write_layout(da, l, false), l.nx);
  const test::Result b = test::run_config(write_layout(db, l, true), l.nx);
  ASSERT_EQ(a.status, 0) << a.console;
  ASSERT_EQ(b.status, 0) << b.console;
  const double moved = test::expect_mirrored(a, b, l.shore, 0.01);
  EXPECT_GT(moved, 1.0);  // the waves did move the shoreline
  for (const test::Result* r : {&a, &b}) {
    for (int j = 3; j <= l.nx - 2; ++j) {
      const auto y = [&](int c) { return r->y[static_cast<std::size_t>(c - 1)]; };
      EXPECT_LT(std::fabs(y(j - 1) - 2.0 * y(j) + y(j + 1)), l.kink) << "cell " << j;
    }
  }
  for (const test::Result* r : {&a, &b}) {
    const Model& m = *r->model;
    const double crossed = std::fabs(m.oth.VNTOTCUM(1)) + std::fabs(m.oth.VNTOTCUM(l.nx + 1));
    EXPECT_NEAR(imbalance(m), 0.0, 1.0 + 1e-4 * (crossed + std::fabs(m.oth.VOLTOT)));
  }
  // A pinned end cell stays where it started.
  const bool mirrored_ends[] = {false, true};
  for (const bool mirrored : mirrored_ends) {
    const test::Result& r = mirrored ? b : a;
    const End& left = mirrored ? l.right : l.left;
    const End& right = mirrored ? l.left : l.right;
    const int ends[] = {1, l.nx};
    for (const int j : ends) {
      const End& e = j == 1 ? left : right;
      if (e.type != 0) continue;
      EXPECT_EQ(r.y[static_cast<std::size_t>(j - 1)], r.model->oth.YINIT(j))
          << (mirrored ? "mirrored" : "drawn") << " end cell " << j;
    }
  }
}

// A gently curved beach 150 m out.
double curved(int j) { return 150.0 + 6.0 * std::sin(0.15 * j); }

// An oblique wave that turns from one side to the other and back.
Wave oblique(int k) { return {1.2 + 0.3 * std::sin(0.3 * k), 7.0, 12.0 * std::cos(0.11 * k)}; }

// The same, with a calm record (a wave heading out to sea, which the
// screening makes calm) every fifth record.
Wave oblique_with_calms(int k) {
  Wave w = oblique(k);
  if (k % 5 == 4) w.a = 93.0;
  return w;
}

Layout moving_left_end_through_calm_steps() {
  Layout l;
  l.name = "moving_left_end_through_calm_steps";
  l.shore = curved;
  l.stations = {{20, oblique_with_calms}};
  l.left.type = 3;
  l.left.movy = 0.5;
  return l;
}

Layout gated_right_end_with_a_seawall_on_its_last_cells() {
  Layout l;
  l.name = "gated_right_end_with_a_seawall_on_its_last_cells";
  l.shore = curved;
  l.stations = {{20, [](int k) { return Wave{1.2, 7.0, 5.0 + 6.0 * std::sin(0.4 * k)}; }}};
  l.right.type = 1;
  l.right.groin_y = 190.0;
  l.right.groin_p = 0.2;
  l.right.groiny = 50.0;
  l.seawalls = {{37, 40, curved(37), curved(40)}};
  l.kink = 5.0;
  return l;
}

Layout moving_right_end_with_a_seawall_on_its_last_cells() {
  Layout l;
  l.name = "moving_right_end_with_a_seawall_on_its_last_cells";
  l.shore = curved;
  l.stations = {{20, oblique_with_calms}};
  l.right.type = 3;
  l.right.movy = -0.4;
  l.seawalls = {{38, 40, curved(38) - 0.5, curved(40) - 0.5}};
  l.kink = 5.0;
  return l;
}

Layout seawall_at_the_shoreline_beside_a_pinned_end() {
  Layout l;
  l.name = "seawall_at_the_shoreline_beside_a_pinned_end";
  l.shore = curved;
  l.stations = {{20, oblique}};
  l.seawalls = {{2, 5, curved(2), curved(5)}};
  l.kink = 5.0;
  return l;
}

// K1 in two segments under a uniform wave: every wall has the same waves,
// so the time step must suit the stronger segment, on either side of the
// coast. A bump of the beach in the stronger segment spreads; a step too
// long for that segment would leave a growing sawtooth there.
Layout k1_segments() {
  Layout l;
  l.name = "k1_segments";
  l.days = 3;
  l.dt = 1.0;
  l.shore = [](int j) { return 150.0 + 10.0 * std::exp(-0.1 * (j - 30) * (j - 30)); };
  l.stations = {{20, [](int) { return Wave{1.5, 8.0, 0.0}; }}};
  l.k1 = {0.4, 0.8};
  l.k1_ends = {20};
  return l;
}

// Two wave stations of different heights, periods and angles, with the
// height-gradient term acting: each wall takes the wave of the stations
// that serve it, at its own place between them.
Layout two_stations() {
  Layout l;
  l.name = "two_stations";
  l.shore = curved;
  l.stations = {{8, [](int k) { return Wave{1.4, 8.0, oblique(k).a}; }},
                {30, [](int k) { return Wave{0.9, 5.5, 8.0 + 0.5 * oblique(k).a}; }}};
  l.k2 = 0.3;
  return l;
}

// One station's wave heads out to sea (beyond 90 degrees once THETADEL is
// added) while the other's reaches the coast: only the walls that the first
// serves are calm.
Layout station_heading_out_to_sea() {
  Layout l;
  l.name = "station_heading_out_to_sea";
  l.shore = curved;
  l.stations = {{6, [](int k) { return Wave{1.0, 7.0, 86.0 + 2.0 * std::sin(0.5 * k)}; }},
                {34, [](int k) { return Wave{1.3, 7.0, 6.0 + oblique(k).a}; }}};
  l.thetadel = 6.0;
  l.kink = 5.0;  // where the calm walls meet the others
  return l;
}

INSTANTIATE_TEST_SUITE_P(Layouts, MirrorRuns,
                         ::testing::Values(moving_left_end_through_calm_steps(),
                                           gated_right_end_with_a_seawall_on_its_last_cells(),
                                           moving_right_end_with_a_seawall_on_its_last_cells(),
                                           seawall_at_the_shoreline_beside_a_pinned_end(),
                                           k1_segments(), two_stations(),
                                           station_heading_out_to_sea()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shoalix
