#include "transport/ytexp.hpp"

#include "model/model.hpp"

namespace shoalix {

// Entry of the breakwater shoreline solution; built later. Until then the
// cells behind breakwaters keep the positions of the seawall sweep.
void YTEXP(Model& /*m*/, int /*first_cell*/, int /*last_cell*/) {}

}  // namespace shoalix
