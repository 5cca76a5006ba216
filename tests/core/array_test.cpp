#include "core/array.hpp"

#include <gtest/gtest.h>

namespace shoalix {

TEST(Array, OneBasedIndexing) {
  Array1<int> a(3);
  a(1) = 10;
  a(3) = 30;
  EXPECT_EQ(a.data()[0], 10);
  EXPECT_EQ(a.data()[2], 30);
  Array2<float> t(2, 3);
  t(2, 3) = 1.5f;
  EXPECT_FLOAT_EQ(t(2, 3), 1.5f);
  EXPECT_EQ(t.rows(), 2);
}

#ifndef NDEBUG
TEST(ArrayDeathTest, OutOfRangeIndexAborts) {
  Array1<int> a(3);
  EXPECT_DEATH(a(0) = 1, "out of range");
  EXPECT_DEATH(a(4) = 1, "out of range");
}
#endif

}  // namespace shoalix
