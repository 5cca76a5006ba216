// Input checking and derived set-up.
#pragma once

#include <optional>
#include <string>

#include "core/messages.hpp"

namespace shoalix {

struct Model;

// Reads the configuration (GETCFG), converts lengths and volumes to metres,
// derives the run length, the structure lists and the boundary settings, and
// rejects invalid set-ups. Returns 1 when the set-up is complete, 0 when the
// configuration reader ended the run quietly (its message written).
int INPUT(Model& m, const std::string& path);

// The rule of the cross-shore coefficients of one cell: a slope a below 0
// and rates C+ (cacc) and C- (cero) of 0 or less; other signs drive the
// beach away from its equilibrium without bound. Returns the message of
// the first rule broken (its one value is the cell), or none.
std::optional<Msg> cross_shore_coefficient_fault(float a, float cacc, float cero);

}  // namespace shoalix
