// The model state of one run.
//
// The state is organised in the model's groups: configuration and run control
// (a2cfg), spatial domain and structures (a2spd), water level (a2dwl), tidal
// currents (a2tid), wave stations and reference wave (a2xrw), offshore wave
// records (a2osw), and the driver's own state (a2other). Members keep the
// model's names. Arrays are one-based: cells 1..NX, walls 1..NX+1, where wall
// i is the left edge of cell i; lists of structures 1..their count. Each
// member's comment gives its meaning, unit and index range; [n] is the
// capacity of a list that holds fewer entries.
//
// Units are those of the computation unless a comment says otherwise:
// metres, seconds, cubic metres, radians; "input length unit" is the unit of
// GENUNITS (metres or feet), converted with LENFAC where it is used. Shoreline-
// type positions (Y, YINIT, YS, DBY, YOFFIN, YOFF) are measured seaward from
// the regional contour YREG of their cell.
//
// Precision follows the model: shoreline-type arrays (Y, YINIT, YS, DBY,
// YOFFIN), the sources QQ, QBP, the budget volumes and DTMIN are double;
// every other real is float.
//
// Every member starts at the value written beside it, or zero where none is
// written: the configuration keys at their defaults (GAMMA 0.78, ISMOOTH 11,
// PRTOUT and PRWARN true, KTIDE 1, STABMIN and STABMAX 0.5, GENUNITS "(ft)",
// WAVUNITS "(m)"), the constants GRAV, PI and DPM, DBY at 99999 (no
// breakwater), NWAVES 1, NPRINT 1, FIRSTWARN 1 and the clock's markers -1.
// Small arrays are sized at their limits; the wave record dates are sized
// from the record count, once, at set-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/array.hpp"
#include "core/limits.hpp"
#include "core/sim_time.hpp"

namespace shoalix {

using dim::MAXCELLS;
using dim::MAXWALLS;

// ---------------------------------------------------------------------------
// Integer codes of the state, beside their meaning.

// IUNITS: the unit system of input and reports.
namespace iunits {
constexpr int METRIC = 1;     // metres, cubic metres
constexpr int CUSTOMARY = 2;  // feet, cubic yards
}  // namespace iunits

// IREG: how the regional contour is used.
namespace ireg {
constexpr int NONE = 0;            // no contour (YREG 0): the x axis is the reference
constexpr int REGIONAL = 1;        // REGFILE read: positions and wave angles refer to it
constexpr int AS_NONE = 2;         // no contour read, as NONE
constexpr int FIXED_OFFSHORE = 3;  // REGFILE holds a fixed offshore contour; YREG 0
}  // namespace ireg

// WAVREGANG: smoothing of the regional contour orientation YREGANG.
namespace wavregang {
constexpr int WINDOWS = 0;        // means over windows of IWAVREGSMOOTH cells
constexpr int WHOLE_GRID = 1;     // one mean over cells 1..NX
constexpr int BY_STATIONS = 2;    // windows ending midway between wave stations
}  // namespace wavregang

// LBCTYPE, RBCTYPE: the lateral boundary at cell 1 and at cell NX.
namespace bctype {
constexpr int PINNED = 0;         // pinned beach: the boundary cell does not move
constexpr int GROIN = 1;          // a groin on the boundary wall
constexpr int GROIN_NORMAL = 2;   // the same, shoreline orientation 0 at the boundary wall
constexpr int MOVING = 3;         // the boundary cell moves by LMOVY / RMOVY
}  // namespace bctype

// LMOVPER, RMOVPER: the period over which LMOVY / RMOVY is given.
namespace movper {
constexpr int WHOLE_RUN = 1;
constexpr int ONE_DAY = 2;
constexpr int ONE_STEP = 3;       // one configured time step
}  // namespace movper

// LDG: the groin code of a wall.
namespace ldg {
constexpr int OPEN = 0;                    // no groin
constexpr int DIFFRACTING = 1;             // a diffracting groin
constexpr int NEXT_TO_DIFFRACTING = 2;     // a wall beside a diffracting groin
constexpr int INACTIVE = 3;                // a diffracting groin shorter than 0.2 m beyond the shoreline, or tied to a breakwater
constexpr int UNDER_BREAKWATER = 4;        // a groin buried under a breakwater
constexpr int NON_DIFFRACTING = -1;        // a non-diffracting groin
constexpr int NON_DIFFRACTING_BURIED = -2; // a non-diffracting groin less than 1 m beyond the shoreline
}  // namespace ldg

// LDB: the breakwater state of a cell.
namespace ldb {
constexpr int NONE = 0;       // no breakwater
constexpr int SEAWARD = 1;    // breakwater seaward of the shoreline
constexpr int TOMBOLO = -1;   // the shoreline has reached the breakwater line
constexpr int BURIED = -2;    // breakwater buried; it acts as a seawall
}  // namespace ldb

// IGRTYP: how a groin meets a detached breakwater.
namespace igrtyp {
constexpr int NONE = 0;             // no breakwater at the groin
constexpr int FIRST_CELL_WALL = 1;  // on the first wall of a breakwater (its first cell's left edge)
constexpr int END_WALL = 2;         // on the wall after a breakwater's last cell
constexpr int END_AND_FIRST = 3;    // on one breakwater's end wall and the next one's first wall
}  // namespace igrtyp

// LXTP: the structure tip class of a wall.
namespace lxtp {
constexpr int NONE = 0;
constexpr int DIFFRACTING_GROIN = 1;           // a diffracting groin
constexpr int BREAKWATER_START = 2;            // a breakwater starts (its first tip)
constexpr int START_WITH_GROIN = 3;            // a breakwater starts at a diffracting groin
constexpr int START_ON_END = 4;                // a breakwater starts on the previous one's end wall
constexpr int START_ON_END_WITH_GROIN = 5;     // the same, at a diffracting groin
constexpr int BREAKWATER_END = -2;             // the wall after a breakwater's last cell
constexpr int END_WITH_GROIN = -3;             // the same, at a diffracting groin
}  // namespace lxtp

// IBURYDB: the burial of a detached breakwater by the shoreline.
namespace iburydb {
constexpr int NOT_BURIED = 0;
constexpr int FROM_FIRST_CELL = 1;  // buried from its first cell on
constexpr int IN_PART = -1;         // buried in a part that does not start at its first cell
}  // namespace iburydb

// Row 3 of IXDBTP: the diffracting groin a breakwater meets at a tip.
namespace dbgroin {
constexpr int NONE = 0;
constexpr int AT_FIRST_TIP = 1;
constexpr int AT_END_TIP = 2;
constexpr int AT_BOTH_TIPS = 3;
}  // namespace dbgroin

// KTMETDB: the wave transmission formula of a breakwater.
namespace ktmetdb {
constexpr int RUBBLE_MOUND = 0;  // (also every value other than 1 and 2)
constexpr int SUBMERGED = 1;
constexpr int CREST_WIDTH = 2;
}  // namespace ktmetdb

// IMOR: the inlet sand body a dredging event works on.
namespace imor {
constexpr int LEFT_ATTACHMENT_BAR = 1;
constexpr int LEFT_BYPASS_BAR = 2;
constexpr int EBB_SHOAL = 3;
constexpr int FLOOD_SHOAL = 4;
constexpr int RIGHT_BYPASS_BAR = 5;
constexpr int RIGHT_ATTACHMENT_BAR = 6;
}  // namespace imor

// ISTEEPW: the date line after a steep wave (a height cut to the deep-water
// steepness limit) at a wave read.
namespace isteepw {
constexpr int NONE = 0;       // no steep wave met yet in the run
constexpr int FIRST = 1;      // the first steep wave of the run: its date line is due
constexpr int AGAIN = 2;      // a later one: its date line is due when PRWARN is set
constexpr int WRITTEN = -1;   // the due date line has been written
}  // namespace isteepw

// a2cfg: configuration values and run control.
struct A2Cfg {
  // Files and identity (names as given, trimmed unless stated).
  std::string TITLE;      // title of the run, 64 characters padded with blanks
  std::string SHRINIFIL;  // initial shoreline file (INIFILE)
  std::string SHRREGFIL;  // regional contour file (REGFILE)
  std::string PRTFIL;     // print file (PRFILE)
  std::string DXFIL;      // cell width file (DXFILE)
  std::string WAVINFIL;   // wave file of the latest WAVEID line
  std::string DWLFIL;     // water level file (WLFILE)
  std::string TIDFIL;     // tidal current file of the latest TIDEFILE line
  std::string BYPFIL;     // non-uniform bypass event file (BYPFILE)
  std::string GENUNITS = "(ft)";  // length unit as given, "(ft)" or "(m)"; 6 characters after the reader
  std::string WAVUNITS = "(m)";   // wave height unit of the wave files, as GENUNITS
  // Prefix of the column and inlet volume files: the print file name up to
  // and including the first period of its file-name part (folder kept).
  std::string IRVFILPREFIX;
  std::string VOLUNIT;    // "M3" or "CY", the reported volume unit

