#include "inlets/inlet.hpp"

#include "model/model.hpp"

namespace shoalix {

// Entry of the inlet reservoir model; the model itself is built later.
// Until then an inlet stores what it receives and releases nothing.
float INLET(Model& /*m*/, int /*d*/, float /*q*/, int /*k*/, float /*DTS*/) { return 0.0f; }

// Entry of the dredging of inlet shoals; built with the reservoir model.
void apply_dredging(Model& /*m*/, int /*k*/) {}

}  // namespace shoalix
