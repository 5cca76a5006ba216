// Dimension limits of the model (every count read from input is checked
// against these before it is used as an index).
#pragma once

namespace shoalix::dim {

constexpr int MAXCELLS = 4000;             // shoreline cells
constexpr int MAXWALLS = MAXCELLS + 1;     // cell walls
constexpr int MAXGROINS = 500;             // groins of all kinds (and groin sides)
constexpr int MAXNDG = 250;                // non-diffracting groins; diffracting groins
constexpr int MAXDB = 125;                 // detached breakwaters accepted by the input check
constexpr int MAXBWLIST = 250;             // per-breakwater lists
constexpr int MAXTIPLIST = 2 * MAXDB + 2;  // breakwater tips with both boundary markers
constexpr int MAXTIPS = 1000;              // structure tips (diffraction sources)
constexpr int MAXFILLS = 250;              // beach fills
constexpr int MAXBYPASS = 250;             // bypass operations
constexpr int MAXINLETS = 250;             // inlets
constexpr int MAXDREDGE = 25000;           // dredging events (run-wide count)
constexpr int MAXWAVEREC = 1000000;        // wave records
constexpr int MAXSERIESREC = 100000;       // water level and tidal current records
constexpr int MAXPRINTS = 500;             // intermediate print times
constexpr int MAXBUDGET = 500;             // budget cells and flux arrows
constexpr int MONTHS = 12;
// Largest step count of a run, save interval or wave interval (the largest
// float below 2^31: step numbers are integers).
constexpr float MAXSTEPS = 2147483520.0f;

}  // namespace shoalix::dim