  // Units.
  int IUNITS = 0;         // unit system, iunits:: (0 until the reader's check)
  float LENFAC = 0.0f;    // metres per input length unit: 1 or 0.3048
  float YDFAC = 0.0f;     // metres per edge of the reported volume unit: 1 or 0.9144
  float WAVFAC = 0.0f;    // metres per input wave height unit: 1 or 0.3048

  // Constants.
  float GRAV = 9.806f;          // gravity, m/s2
  float PI = 3.141593f;         // pi in single precision, for degrees and radians
  Array1<float> DPM{dim::MONTHS};  // days per month 1..12, February 28

  // Grid and time.
  int NX = 0;              // number of cells, 1..MAXCELLS
  int ISSTART = 0;         // index in the shoreline-type files of the value of cell 1 (always 1)
  float X0 = 0.0f;         // x of the left edge of cell 1, input length unit as given
  float Y0 = 0.0f;         // map northing of the point x = X0 of the x axis, input length unit
                           // (not used by the computation: it places the run on a map)
  float AZIMUTH = 0.0f;    // orientation of the x axis, degrees
  float AZIMREF = 0.0f;    // shore-normal reference angle AZIMUTH - 90, degrees
  std::string CRS;         // coordinate reference system of the map coordinates (X0, Y0), as
                           // given: an EPSG code or WKT; empty when none is given (not used
                           // by the computation: programs that place the run on a map read it)
  float DT = 0.0f;         // time step, hours (of the current step once the run is set up)
  float DTSAVE = 0.0f;     // interval of the snapshot records, hours
  int SIMDATS = 0;         // start date YYYYMMDD
  int SIMDATE = 0;         // end date YYYYMMDD, or a step count when equal to SIMDATS
  float STPDAY = 0.0f;     // steps per day at the current DT
  int NDAYS = 0;           // run length in days (0 when SIMDATE is a step count)
  int NTS = 0;             // steps of the run: those taken plus those left at the current DT
  int NSAVE = 0;           // steps per snapshot interval at the current DT (at least 1)
  float DTWAVE = 0.0f;     // interval of the wave records, hours (DT for a constant wave)
  int NWSTEP = 0;          // steps per wave record at the current DT (at least 1)
  int IWAVEVT = 0;         // number of the wave record read last, 1..NWAVREC (0 before the first)
  int NWAVREC = 0;         // dated records per wave file (the latest WAVEID line); 0 a constant wave
  int NWAVES = 1;          // wave passes per time step (always 1)
  int NUMWAVES = 0;        // number of wave stations used, 1..number of WAVEID lines
  int IT = 0;              // number of the current step (steps taken, from 1)
  int CURDAT = 0;          // date at the start of the current step, YYYYMMDD
  int NXTDAT = 0;          // date at the end of the current step, YYYYMMDD

  // Print control.
  bool PRTOUT = true;      // a print file is wanted
  bool PRWARN = true;      // repeated warnings are written every time, not only once
  int PRWARNI = 0;         // PRWARN as 1 or 0
  int NOUT = 0;            // number of intermediate print times (PRDATE lines; kept ones after set-up)
  Array1<int> TOUT{dim::MAXPRINTS};  // print times 1..NOUT: step numbers or dates YYYYMMDD [500]
  int ISMOOTH = 11;        // window of the offshore contour smoothing, cells (made odd, at most NX)
  int IREG = 0;            // use of the regional contour, ireg::

  // Waves and sediment.
  float GAMMA = 0.78f;     // breaker index, breaking height over breaking depth
  int WAVREGANG = 0;       // smoothing of the contour orientation, wavregang::
  int IWAVREGSMOOTH = 0;   // window of that smoothing, cells (0: the whole grid)
  float D50 = 0.0f;        // median grain size, mm

