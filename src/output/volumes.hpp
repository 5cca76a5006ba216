// Volume change of every cell since the start of the run.
#pragma once

#include "model/model.hpp"

namespace shoalix {

// VOLCCELL, VOLCLINEAR and their sum VOLTOT from the present shoreline:
// for each cell c = Y(i) - YINIT(i), taken as 0 when |c| < 0.0001;
// VOLCCELL(i) = DX(i) * c * (DCLOS(i) + ABH(i)), VOLCLINEAR(i) =
// VOLCCELL(i) / DX(i). Used by the time loop every step and again at the end
// of the run.
void compute_volume_change(Model& m);

}  // namespace shoalix
