/*
 * Constructors that fill the month lengths and the no-breakwater line.
 */
#include "model/model_state.hpp"

namespace shoalix {

A2Cfg::A2Cfg() {
  // February is 28 days, with no leap day.
  const float dpm[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int i = 1; i <= 12; ++i) DPM(i) = dpm[i - 1];
}

A2Other::A2Other() { DBY.fill(99999.0); }

}  // namespace shoalix