  // Lateral boundaries.
  int LBCTYPE = 0;         // left boundary (cell 1), bctype::
  float LMOVY = 0.0f;      // left boundary shoreline advance per LMOVPER, input length unit
  int LMOVPER = 0;         // period of LMOVY, movper::
  float LGROINY = 0.0f;    // left boundary groin tip to the shoreline outside the grid, m
                           // (input length unit before the check of boundary types 1 and 2)
  int RBCTYPE = 0;         // right boundary (cell NX), bctype::
  float RMOVY = 0.0f;      // right boundary shoreline advance per RMOVPER, input length unit
  int RMOVPER = 0;         // period of RMOVY, movper::
  float RGROINY = 0.0f;    // right boundary groin tip to the shoreline outside the grid, m, likewise
  float RLMOV = 0.0f;      // left boundary shoreline change of the current step, m
  float RRMOV = 0.0f;      // right boundary shoreline change of the current step, m

  // Alongshore-varying parameters as read: values of segments 1.. and the
  // last cell of each segment (0 after the last) [MAXWALLS each]. K1, K2 and
  // the factors as given, THETADEL in degrees, BERMHT and DCLOS in the input
  // length unit.
  Array1<float> K1VARIN{MAXWALLS}, K2VARIN{MAXWALLS}, HCNGFVARIN{MAXWALLS}, ZCNGFVARIN{MAXWALLS},
      ZCNGAVARIN{MAXWALLS}, ABHVARIN{MAXWALLS}, DCLOSVARIN{MAXWALLS};
  Array1<int> IK1NE{MAXWALLS}, IK2NE{MAXWALLS}, IHCNGFNE{MAXWALLS}, IZCNGFNE{MAXWALLS},
      IZCNGANE{MAXWALLS}, IABHNE{MAXWALLS}, IDCLOSNE{MAXWALLS};

  // Expanded per wall 1..NX+1 (ABH and DCLOS are used per cell 1..NX).
  Array1<float> K1N{MAXWALLS};    // transport coefficient K1 (wave-angle term)
  Array1<float> K2N{MAXWALLS};    // transport coefficient K2 (height-gradient term)
  Array1<float> ABH{MAXWALLS};    // berm height, m
  Array1<float> DCLOS{MAXWALLS};  // depth of closure, m; DCLOS + ABH is the active height

  // Grid.
  Array1<float> DX{MAXWALLS};      // cell width 1..NX, m; DX(NX+1) = DX(NX)
  Array1<float> XCOORD{MAXWALLS};  // x of the right edge of cells 1..NX+1: X0 + the widths in m
                                   // (only differences of XCOORD are used)
  Array1<float> YREG{MAXCELLS};    // regional contour 1..NX, m seaward of the x axis

  // Transport constants.
  float CKAP1 = 0.0f;    // (1 - porosity 0.4) (specific gravity - 1, 1.65) 1.416^2.5, of KAP1N
  float APROF = 0.0f;    // equilibrium profile shape parameter A, m^(1/3)
  float VOLSTEP = 0.0f;  // reported volume per m3/s over one step of the current DT
  Array1<float> KAP1N{MAXWALLS};  // K1N / (16 CKAP1), walls 1..NX+1
  Array1<float> KAP2N{MAXWALLS};  // K2N / (SLOPE 8 CKAP1) of the step, walls 1..NX+1

  // Tidal currents.
  float KTIDE = 1.0f;    // scale factor of the tidal currents
  int ITIDE = 0;         // 1 when a TIDEFILE line switched the tidal currents on

  // 1 when the cell widths were read from the cell width file (DX of -1);
  // the run summary then shows "VARIES" for the cell width.
  int IDXFILE = 0;

  A2Cfg();
};

// Adaptive time-step settings, returned by the configuration reader, and
// the state of the adaptive time step.
struct TimeStepControl {
  int DTADAPT = 0;          // 1: adaptive time step on
  double DTMIN = 0.0;       // smallest time step, hours
  float DTMAX = 0.0f;       // largest time step, hours
  float NSTABDTMIN = 0.0f;  // quiet days before the time step is doubled
  float STABMIN = 0.5f;     // stability parameter above which the step is halved
  float STABMAX = 0.5f;     // stability parameter above which the quiet count restarts
  int NQUIET = 0;           // consecutive quiet steps
  Ticks DTMINTICKS = 0;     // DTMIN in ticks
  Ticks DTMAXTICKS = 0;     // DTMAX in ticks
  float QUIETSTEPS = 0.0f;  // NSTABDTMIN in steps of the current DT
  Ticks TUNSTABLE = -1;     // start of the steps that stay unstable at DTMIN; -1 none
  int NREPEAT = 0;          // steps unstable at DTMIN so far
  long long NREPEATHIDDEN = 0;  // of those, the ones whose warnings were only counted
  int NDTDOWN = 0;          // reductions of the time step so far
  int NDTUP = 0;            // increases of the time step so far
  int OSCNOTE = 0;          // 1 once a fixed step has been said to make the results oscillate
};

// Sediment budget definitions, returned by the configuration reader.
struct BudgetDefs {
  int NTORVV = 0;  // number of budget cell groups
  Array1<int> ITORVV1{dim::MAXBUDGET}, ITORVV2{dim::MAXBUDGET};  // first and last cell of group 1..NTORVV
  int NTORVQ = 0;  // number of flux arrows
  Array1<int> ITORVQ1{dim::MAXBUDGET}, ITORVQ2{dim::MAXBUDGET};  // the two walls of arrow 1..NTORVQ
};

// One dredging event of an inlet, as read.
struct DredgeEvent {
  int inlet = 0;  // NINL at the time of reading
  int event = 0;  // run-wide event number NDRED
  int IMOR = 0;   // sand body dredged, imor::
  int IDREDS = 0; // start date YYYYMMDD
  int IDREDE = 0; // end date YYYYMMDD
  float DREDVDAY = 0.0f;  // volume per day as read (given volume / DRDAY), m3 after the input check
  float DREDV = 0.0f;     // volume per step of the current DT, m3 (negative places sand)
};

// The period of a beach fill or a bypass operation in the run's own clock,
// from its start and end values (BFDATS/BFDATE, BPDATS/BPDATE) at set-up.
// A value below 18000001 is a step number, a larger one a date; the period
// holds from its start up to, not including, its end.
struct Schedule {
  bool steps = false;      // true: steps start..end-1 as the steps are taken; false: a time
  std::int64_t start = 0;  // first step, or ticks from 00:00 of SIMDATS to 00:00 of the start date
  std::int64_t end = 0;    // the step after the last, or ticks to 00:00 of the end date
};

// a2spd: spatial domain (groins, breakwaters, seawalls, fills, bypassing, inlets).
struct A2Spd {
  // Non-diffracting groins 1..NNDG, sorted by wall when read [250].
  int NNDG = 0;                                 // number of non-diffracting groins
  Array1<int> IXNDG{dim::MAXNDG};               // wall of each groin
  Array1<int> INDXNDG{dim::MAXNDG};             // position of each groin in the file (the sort's permutation)
  Array1<float> YNDG{dim::MAXNDG};              // tip position, m from the regional contour after set-up
  Array1<float> PNDG{dim::MAXNDG};              // permeability, 0..1
  // Diffracting groins 1..NDG, sorted by wall when read; the input check
  // expands them to one entry per diffracting side 1..NDGS [500].
  int NDG = 0;                                  // number of diffracting groins
  int NDGS = 0;                                 // number of diffracting groin sides
  Array1<int> IXDG{dim::MAXGROINS};             // wall of each groin (side)
  Array1<int> INDXDG{dim::MAXGROINS};           // position of each groin in the file
  Array1<float> YDG{dim::MAXGROINS};            // tip position, m from the regional contour after set-up
  Array1<float> DDG{dim::MAXGROINS};            // water depth at the tip, m
  Array1<float> PDG{dim::MAXGROINS};            // permeability, 0..1
  // All groins 1..NGR merged in wall order [500].
  int NGR = 0;                                  // number of groins, NNDG + NDG
  Array1<int> IXGR{dim::MAXGROINS};             // wall of each groin
  Array1<float> YGR{dim::MAXGROINS};            // tip position, m from the regional contour after set-up
  Array1<float> PERM{dim::MAXGROINS};           // permeability, 0..1
  Array1<float> PBG{dim::MAXGROINS};            // share of the transport that passes the groin in the step, 0..1
  Array1<float> QNX{dim::MAXGROINS};            // potential transport at the groin wall in the step, m3/s (1 for an inactive groin)
  Array1<int> IGRTYP{dim::MAXGROINS};           // how the groin meets a detached breakwater, igrtyp::
  Array1<float> YDGTMP{dim::MAXGROINS};         // YGR before the contour is subtracted, m
  Array1<float> YNDGTMP{dim::MAXNDG};           // YNDG before the contour is subtracted, m

