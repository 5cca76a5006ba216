// The breaking-wave field behind diffracting structures, from one time step
// of a coast set up by the program's own start-up.
#include "waves/diffraction.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "case_builder.hpp"
#include "driver/time_loop.hpp"
#include "waves/breaking_field.hpp"

namespace shoalix {
namespace {

using test::Coast;
using test::SetUpModel;

// A straight coast of 100 cells of 20 m under a constant 1 m, 8 s wave at
// `angle` degrees, with a straight offshore contour (the waves reach every
// wall alike), and the structures of `extra`.
Coast straight_coast(double angle, const std::string& extra) {
  Coast c;
  c.nx = 100;
  c.dx = 20.0f;
  c.wave_height = 1.0;
  c.wave_period = 8.0;
  c.wave_angle = angle;
  c.dt = 1.0f;
  c.simdate = "20010102";
  c.straight_offshore_contour = true;
  c.extra = extra;
  return c;
}

// One step of the coast; the model then holds the breaking waves of it.
struct OneStep {
  SetUpModel t;
  explicit OneStep(const Coast& c) : t(c) {
    EXPECT_FALSE(t.outcome.stopped) << t.outcome.error;
    time_step(t.m);
  }
  float H(int i) const { return t.m.oth.HBTOT(i); }
  float HBR(int i) const { return t.m.oth.HBR(i); }
};

// A detached breakwater 150 m off a straight shore, walls 40 to 62, under
// shore-normal waves: the field is symmetric about its centre (wall i
// against wall 102 - i), low in its lee, and recovers toward the
// undiffracted height away from it.
TEST(DiffractionField, SingleBreakwaterUnderShoreNormalWaves) {
  OneStep s(straight_coast(0.0, "DBI1: 40\nDBY1: 250\nDBDEP1: 4\nDBI2: 62\nDBY2: 250\nDBDEP2: 4\n"
                                "TRANDB: 0\n"));
  float asym = 0.0f;
  for (int i = 1; i <= 101; ++i) asym = std::max(asym, std::fabs(s.H(i) - s.H(102 - i)));
  EXPECT_LE(asym, 1e-4f);
  RecordProperty("largest asymmetry", std::to_string(asym));

  const float open = s.HBR(5);
  ASSERT_GT(open, 0.5f);
  EXPECT_LT(s.H(51), 0.5f * open);                // deep in the lee
  EXPECT_LT(s.H(51), s.H(40));                    // the lee against its tip
  EXPECT_LT(s.H(40), s.H(25));                    // and beyond it, recovering
  for (int i : {3, 5, 10, 92, 97, 99}) EXPECT_NEAR(s.H(i), s.HBR(i), 0.05f * open) << i;
  // No transport driven by a height gradient is switched off on a coast
  // without tombolos.
  for (int i = 2; i <= 100; ++i) EXPECT_EQ(s.t.m.oth.ITRAP(i), 0) << i;
}

// A diffracting groin 150 m long under oblique waves (30 degrees offshore)
// shelters its down-drift side only, where the waves also turn toward the
// shore normal; mirrored waves shelter the other side.
TEST(DiffractionField, GroinSheltersItsDownDriftSideOnly) {
  for (double angle : {30.0, -30.0}) {
    OneStep s(straight_coast(angle, "IXDG: 51\nYDG: 250\nDDG: 4\nPDG: 0\n"));
    // Down-drift is where the open coast carries its sand.
    const bool right = s.t.m.oth.Q(10) > 0.0f;
    ASSERT_NE(s.t.m.oth.Q(10), 0.0f);
    float up_min = 1e9f, down_min = 1e9f;
    for (int k = 1; k <= 10; ++k) {
      const int up = right ? 51 - k : 51 + k, down = right ? 51 + k : 51 - k;
      up_min = std::min(up_min, s.H(up) / s.HBR(up));
      down_min = std::min(down_min, s.H(down) / s.HBR(down));
    }
    EXPECT_GT(up_min, 0.99f) << "angle " << angle;
    EXPECT_LT(down_min, 0.6f) << "angle " << angle;
    const int next = right ? 52 : 50;
    EXPECT_LT(std::fabs(s.t.m.oth.ZBTOT(next)), 0.7f * std::fabs(s.t.m.oth.ZBR(next)));
  }
}

// HZSUM adds windows by energy: two open windows of equal heights H at a
// wall give sqrt(2) H with their common angle; a single window folds the
// angle into +-45 degrees (60 comes out as 30).
TEST(DiffractionField, WindowsCombineByEnergy) {
  Coast c = straight_coast(0.0, "");
  c.nx = 10;
  SetUpModel t(c);
  A2Other& o = t.m.oth;
  const float deg = t.m.cfg.PI / 180.0f;
  for (int i = 1; i <= 11; ++i) {
    o.HB(i) = 0.8f;
    o.ZB(i) = 10.0f * deg;
  }
  HZSUM(t.m, 1, 2, 1, 11);
  HZSUM(t.m, 2, 2, 4, 11);
  EXPECT_NEAR(o.HBTOT(2), 0.8f, 1e-6f);
  EXPECT_NEAR(o.HBTOT(6), 0.8f * std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(o.ZBTOT(6), 10.0f * deg, 1e-5f);
  o.ZB(3) = 60.0f * deg;
  HZSUM(t.m, 1, 1, 1, 11);
  EXPECT_NEAR(o.ZBTOT(3), 30.0f * deg, 1e-5f);
}

}  // namespace
}  // namespace shoalix
