// Detached breakwater lines and the burial states of the structures.
//
// A breakwater whose line the shoreline has reached (a tombolo) or passed (a
// buried breakwater) no longer acts as an offshore structure, and a
// diffracting groin whose tip lies landward of the shoreline no longer
// diffracts. The set-up turns the breakwater tips into per-cell lines and
// classifies the walls where structures start and end; the state evaluation
// relates every structure to the shoreline, at set-up and again in every
// step with waves. A structure position within 0.001 m of the shoreline
// counts as at the shoreline.
#pragma once

namespace shoalix {

struct Model;
struct A2Spd;

// Set-up, with breakwaters: the breakwater line DBY of every breakwater cell,
// linear from the first tip to the second with cell centres at half-widths
// (a breakwater without an end tip runs level to wall NX+1), LDB SEAWARD on
// its cells, and IXDBTP: first cell, last cell and the diffracting groin met
// at a tip (the first tip, the end tip, or both).
void setup_breakwater_lines(Model& m);

// Set-up: the tip class LXTP of every wall where a diffracting groin stands
// or a breakwater starts or ends.
void setup_tip_classes(Model& m);

// The states of the structures from the current shoreline, at set-up and in
// every step with waves: the diffracting groin codes (LDG DIFFRACTING,
// INACTIVE at the shoreline, UNDER_BREAKWATER landward); for every group of
// breakwaters that share walls, the breakwater line, LDB and the seawall
// line of each cell (a buried cell holds the shoreline as a seawall along its
// breakwater line), one buried cell burying the whole group (IBURYDB); the
// burial of every diffraction source (IBURYTP). A buried breakwater becomes
// active again as soon as its line lies 0.001 m seaward of the shoreline.
void evaluate_structure_states(Model& m);

// Set-up, after the breakwater lines (IXDBTP): IGRTYP of every groin, how it
// meets a detached breakwater; all NONE without breakwaters.
void setup_groin_connections(Model& m);

// The set-up of the breakwaters and of the structure states, in order:
// breakwater lines, the groin connections IGRTYP, tip classes, the lines and
// seawall line as set up (DBYIN, YSIN), the first state evaluation, and the
// centre wall IXDBCC of every breakwater.
void setup_structure_states(Model& m);

// The walls of the two tips of breakwater b (1..NDB), first and end.
struct TipWalls {
  int first, end;
};
TipWalls breakwater_tip_walls(const A2Spd& s, int b);

}  // namespace shoalix