  // Detached breakwaters 1..NDB as read [250 entries, 125 accepted].
  int NDB = 0;                                  // number of breakwaters
  Array1<int> DBI1{dim::MAXBWLIST};             // wall of the first (left) tip
  Array1<int> DBI2{dim::MAXBWLIST};             // wall of the second (right) tip
  Array1<float> DBY1{dim::MAXBWLIST};           // position of the first tip, input length unit
  Array1<float> DBDEP1{dim::MAXBWLIST};         // depth at the first tip, input length unit
  Array1<float> DBY2{dim::MAXBWLIST};           // position of the second tip, input length unit
  Array1<float> DBDEP2{dim::MAXBWLIST};         // depth at the second tip, input length unit
  int NKTMETDB = 0;                             // number of KTMETDB lines
  int NTRANDB = 0;                              // number of TRANDB lines
  int KTVAR = 0;                                // 1: transmission computed (KTMETDB after the last TRANDB)
  // Transmission coefficient 0..1: of breakwater 1..NDB as read, of window
  // 1..NWIN from the window set-up on [1000].
  Array1<float> TRANDB{dim::MAXTIPS};
  Array1<float> TRANBW{dim::MAXBWLIST};         // TRANDB of breakwater 1..NDB, kept at set-up
  Array1<int> KTMETDB{dim::MAXBWLIST};          // transmission formula of breakwater 1..NKTMETDB, ktmetdb::
  Array1<float> HDB{dim::MAXBWLIST};            // crest height above the bed, input length unit
  Array1<float> BDB{dim::MAXBWLIST};            // crest width, input length unit
  Array1<float> SSDB{dim::MAXBWLIST};           // seaward slope, vertical over horizontal
  Array1<float> SHSDB{dim::MAXBWLIST};          // shoreward slope, vertical over horizontal
  Array1<float> D50DB{dim::MAXBWLIST};          // median armour size, input length unit
  Array1<float> PDB{dim::MAXBWLIST};            // porosity, 0..1
  // Breakwater tips 1..NTIP in wall order with the boundary markers: wall
  // -1 for the left end, -2 for the right end (distance and depth 0).
  int NTIP = 0;
  Array1<int> IXDB{dim::MAXTIPLIST};            // wall of each tip
  Array1<float> YDB{dim::MAXTIPLIST};           // tip position, m from the regional contour after set-up
  Array1<float> DDB{dim::MAXTIPLIST};           // depth at the tip, m
  // Diffraction sources 1..NTP: groin sides and breakwater tips merged in
  // wall order, with the same markers [1000].
  int NTP = 0;
  Array1<int> IXTP{dim::MAXTIPS};               // wall of each source
  Array1<float> YTP{dim::MAXTIPS};              // source position, m from the regional contour after set-up
  Array1<float> DTP{dim::MAXTIPS};              // depth at the source, m
  int NWIN = 0;                                 // number of windows between sources
  int NWINOPEN = 0;                             // number of open windows (transmission above 0.01)

  // Presence flags: 1 when there are non-diffracting groins, diffracting
  // groins, breakwaters, seawalls, beach fills.
  int IFNDG = 0, IFDG = 0, IFDB = 0, IFSW = 0, IFBF = 0;

  // Seawalls 1..NSW [MAXCELLS].
  int NSW = 0;                                  // number of seawalls
  int ISWBEG = 0, ISWEND = 0;                   // cells swept for the seawall rule: 1 and NX after set-up
  // First and last cell of each seawall; the last holds SEAWALL_END_MISSING
  // until the seawall's ISWEND line is read.
  Array1<int> ISWBEGCELLS{MAXCELLS}, ISWENDCELLS{MAXCELLS};
  static constexpr int SEAWALL_END_MISSING = -2147483647 - 1;
  Array1<float> SWY1{MAXCELLS};                 // position at the first cell, input length unit from the x axis
  Array1<float> SWY2{MAXCELLS};                 // position at the last cell, input length unit from the x axis

  // Beach fills 1..NBF [250].
  int NBF = 0;                                  // number of fills
  Array1<int> BFDATS{dim::MAXFILLS};            // start: a date YYYYMMDD, or a step number below 18000001
  Array1<int> BFDATE{dim::MAXFILLS};            // end, likewise (excluded)
  Array1<int> IBFS{dim::MAXFILLS};              // first cell
  Array1<int> IBFE{dim::MAXFILLS};              // last cell
  Array1<float> YADD{dim::MAXFILLS};            // added berm width of the whole placement, m
  Array1<Schedule> BFSCHED{dim::MAXFILLS};      // placement period in the run's clock (set-up)
  // Volumes placed by fills with a positive, and with a zero or negative,
  // YADD, per cell 1..NX, m3.
  Array1<double> BFVOLPOS{MAXWALLS}, BFVOLNEG{MAXWALLS};

