#include "core/fixed_format.hpp"

#include <gtest/gtest.h>

namespace shoalix {
namespace {

TEST(FixedFormat, FieldsRoundJustifyAndOverflow) {
  struct Case {
    double value;
    int w, d;
    const char* text;
  };
  const Case cases[] = {
      {3.14159, 7, 2, "   3.14"},   {-2.5, 7, 0, "    -3."},     {0.25, 7, 1, "    0.3"},
      {0.125, 6, 2, "  0.13"},      {-0.125, 6, 2, " -0.13"},      {9.995, 7, 2, "   9.99"},
      {99.95, 5, 1, "100.0"},       {999.95, 5, 1, "*****"},       {-0.001, 6, 2, "  0.00"},
      {1333162.5, 16, 0, "        1333163."}, {123.0, 3, 0, "***"}, {-9.5, 5, 0, " -10."},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_f(c.value, c.w, c.d), c.text) << c.value;
  EXPECT_EQ(fmt_i(42, 5), "   42");
  EXPECT_EQ(fmt_i(123456, 5), "*****");
}

TEST(FixedFormat, TotalVolumeField) {
  std::string s;
  put_e_total(s, 12345.678);
  EXPECT_EQ(s, "   +1.2346E+04");
  s.clear();
  put_e_total(s, -0.00012);
  EXPECT_EQ(s, "   -1.2000E-04");
}

TEST(FixedFormat, FreeRecordsSeparateTextsAndNumbers) {
  const FreeRecord r = FreeRecord() << "date is" << 20000101 << "wave" << 1.5f << " hours";
  EXPECT_EQ(r.str(), " date is 20000101 wave 1.5 hours");
  EXPECT_EQ((FreeRecord() << "DT =" << 3.0f).str(), " DT = 3.0");
}

}  // namespace
}  // namespace shoalix
