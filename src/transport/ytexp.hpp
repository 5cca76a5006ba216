// Shoreline solution behind detached breakwaters.
#pragma once

namespace shoalix {

struct Model;

// Re-solves the shoreline of one group of adjoining breakwater cells
// (first_cell..last_cell) after the whole grid has been moved by YSEXP: the
// shoreline may not pass the breakwater line DBY, the transport diverted at
// the group's ends (QDB) builds a salient in the lee, and the rest passes on.
// Reads and changes m.oth.Y and m.oth.Q; reads YOLD, DD, QQ, QDB, DBY, LDG, DX.
void YTEXP(Model& m, int first_cell, int last_cell);

}  // namespace shoalix