  // Bypass operations 1..NBP [250]; NBP counts on beyond 250 lines without
  // storing them, for the set-up's stop.
  int NBP = 0;                                  // number of operations
  Array1<int> BPDATS{dim::MAXBYPASS};           // start: a date YYYYMMDD, or a step number
  Array1<int> BPDATE{dim::MAXBYPASS};           // end, likewise (excluded)
  Array1<int> IBPS{dim::MAXBYPASS};             // first cell
  Array1<int> IBPE{dim::MAXBYPASS};             // last cell
  // Rate, negative removes: as read, volume unit per hour over the cell
  // range; after set-up m3 per hour per metre of shore.
  Array1<double> QBP{dim::MAXBYPASS};
  Array1<Schedule> BPSCHED{dim::MAXBYPASS};     // operating period in the run's clock (set-up)
  // Volumes added by operations with a positive, and with a zero or
  // negative, rate, per cell 1..NX, m3.
  Array1<double> BPVOLPOS{MAXWALLS}, BPVOLNEG{MAXWALLS};

  // Inlets 1..NINL [250].
  int INLETS = 0;                               // 1 when there are inlets
  int NINL = 0;                                 // number of inlets
  Array1<int> IINLS{dim::MAXINLETS};            // first cell
  Array1<int> IINLE{dim::MAXINLETS};            // last cell
  Array1<int> IINLIRV{dim::MAXINLETS};          // 1 when INLNAME named the inlet
  std::vector<std::string> INLFILNAM = std::vector<std::string>(dim::MAXINLETS);  // name, indexed 0..
  Array1<int> IBYPL1{dim::MAXINLETS}, IBYPL2{dim::MAXINLETS};  // first and last left beach cell fed
  Array1<int> IBYPR1{dim::MAXINLETS}, IBYPR2{dim::MAXINLETS};  // first and last right beach cell fed
  // Sand body volumes, m3 after the input check: ebb shoal, flood shoal,
  // left and right bypass bars, left and right attachment bars; initial and
  // at equilibrium (Q, never 0).
  Array1<float> VVSE{dim::MAXINLETS}, VVSF{dim::MAXINLETS}, VVSBL{dim::MAXINLETS},
      VVSBR{dim::MAXINLETS}, VVSAL{dim::MAXINLETS}, VVSAR{dim::MAXINLETS};
  Array1<float> VVSEQ{dim::MAXINLETS}, VVSFQ{dim::MAXINLETS}, VVSBQL{dim::MAXINLETS},
      VVSBQR{dim::MAXINLETS}, VVSAQL{dim::MAXINLETS}, VVSAQR{dim::MAXINLETS};
  Array1<float> YINLL{dim::MAXINLETS};          // shoreline given to the first inlet cell, input length unit (0: derived)
  Array1<float> YINLR{dim::MAXINLETS};          // shoreline given to the last inlet cell, likewise
  Array1<float> JBCL{dim::MAXINLETS};           // left weight between jetty tip (0) and shoreline (1)
  Array1<float> JBCR{dim::MAXINLETS};           // right weight, likewise

  // Dredging: events as read; the per-inlet tables are built from them.
  int IDREDG = 0;                               // 1 when there are dredging events
  int NDRED = 0;                                // number of events of all inlets
  Array1<int> NDREDT{dim::MAXINLETS};           // number of the last event of inlet 1..NINL
  std::vector<DredgeEvent> dredge_events;       // the events in the order read
  // Dredged volumes of inlet 1..NINL over the run, m3: placed (0 or
  // positive) and removed (0 or negative); their sum is the change of the
  // inlet's volume by dredging.
  Array1<float> VDREDSUMPOS{dim::MAXINLETS}, VDREDSUMNEG{dim::MAXINLETS};

  // Reservoir rates of inlet 1..NINL, m3/s, as the last call for each side
  // left them (L: sand arriving from the right and released to the left, R:
  // arriving from the left and released to the right): incoming transport
  // straight to the ebb shoal (QIE), into the channel (QIC), ebb shoal to
  // bypass bar (QEB), bypass bar to attachment bar (QBA), attachment bar to
  // the beach (QOUT); and of either side's last call the channel to the ebb
  // shoal (QQCE) and the flood shoal overflow to the ebb shoal (QQFE).
  Array1<float> QIEL{dim::MAXINLETS}, QIER{dim::MAXINLETS}, QICL{dim::MAXINLETS},
      QICR{dim::MAXINLETS}, QEBL{dim::MAXINLETS}, QEBR{dim::MAXINLETS}, QBAL{dim::MAXINLETS},
      QBAR{dim::MAXINLETS}, QOUTL{dim::MAXINLETS}, QOUTR{dim::MAXINLETS};
  Array1<float> QQCE{dim::MAXINLETS}, QQFE{dim::MAXINLETS};
  // Volumes of inlet 1..NINL over the run, m3: taken in (VINSUM) and
  // released to the beaches (VUTSUM); per side the ebb-shoal intake, the
  // channel intake and the release (L and R as for the rates).
  Array1<float> VINSUM{dim::MAXINLETS}, VUTSUM{dim::MAXINLETS};
  Array1<float> VIELSUM{dim::MAXINLETS}, VIERSUM{dim::MAXINLETS}, VICLSUM{dim::MAXINLETS},
      VICRSUM{dim::MAXINLETS}, VUTLSUM{dim::MAXINLETS}, VUTRSUM{dim::MAXINLETS};

  // Per-wall and per-cell structure codes.
  Array1<int> LDG{MAXWALLS};   // groin code of wall 1..NX+1, ldg::
  Array1<int> LDB{MAXWALLS};   // breakwater state of cell 1..NX, ldb::
  Array1<int> LINL{MAXWALLS};  // 1 for a cell 1..NX inside an inlet
  Array1<float> RBYP{MAXWALLS};  // share of cell 1..NX in the release of the last inlet call (sum 1 over its cells)

