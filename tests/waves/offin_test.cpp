#include "waves/offin.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shoalix {
namespace {

// Shoreline of n cells in an array that may be longer than the grid; entries
// past the grid hold a huge value that must never reach the contour.
Array1<double> shoreline(const std::vector<double>& y, int capacity = 0) {
  const int n = static_cast<int>(y.size());
  Array1<double> a(capacity > n ? capacity : n, 1.0e6);
  for (int i = 1; i <= n; ++i) a(i) = y[static_cast<std::size_t>(i - 1)];
  return a;
}

std::vector<float> contour(const Array1<float>& yoff, int n) {
  std::vector<float> v;
  for (int i = 1; i <= n; ++i) v.push_back(yoff(i));
  return v;
}

TEST(Offin, SmallWindowCopiesShorelinePlusOffset) {
  const std::vector<double> y = {5.0, -3.0, 7.25, 1.0, 0.0, 12.0};
  for (int ismooth : {-1, 0, 1, 2}) {
    SCOPED_TRACE(ismooth);
    const Array1<double> yin = shoreline(y);
    Array1<float> yoff(6);
    int stored = ismooth;
    EXPECT_FALSE(OFFIN(yin, yoff, 6, stored));
    EXPECT_EQ(stored, ismooth);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(yoff(i), static_cast<float>(y[i - 1] + 300.0)) << i;
  }
}

TEST(Offin, EvenWindowBecomesOddAndSmoothsTwice) {
  // A single bump of 9 m at cell 5, window 4 -> 3. First pass: 3 m over
  // cells 4..6; second pass: 1, 2, 3, 2, 1 over cells 3..7. The end cells
  // keep the shoreline values (straight end segments start there).
  std::vector<double> y(10, 0.0);
  y[4] = 9.0;
  const Array1<double> yin = shoreline(y);
  Array1<float> yoff(10);
  int ismooth = 4;
  OFFIN(yin, yoff, 10, ismooth);
  EXPECT_EQ(ismooth, 3);
  const std::vector<float> expected = {300, 300, 301, 302, 303, 302, 301, 300, 300, 300};
  const std::vector<float> got = contour(yoff, 10);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(got[i], expected[i], 1e-4) << "cell " << i + 1;

  // The stored odd window is used unchanged on the next step.
  OFFIN(yin, yoff, 10, ismooth);
  EXPECT_EQ(ismooth, 3);
  EXPECT_NEAR(yoff(5), 303.0f, 1e-4);
}

TEST(Offin, StraightShorelineIsPreserved) {
  // Running means and the straight end segments both reproduce a straight
  // line exactly (up to rounding) for every window.
  std::vector<double> y;
  for (int i = 1; i <= 20; ++i) y.push_back(-4.0 + 1.5 * i);
  for (int ismooth : {3, 5, 6, 9, 17}) {
    SCOPED_TRACE(ismooth);
    const Array1<double> yin = shoreline(y);
    Array1<float> yoff(20);
    int stored = ismooth;
    OFFIN(yin, yoff, 20, stored);
    for (int i = 1; i <= 20; ++i) EXPECT_NEAR(yoff(i), y[i - 1] + 300.0, 1e-3) << "cell " << i;
  }
}

TEST(Offin, MirroredShorelineGivesMirroredContour) {
  const std::vector<double> y = {3, 8, -2, 5, 5, 14, 0, -6, 2, 9, 1, 4, 7, -1, 3};
  const int n = static_cast<int>(y.size());
  std::vector<double> rev(y.rbegin(), y.rend());
  for (int ismooth : {3, 5, 7}) {
    SCOPED_TRACE(ismooth);
    Array1<float> a(n), b(n);
    int sa = ismooth, sb = ismooth;
    OFFIN(shoreline(y), a, n, sa);
    OFFIN(shoreline(rev), b, n, sb);
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(a(i), b(n + 1 - i), 1e-4) << "cell " << i;
  }
}

TEST(Offin, WindowCoveringTheGridGivesFlatContour) {
  // N = 10: windows 9 and 10 (made 9) both average the first 9 cells only.
  const std::vector<double> y = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1000};
  for (int ismooth : {9, 10}) {
    SCOPED_TRACE(ismooth);
    Array1<float> yoff(10);
    int stored = ismooth;
    EXPECT_FALSE(OFFIN(shoreline(y), yoff, 10, stored));
    EXPECT_EQ(stored, 9);
    for (int i = 1; i <= 10; ++i) EXPECT_FLOAT_EQ(yoff(i), 305.0f) << "cell " << i;
  }
}

TEST(Offin, WindowLongerThanGridIsLimitedOnce) {
  struct Case {
    int n, ismooth, stored;
    float flat;  // mean of the cells the window covers, plus 300
  };
  // Cells beyond N hold 1e6 in the input array and must not be averaged.
  const Case cases[] = {{10, 11, 9, 305.0f}, {10, 25, 9, 305.0f}, {7, 50, 7, 304.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "N=" << c.n << " ISMOOTH=" << c.ismooth);
    std::vector<double> y;
    for (int i = 1; i <= c.n; ++i) y.push_back(i);
    const Array1<double> yin = shoreline(y, c.n + 30);
    Array1<float> yoff(c.n + 30, -1.0f);
    int stored = c.ismooth;
    EXPECT_TRUE(OFFIN(yin, yoff, c.n, stored));
    EXPECT_EQ(stored, c.stored);
    for (int i = 1; i <= c.n; ++i) EXPECT_FLOAT_EQ(yoff(i), c.flat) << "cell " << i;
    EXPECT_EQ(yoff(c.n + 1), -1.0f);  // nothing written past the grid

    // The limited window is kept, so the message comes only once.
    EXPECT_FALSE(OFFIN(yin, yoff, c.n, stored));
  }
}

}  // namespace
}  // namespace shoalix
