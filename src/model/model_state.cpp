#include "model/model_state.hpp"

namespace shoalix {

A2Cfg::A2Cfg() {
  const float dcoef[9] = {0.66667f, 0.35555f, 0.16084f, 0.0632f, 0.02174f,
                          0.00654f, 0.00171f, 0.00039f, 0.00011f};
  for (int i = 1; i <= 9; ++i) DCOEF(i) = dcoef[i - 1];
  const float dpm[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int i = 1; i <= 12; ++i) DPM(i) = dpm[i - 1];
}

A2Other::A2Other() { DBY.fill(99999.0); }

}  // namespace shoalix