  // Per breakwater 1..NDB: first cell, last cell and groin connection
  // marker dbgroin:: (rows 1..3); all zero when there are no breakwaters.
  Array2<int> IXDBTP{3, dim::MAXBWLIST};
  Array1<int> IXDBCC{dim::MAXBWLIST};   // wall half-way between the two tips of breakwater 1..NDB
  Array1<int> IBURYDB{dim::MAXBWLIST};  // burial of breakwater 1..NDB by the shoreline, iburydb::
  Array1<int> LXTP{MAXWALLS};           // structure tip class of wall 1..NX+1, lxtp::
  Array1<int> IBURYTP{dim::MAXTIPS};    // 1 when diffraction source 1..NTP lies landward of the shoreline
};

// Wall w (1..NX+1) lies between two cells of an inlet: no waves break there
// and no sand crosses it.
inline bool inside_inlet(const A2Spd& s, int w) {
  return w >= 2 && s.LINL(w - 1) == 1 && s.LINL(w) == 1;
}

// a2dwl: water level series. The record arrays are sized from NWL once, when
// the series is read (only for breakwaters with computed transmission,
// KTVAR 1); they stay empty otherwise.
struct A2Dwl {
  int NWL = 0;           // number of water level records (WLFILE)
  int NWLSTEP = 0;       // steps per water level record at the current DT (at least 1)
  // One more than the number of the water level record of the current step,
  // 2..NWL+1 (1 after reading, before the first step; 2 without a series).
  int IWL = 0;
  float DTWL = 0.0f;     // interval of the water level records, hours
  Array1<int> YMDWL;              // date YYYYMMDD of record 1..NWL
  Array1<std::int16_t> HMWL;      // time HHMM of record 1..NWL
  Array1<float> DLTDEPDB;         // water level of record 1..NWL above the datum of the depths, m
  Ticks DTWLTICKS = 0;            // DTWL on the clock
  Ticks TWL = 0;                  // the next water level record takes effect at this time
};

// a2tid: tidal current series. The record arrays are sized from NTIDREC and
// NX once, when the series is read.
struct A2Tid {
  int NTIDSTA = 0;                  // number of tidal current stations (TIDEFILE lines)
  Array1<int> ITIDSTA{MAXWALLS};    // cell of station 1..NTIDSTA, ascending
  int NTIDREC = 0;                  // records per station file (the latest TIDEFILE line)
  Array1<float> VTIDE{MAXWALLS};    // tidal current of the step at wall 1..NX+1, m/s
  Array1<int> YMDTID;               // date YYYYMMDD of record 1..NTIDREC (of the last station)
  Array1<std::int16_t> HMTID;       // time HHMM of record 1..NTIDREC
  Array1<float> TMPNX{MAXWALLS};    // current of station 1..NTIDSTA at the record being read, m/s
  // Current at wall 1..NX+1 (rows) of record 1..NTIDREC (columns), m/s, as
  // given (KTIDE is applied when a record is used).
  Array2<float> TMPTIDE;
  float DTTID = 0.0f;               // interval of the tidal current records, hours
  int NTIDSTEP = 0;                 // steps per tidal current record at the current DT (at least 1)
  int ITID = 0;                     // number of the record the next advance uses, 1..NTIDREC
  Ticks DTTIDTICKS = 0;             // DTTID on the clock
  Ticks TTID = 0;                   // the next tidal current record takes effect at this time
};

// a2xrw: wave stations and the reference wave at every wall.
struct A2Xrw {
  Array1<int> IWBND{MAXWALLS};      // wall of wave station 1..NUMWAVES, ascending
  Array1<float> WMDEP{MAXWALLS};    // depth of station 1..NUMWAVES, m after set-up
  // Reference wave of the step at wall 1..NX+1, from the stations: height
  // m, period s, angle to the local contour normal radians (with the
  // amplification), depth m; the angle before it was referred to the
  // regional contour, degrees (for reports).
  Array1<float> HRF{MAXWALLS}, TRF{MAXWALLS}, ZRF{MAXWALLS}, DRF{MAXWALLS}, ZRFPRTOUT{MAXWALLS};
  Array1<float> KRF{MAXWALLS};      // wave number at the reference depth, 1/m
  Array1<float> CGRF{MAXWALLS};     // group velocity at the reference depth, m/s
  // Factors of wall 1..NX+1: height (HAMP), angle (THETAAMP), and the angle
  // added (THETADEL), radians.
  Array1<float> HCNGF{MAXWALLS}, ZCNGF{MAXWALLS}, ZCNGA{MAXWALLS};
  Array1<float> ZCNGADEG{MAXWALLS}; // THETADEL of wall 1..NX+1 as given, degrees (ZCNGA is formed from it)
  // Offshore wave angle of wall 1..NX+1 at the last read: the angle of the
  // stations serving the wall with its THETAAMP and THETADEL, to the x axis
  // (not referred to the regional contour), degrees. Where it is 90 or more
  // in magnitude the wave of that wall heads out to sea.
  Array1<float> ZOFFW{MAXWALLS};
  // HRF and ZRF as read at the last wave read (the transformation turns
  // ZRF in place), restored at the steps between reads.
  Array1<float> H1HRF{MAXWALLS}, H1ZRF{MAXWALLS};
  Array1<float> YREGANG{MAXWALLS};  // regional contour orientation of cell 1..NX+1 as smoothed, radians
  Array1<float> YREGANGS{MAXWALLS}; // the same before smoothing, cells 1..NX
};

// a2osw: offshore wave records and the wave of the step.
struct A2Osw {
  Array1<int> YMD1;           // date YYYYMMDD of record 1..NWAVREC of the last station's file
  Array1<std::int16_t> HM1;   // time HHMM of record 1..NWAVREC
  // Wave of station 1..NUMWAVES at the last read: height (wave height unit),
  // period s, angle degrees; calm or unusable records are 0, 0.1, 0.
  Array1<float> HIN{MAXWALLS}, TIN{MAXWALLS}, AIN{MAXWALLS};
  Array1<int> YMD1NOW{MAXWALLS};          // date of the record of station 1..NUMWAVES read last
  Array1<std::int16_t> HM1NOW{MAXWALLS};  // its time HHMM
  // The wave of the step as the reports show it (that of wall NX+1):
  // height m, period s, angle to the x axis degrees. The transformation
  // takes each wall's own wave (HRF, TRF, ZOFFW).
  float HOFF = 0.0f, TOFF = 0.0f, ZOFF = 0.0f;
  float ZOFFREL = 0.0f;  // offshore angle of the step relative to the contour, degrees
  // HOFF, TOFF, ZOFFREL and ZOFF at the last read, restored between reads.
  float H1HOFF = 0.0f, H1TOFF = 0.0f, H1ZOFFREL = 0.0f, H1ZOFF = 0.0f;
  int ISTEEPW = 0;       // date line of a steep wave, isteepw::
  int NANGOUT = 0;       // station records rejected for an angle beyond +-90 degrees
  int MISSINGREAD = 0;   // 1 when some station's record of the last read was missing (above 98)
  int NMISSCALM = 0;     // steps without transport while such a record held (calm steps)
  int IPASTCOUNT = 0;    // 1 once IWAVEVT passed NWAVREC, 2 once a record past it was read
};

// a2other: the driver's state (shoreline, waves at breaking, transport,
// volumes and the running calendar).
struct A2Other {
  // Shoreline-type arrays of cell 1..NX (double precision), m from YREG.
  Array1<double> Y{MAXCELLS};       // shoreline
  Array1<double> YINIT{MAXCELLS};   // shoreline at the start of the run
  Array1<double> YS{MAXCELLS};      // seawall line; -9999 (far landward) where there is none
  Array1<double> YOFFIN{MAXCELLS};  // shoreline with the inlets bridged, the input of the offshore contour
  Array1<double> DBY{MAXCELLS};     // breakwater line; 99999 where there is none or it is buried
  Array1<double> DBYIN{MAXCELLS};   // breakwater line as set up; 99999 where there is none
  Array1<double> YSIN{MAXCELLS};    // seawall line as set up; -9999 where there is none
  Array1<float> YOFF{MAXCELLS};     // offshore contour, m from YREG
  Array1<float> YMAX{MAXCELLS};     // seawardmost shoreline so far, m from YREG
  Array1<float> YMIN{MAXCELLS};     // landwardmost shoreline so far, m from YREG
  Array1<float> YDIFF{MAXCELLS};    // shoreline change since the start at the last anniversary, m
  Array1<float> VOLCCELL{MAXCELLS};   // volume change since the start per cell, m3
  Array1<float> VOLCLINEAR{MAXCELLS}; // the same per metre of shore, m3/m
  float VOLTOT = 0.0f;                // sum of VOLCCELL, m3

