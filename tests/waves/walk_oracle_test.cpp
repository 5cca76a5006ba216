// The window walk against the walk it replaces (tests/waves/walk_oracle.cpp)
// on the layouts the old one handled right: single structures and the
// bundled examples. Both walks run on the same state, step after step of a
// run: the breaking field they give must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "case_builder.hpp"
#include "driver/run.hpp"
#include "driver/time_loop.hpp"
#include "structures/breakwater_states.hpp"
#include "waves/diffraction.hpp"
#include "waves/transform.hpp"
#include "waves/walk_oracle.hpp"

namespace shoalix {
namespace {

namespace fs = std::filesystem;

struct Difference {
  double height = 0.0, angle = 0.0;
  int wall = 0, step = 0;
};

// Runs `steps` steps of the set-up model; after each, the walk inputs of
// the shoreline reached are formed and both walks run on them (the
// coefficients kept from earlier steps, KDMAT, the same for both).
Difference compare_walks(Model& m, int steps) {
  Difference worst;
  const int nw = m.cfg.NX + 1;
  for (int step = 1; step <= steps; ++step) {
    if (time_step(m)) break;
    set_step_wave(m);
    evaluate_structure_states(m);
    shoreline_orientation(m);
    undiffracted_breaking(m);
    const Array2<float> kdmat = m.dif.KDMAT;
    EXPECT_TRUE(oracle::diffract_windows(m));
    const Array1<float> h = m.oth.HBTOT, z = m.oth.ZBTOT;
    m.dif.KDMAT = kdmat;
    EXPECT_TRUE(diffract_windows(m));
    for (int i = 1; i <= nw; ++i) {
      const double dh = std::fabs(double(h(i)) - m.oth.HBTOT(i));
      const double dz = std::fabs(double(z(i)) - m.oth.ZBTOT(i));
      if (dh > worst.height || dz > worst.angle) {
        worst.height = std::max(worst.height, dh);
        worst.angle = std::max(worst.angle, dz);
        worst.wall = i;
        worst.step = step;
      }
    }
  }
  return worst;
}

// Single structures on a gently curved coast of 100 cells of 20 m, under
// oblique and normal waves, for two weeks of 6-hour steps.
struct SingleCase {
  const char* name;
  std::string structures;
  double angle;
};

class WalkAgainstOracle : public ::testing::TestWithParam<SingleCase> {};

TEST_P(WalkAgainstOracle, SameBreakingField) {
  const SingleCase& k = GetParam();
  test::Coast c;
  c.nx = 100;
  c.dx = 20.0f;
  c.dt = 6.0f;
  c.simdate = "20010115";
  c.wave_height = 1.2;
  c.wave_angle = k.angle;
  c.shoreline = [](int i) { return 100.0 + 8.0 * std::sin(0.07 * i); };
  c.extra = k.structures + "K2: 0.2\n";
  test::SetUpModel t(c);
  ASSERT_FALSE(t.outcome.stopped) << t.outcome.error;
  const Difference d = compare_walks(t.m, 56);
  EXPECT_LE(d.height, 1e-6) << "wall " << d.wall << " step " << d.step;
  EXPECT_LE(d.angle, 1e-6) << "wall " << d.wall << " step " << d.step;
}

const char* const kGroin = "IXDG: 51\nYDG: 220\nDDG: 3\nPDG: 0.2\n";
const char* const kBreakwater =
    "DBI1: 40\nDBY1: 250\nDBDEP1: 4\nDBI2: 60\nDBY2: 240\nDBDEP2: 3.5\nTRANDB: 0.3\n";
const char* const kClosedBreakwater =
    "DBI1: 45\nDBY1: 190\nDBDEP1: 3\nDBI2: 56\nDBY2: 190\nDBDEP2: 3\nTRANDB: 0\n";

INSTANTIATE_TEST_SUITE_P(
    Layouts, WalkAgainstOracle,
    ::testing::Values(SingleCase{"groin_oblique", kGroin, 15.0},
                      SingleCase{"groin_oblique_other_way", kGroin, -25.0},
                      SingleCase{"groin_normal", kGroin, 0.0},
                      SingleCase{"breakwater_oblique", kBreakwater, 12.0},
                      SingleCase{"breakwater_normal", kBreakwater, 0.0},
                      SingleCase{"closed_breakwater_oblique", kClosedBreakwater, -20.0}),
    [](const ::testing::TestParamInfo<SingleCase>& info) { return std::string(info.param.name); });

// The bundled examples, a year of each.
TEST(WalkAgainstOracle, BundledExamples) {
  for (const char* name : {"groin_field", "curved_coast"}) {
    SCOPED_TRACE(name);
    test::TempDir d;
    const fs::path from = fs::path(SHOALIX_SOURCE_DIR) / "examples" / name;
    for (const auto& e : fs::directory_iterator(from))
      fs::copy_file(e.path(), fs::path(d.file(e.path().filename().string())));
    // The example names its files relative to the folder it runs in.
    const fs::path here = fs::current_path();
    fs::current_path(d.file(""));
    std::ostringstream console;
    Model m(console);
    const test::Outcome out = test::capture(
        m, console, [&](Model& mm) { set_up_run(mm, std::string(name) + ".cfg", "shoalix"); });
    fs::current_path(here);
    ASSERT_FALSE(out.stopped) << out.error;
    const Difference diff = compare_walks(m, 100000);
    EXPECT_LE(diff.height, 1e-6) << "wall " << diff.wall << " step " << diff.step;
    EXPECT_LE(diff.angle, 1e-6) << "wall " << diff.wall << " step " << diff.step;
  }
}

}  // namespace
}  // namespace shoalix
