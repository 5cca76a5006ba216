#include "waves/wavsta.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/output_fixture.hpp"
#include "output/wave_reports.hpp"

namespace shoalix {
namespace {

using test::OutputModel;

// Daily steps of a run: `steps` configured steps simulated so far, the
// current step `fraction` of a configured step long.
void clock(OutputModel& t, double steps, double fraction = 1.0) {
  A2Other& o = t.m.oth;
  o.DTCFGTICKS = kTicksPerDay;
  o.DTTICKS = static_cast<Ticks>(fraction * kTicksPerDay);
  o.ELAPSED = static_cast<Ticks>(steps * kTicksPerDay);
}

// Three walls: wall 1 breaks at 15 degrees to the shoreline, wall 2 exactly
// parallel to it (ZBR = ZSC), wall 3 is calm. A day of waves in one step, a
// day in two half steps, a calm day and a last day of waves: the time means
// are three quarters of the values of the waves.
TEST(Wavsta, TimeMeansOverTheRunAndParallelWallCarriesNoTransport) {
  OutputModel t(2);
  A2Other& o = t.m.oth;
  const float PI = t.m.cfg.PI;
  o.HBR(1) = 1.0f;
  o.CGBR(1) = 2.0f;
  t.m.cfg.KAP1N(1) = 0.5f;
  o.ZBR(1) = PI / 12.0f;  // sin(2a) = 0.5: 1 * 2 * 0.5 * 0.5 = 0.5 per step
  o.HBR(2) = 2.0f;
  o.CGBR(2) = 3.0f;
  t.m.cfg.KAP1N(2) = 0.7f;
  o.ZBR(2) = 0.3f;
  o.ZSC(2) = 0.3f;

  clock(t, 1.0);
  WAVSTA(t.m);
  clock(t, 1.5, 0.5);
  WAVSTA(t.m);
  clock(t, 2.0, 0.5);
  WAVSTA(t.m);
  EXPECT_FLOAT_EQ(o.QPOTSUM(1), 1.0f);
  EXPECT_EQ(o.QPOTSUM(2), 0.0f);
  clock(t, 4.0);
  WAVSTA(t.m);
  finish_wave_statistics(t.m);
  write_wave_statistics(t.m);

  const std::vector<std::string> expected = {
      "",
      "",
      " ********************",
      " OUTPUT OF UNDIFFRACTED BREAKING WAVE STATISITCS",
      " N.B. THESE VALUES ARE NOT SMOOTHED!",
      " AVERAGE UNDIFFRACTED BREAKING WAVE HEIGHTS (M).",
      "   0.75   1.50   0.00",
      "",
      " AVERAGE UNDIFFRACTED BREAKING WAVE ANGLE TO SHORELINE (DEG)",
      "  11.25   0.00   0.00",
      "",
      " AVERAGE LONGSHORE TRANSPORT RATE BASED ON UNDIFFRACTED WAVES *100 (M3/SEC)",
      "  37.50   0.00   0.00",
      "",
  };
  EXPECT_EQ(t.print_lines(), expected);
}

TEST(Wavsta, CustomaryUnitsAndAllCalmRun) {
  OutputModel t(1, /*metric=*/false);
  A2Other& o = t.m.oth;
  o.HBR(1) = 0.3048f;  // one foot
  o.CGBR(1) = 1.0f;
  t.m.cfg.KAP1N(1) = 1.0f;
  o.ZBR(1) = t.m.cfg.PI / 4.0f;  // 0.3048² m³/s = 0.092903 / 0.764555 cubic yards
  clock(t, 1.0);
  WAVSTA(t.m);
  finish_wave_statistics(t.m);
  write_wave_statistics(t.m);
  const auto lines = t.print_lines();
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[5], " AVERAGE UNDIFFRACTED BREAKING WAVE HEIGHTS (FT).");
  EXPECT_EQ(lines[6], "   1.00   0.00");
  EXPECT_EQ(lines[9], "  45.00   0.00");
  EXPECT_EQ(lines[11],
            " AVERAGE LONGSHORE TRANSPORT RATE BASED ON UNDIFFRACTED WAVES *100 (YARDS3/SEC)");
  EXPECT_EQ(lines[12], "  12.15   0.00");

  // A run in which every step was calm never accumulates.
  OutputModel calm(1);
  clock(calm, 5.0);
  finish_wave_statistics(calm.m);
  write_wave_statistics(calm.m);
  const auto z = calm.print_lines();
  ASSERT_EQ(z.size(), 14u);
  EXPECT_EQ(z[6], "   0.00   0.00");
  EXPECT_EQ(z[9], "   0.00   0.00");
  EXPECT_EQ(z[12], "   0.00   0.00");
}

}  // namespace
}  // namespace shoalix