  // Wave angles and breaking waves per wall 1..NX+1 (heights m, angles
  // radians to the x axis, group velocities m/s, wave numbers 1/m).
  Array1<float> ZOC{MAXWALLS};      // offshore contour orientation
  Array1<float> ZSC{MAXWALLS};      // shoreline orientation
  // Work arrays of the shoreline orientation at wall 2..NX: the slope of the
  // shoreline across the wall, dY/dx (double), and its angle atan(dY/dx)
  // before the groin rule, radians.
  Array1<double> TANSC{MAXWALLS};
  Array1<float> ZSCRAW{MAXWALLS};
  // Closure depth of the reference wave of wall 1..NX+1, 2.28 H - 68.5 H^2/(g T^2), m.
  Array1<float> DLTZ{MAXWALLS};
  // Undiffracted breaking wave: height, angle, wave number, group velocity.
  Array1<float> HBR{MAXWALLS}, ZBR{MAXWALLS}, KBR{MAXWALLS}, CGBR{MAXWALLS};
  // Work arrays of the undiffracted breaking: the breaking depth (m) and the
  // sine of the breaking angle to the contour normal, finished for all walls
  // at once into ZBR, KBR and CGBR.
  Array1<float> DBR{MAXWALLS}, SBR{MAXWALLS};
  // The ratio n = Cg/C of the reference wave at each wall, for the same.
  Array1<float> NRF{MAXWALLS};
  // Scratch of the per-wall array kernels (breaking, transport), 1..NX+1:
  // meaningful only inside the routine that fills them.
  Array1<float> WORK1{MAXWALLS}, WORK2{MAXWALLS}, WORK3{MAXWALLS}, WORK4{MAXWALLS},
      WORK5{MAXWALLS};
  // Breaking wave of the window being combined: height, angle, group velocity.
  Array1<float> HB{MAXWALLS}, ZB{MAXWALLS}, CGB{MAXWALLS};
  // Combined breaking wave of the step: height, angle, group velocity and
  // wave number at the breaking depth HBTOT / GAMMA.
  Array1<float> HBTOT{MAXWALLS}, ZBTOT{MAXWALLS}, CGTOT{MAXWALLS}, KBTOT{MAXWALLS};
  Array1<float> HZTOT{MAXWALLS};    // sum over the windows of HB^2 sin(2 ZB), m2
  Array1<float> HB2{MAXWALLS}, ZB2{MAXWALLS};  // smoothed HBTOT and ZBTOT of wall 2..NX
  Array1<int> ITRAP{MAXWALLS};      // 1: no height-gradient transport at the wall
  float THETA0 = 0.0f;   // offshore wave angle of the step, radians
  float OMEGA = 0.0f;    // angular frequency of the wave of the step, 1/s
  float AKDEEP = 0.0f;   // its deep-water wave number OMEGA^2 / GRAV, 1/m
  int WAVES_SEEN = 0;    // run-long flag: some wall has had a reference height above 0
  // Mean nearshore slope of the step at wall 1..NX+1, sqrt(APROF^3 / DLTZ)
  // of the wall's own reference wave.
  Array1<float> SLOPE{MAXWALLS};

  // Transport per wall 1..NX+1, m3/s, positive toward higher cell numbers.
  Array1<float> Q{MAXWALLS};        // longshore transport of the step
  Array1<float> QDB{MAXWALLS};      // part of Q diverted into the lee of a breakwater (Q keeps it until YTEXP)
  Array1<double> QQ{MAXWALLS};      // source of cell 1..NX over the step (bypassing), m3/s per metre of shore
  Array1<float> QSUM{MAXWALLS};     // net transport of the step (Q after the shoreline update)
  Array1<float> QLSUM{MAXWALLS};    // transport to the left (negative) of the step
  Array1<float> QRSUM{MAXWALLS};    // transport to the right of the step
  Array1<float> QGSUM{MAXWALLS};    // gross transport of the step
  Array1<float> QINST{MAXWALLS};    // net rate of the step, VOLUNIT per year
  // Volumes since the last anniversary: net, left, right, gross; VOLUNIT
  // (in thousands between prepare_anniversary_volumes and the reset when
  // LASTPRINT_SCALED is 1).
  Array1<float> VNTOT{MAXWALLS}, VLTOT{MAXWALLS}, VRTOT{MAXWALLS}, VGTOT{MAXWALLS};
  // Volumes since the start: net, left, right; VOLUNIT.
  Array1<float> VNTOTCUM{MAXWALLS}, VLTOTCUM{MAXWALLS}, VRTOTCUM{MAXWALLS};

  // Breaking wave statistics of wall 1..NX+1: sums weighted by the step
  // length in configured steps, made time means at the end of the run:
  // height (length unit), angle to the shoreline (radians; degrees as a
  // mean), potential transport m3/s.
  Array1<float> HSUM{MAXWALLS}, ZBSSUM{MAXWALLS}, QPOTSUM{MAXWALLS};

