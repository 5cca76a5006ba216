#include "inlets/inlet.hpp"

#include "model/model.hpp"

namespace shoalix {

// Entry of the inlet reservoir model, which is not built yet: a run with
// inlets stops at set-up ("Not available in this version"). The transport
// step already hands over what reaches an inlet; until the model is built
// the entry takes it and releases nothing.
float INLET(Model& /*m*/, int /*d*/, float /*q*/, int /*k*/, float /*DTS*/) { return 0.0f; }

// Entry of the dredging of inlet shoals; built with the reservoir model.
void apply_dredging(Model& /*m*/, int /*k*/) {}

}  // namespace shoalix
