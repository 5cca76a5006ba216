// Input checking and derived set-up.
#pragma once

#include <string>

namespace shoalix {

struct Model;

// Reads the configuration (GETCFG), converts lengths and volumes to metres,
// derives the run length, the structure lists and the boundary settings, and
// rejects invalid set-ups. Returns 1 when the set-up is complete, 0 when the
// configuration reader ended the run quietly (its message written).
int INPUT(Model& m, const std::string& path);

}  // namespace shoalix