  // Simulated time, in ticks since 00:00 of the start date (see
  // core/sim_time.hpp), and the running calendar. During a step the step
  // began at ELAPSED - DTTICKS and ends at ELAPSED.
  Ticks ELAPSED = 0;           // end of the current step; between steps, the time reached
  Ticks DTTICKS = 0;           // length of the current step (DT)
  // The step length as set: the configured DT, or the adaptive step's
  // choice. The current step may be shorter: the last one ends on the end
  // of the run and, with the adaptive step, a step ends on the next record
  // time; the step after it takes this length again.
  Ticks DTSETTICKS = 0;
  Ticks DTCFGTICKS = 0;        // the configured DT, the unit of the wave statistics weights
  Ticks TEND = 0;              // length of the run: the last step ends on it
  std::int64_t STARTDAY = 0;   // day number of SIMDATS in the model calendar
  int IYEAR = 0, IMONTH = 0;   // year and month at the start of the current step
  float DAY = 0.0f;            // day of the month with its fraction at the start of the current step
  Ticks DTWAVETICKS = 0;       // interval of the wave records
  Ticks TWAVE = 0;             // the next wave record takes effect at this time
  Ticks DTSAVETICKS = 0;       // interval of the snapshot records (DTSAVE)
  Ticks TSAVE = 0;             // time of the next snapshot record
  Ticks TSAVED = -1;           // time of the last snapshot record written; -1 none
  Ticks TANNIV = 0;            // time of the next anniversary of the start date
  int NYEARS = 0;              // years from the start year to the last anniversary reached
  int NPRINT = 1;              // number of the next intermediate print time, 1..NOUT+1
  int FIRSTWARN = 1;           // 1 until the first instability has been reported in the print file
  float NTSREAL = 0.0f;        // the run length in steps of the current DT (real)
  int LASTPRINT_SCALED = 0;    // 1: the last anniversary report's volumes are in thousands
  int NOLOOP = 0;              // 1: the set-up found the tidal currents short; no step is taken

  // Mean annual transports over the whole run (net, to the left, to the
  // right) at wall 1..NX+1, volumes per year in VOLUNIT, formed at the end
  // of the run.
  Array1<double> QNMEAN{MAXWALLS}, QLMEAN{MAXWALLS}, QRMEAN{MAXWALLS};

  // Work state of the transport step, rebuilt at every call.
  Array1<float> DD{MAXCELLS};    // per cell: DT*3600/(DCLOS+ABH), shoreline change per unit Q gradient, s/m
  Array1<double> YOLD{MAXCELLS};  // per cell: shoreline before the transport of the step moves it (inlet releases included), m
  Array1<float> UM{MAXWALLS};    // per wall: orbital velocity scale at breaking, m/s
  // Per wall: longshore current from the waves, the wind (0) and their sum
  // with the tidal current, m/s.
  Array1<float> VWAVE{MAXWALLS}, VWIND{MAXWALLS}, VL{MAXWALLS};

  A2Other();
};

// a2dif: the wave windows between the diffracting structures, the
// diffraction pass of every step and the breakwater transmission.
//
// A window is the gap between two consecutive diffraction sources (tips):
// window w lies between tips w and w+1. Its coefficient TRANDB(w) (in
// A2Spd) is 1 for open water, a breakwater's transmission coefficient
// behind a breakwater, -1 for the zero-width gap of a groin or of two
// coinciding tips, and 0 for a closed window.
struct A2Dif {
  // Windows 1..NWIN in the order the diffraction pass takes them: fully
  // open and closed ones first, partially transmitting ones last
  // (IWIND); the same without the closed ones, its tail 0 (IOWIND)
  // [MAXTIPS].
  Array1<int> IWIND{dim::MAXTIPS}, IOWIND{dim::MAXTIPS};
  Array1<int> LAS{MAXWALLS};      // 1 at a wall 1..NX+1 where two tips coincide
  // The breakwater (1..NDB) whose gap window w (1..NWIN) is; 0 for open
  // water and a groin's window [MAXTIPS].
  Array1<int> WINDB{dim::MAXTIPS};
  int NOSTRUCT = 1;               // 1 when no unburied diffracting tip exists in the step

  // Per tip 1..NTP: the wave at the tip in the step (wave number 1/m,
  // height m, angle radians, group velocity m/s) and its wavelength LTP, m.
  Array1<float> TIPK{dim::MAXTIPS}, TIPH{dim::MAXTIPS}, TIPZ{dim::MAXTIPS}, TIPCG{dim::MAXTIPS};
  Array1<float> LTP{dim::MAXTIPS};
  Array1<float> ZTIP{MAXWALLS};   // wave angle at a tip wall 1..NX+1, radians

  // KDMAT(p, i): the coefficient of tip p (1..NTP) at wall i (1..NX+1), from
  // the window for which p was the more open side. Sized from the counts of
  // the run at set-up and zeroed once: a value not rewritten in a step is
  // the one of an earlier step.
  Array2<float> KDMAT;
  Array1<int> GROINAT{MAXWALLS};  // number of the groin (1..NGR) on wall 1..NX+1; 0 none
  Array1<double> XW{MAXWALLS};    // x of wall 1..NX+1 from wall 1, m

  // Breakwater transmission, per breakwater 1..NDB [MAXBWLIST].
  Array1<float> ADB{dim::MAXBWLIST};     // cross-section area, m2
  Array1<float> AVGDDB{dim::MAXBWLIST};  // mean depth of its two tips, m
  Array1<float> DBKRF{dim::MAXBWLIST};   // wave number at its reference point, 1/m
  Array1<float> DBCGRF{dim::MAXBWLIST};  // group velocity at its reference point, m/s
  Array1<float> SUMKTDB{dim::MAXBWLIST}; // sum of its coefficient over the steps counted
  Array1<float> AVGKTDB{dim::MAXBWLIST}; // its mean coefficient, at the end of the run
  Array1<float> DBKTMIN{dim::MAXBWLIST}, DBKTMAX{dim::MAXBWLIST};  // least and largest coefficient
  int NKTSTEP = 0;       // steps that passed through the transmission update
  int KTFIRST = 1;       // 1 until the first transmission update of the run
  int KTUPDATE = 0;      // 1 when the coefficients were recomputed in the current step
  // Update schedule: a new wave record was read in the current step; a new
  // water-level record begins in it (every step without a water-level
  // series).
  int NEWWAVE = 0, NEWWL = 0;

  int KDERROR = 0;       // 1 when the coefficient iteration did not converge: the loop stops
  int LASTWAVES = 0;     // 1 once the last step's diffracted waves are printed
};

}  // namespace shoalix
