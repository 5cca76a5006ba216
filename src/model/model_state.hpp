// The model state of one run.
//
// The state is organised in the model's groups: configuration and run control
// (a2cfg), spatial domain and structures (a2spd), water level (a2dwl), tidal
// currents (a2tid), wave stations and reference wave (a2xrw), offshore wave
// records (a2osw), and the driver's own state (a2other). Members keep the
// model's names. Arrays are one-based (cells 1..NX, walls 1..NX+1).
//
// Precision follows the model: shoreline-type arrays (Y, YINIT, YS, DBY,
// DBYIN, YOFFIN), the sources QQ, QBP, QNUBP, the budget volumes and DTMIN are
// double; every other real is float.
//
// Everything starts at zero, except DBY (99999) and the constants GRAV, PI,
// DCOEF and DPM. Small arrays are sized at their limits; the large tables
// (wave record dates, water level and tidal series, dredging events) are
// sized from the counts read, once, at set-up.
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

// a2cfg: configuration values and run control.
struct A2Cfg {
  // Files and identity.
  std::string TITLE, SHRINIFIL, SHRREGFIL, PRTFIL, DXFIL, WAVINFIL, DWLFIL, TIDFIL, BYPFIL;
  std::string GENUNITS = "(ft)";
  std::string WAVUNITS = "(m)";
  // Prefix of the column and inlet volume files: the print file name up to
  // and including the first period of its file-name part (folder kept).
  std::string IRVFILPREFIX;
  std::string VOLUNIT;       // "M3" or "CY"

  // Units.
  int IUNITS = 0;
  float LENFAC = 0.0f;
  float YDFAC = 0.0f;
  float WAVFAC = 0.0f;

  // Constants.
  float GRAV = 9.806f;
  float PI = 3.141593f;
  Array1<float> DCOEF{9};
  Array1<float> DPM{dim::MONTHS};

  // Grid and time.
  int NX = 0;
  int ISSTART = 0;
  float X0 = 0.0f;
  float AZIMUTH = 0.0f;
  float AZIMREF = 0.0f;
  float DT = 0.0f;       // time step, hours (of the current step once the run is set up)
  float DTSAVE = 0.0f;   // interval of the snapshot records, hours
  int SIMDATS = 0;
  int SIMDATE = 0;
  float STPDAY = 0.0f;   // steps per day at the current DT
  int NDAYS = 0;         // run length in days (0 when SIMDATE is a step count)
  int NTS = 0;           // steps of the run: those taken plus those left at the current DT
  int NSAVE = 0;         // steps per snapshot interval at the current DT (at least 1)
  float DTWAVE = 0.0f;   // interval of the wave records, hours
  int NWSTEP = 0;        // steps per wave record at the current DT (at least 1)
  int IWAVEVT = 0;
  int NWAVREC = 0;
  int NWAVES = 1;
  int NUMWAVES = 0;
  int IT = 0;            // number of the current step (steps taken, from 1)
  int CURDAT = 0;        // date at the start of the current step, YYYYMMDD
  int NXTDAT = 0;        // date at the end of the current step, YYYYMMDD

  // Print control.
  bool PRTOUT = true;
  bool PRWARN = true;
  int PRWARNI = 0;
  int NOUT = 0;
  Array1<int> TOUT{dim::MAXPRINTS};
  int ISMOOTH = 11;
  int IREG = 0;

  // Waves and sediment.
  float GAMMA = 0.78f;
  int WAVREGANG = 0;
  int IWAVREGSMOOTH = 0;
  float D50 = 0.0f;

  // Lateral boundaries.
  int LBCTYPE = 0;
  float LMOVY = 0.0f;
  int LMOVPER = 0;
  float LGROINY = 0.0f;
  int RBCTYPE = 0;
  float RMOVY = 0.0f;
  int RMOVPER = 0;
  float RGROINY = 0.0f;
  float RLMOV = 0.0f;  // left boundary shoreline change per time step
  float RRMOV = 0.0f;  // right boundary shoreline change per time step

  // Alongshore-varying parameters as read (values and segment end cells).
  Array1<float> K1VARIN{MAXWALLS}, K2VARIN{MAXWALLS}, HCNGFVARIN{MAXWALLS}, ZCNGFVARIN{MAXWALLS},
      ZCNGAVARIN{MAXWALLS}, ABHVARIN{MAXWALLS}, DCLOSVARIN{MAXWALLS};
  Array1<int> IK1NE{MAXWALLS}, IK2NE{MAXWALLS}, IHCNGFNE{MAXWALLS}, IZCNGFNE{MAXWALLS},
      IZCNGANE{MAXWALLS}, IABHNE{MAXWALLS}, IDCLOSNE{MAXWALLS};

  // Expanded per wall (ABH and DCLOS are used per cell).
  Array1<float> K1N{MAXWALLS}, K2N{MAXWALLS}, ABH{MAXWALLS}, DCLOS{MAXWALLS};

  // Grid.
  Array1<float> DX{MAXWALLS};
  Array1<float> XCOORD{MAXWALLS};
  Array1<float> YREG{MAXCELLS};

  // Transport constants.
  float CKAP1 = 0.0f;
  float APROF = 0.0f;
  float VOLSTEP = 0.0f;
  Array1<float> KAP1N{MAXWALLS}, KAP2N{MAXWALLS};

  // Tidal current scale and switch.
  float KTIDE = 1.0f;
  int ITIDE = 0;

  // 1 when the cell widths were read from the cell width file (DX of -1);
  // the run summary then shows "VARIES" for the cell width.
  int IDXFILE = 0;

  A2Cfg();
};

// Adaptive time-step settings, returned by the configuration reader, and
// the state of the adaptive time step.
struct TimeStepControl {
  int DTADAPT = 0;
  double DTMIN = 0.0;       // smallest time step, hours
  float DTMAX = 0.0f;       // largest time step, hours
  float NSTABDTMIN = 0.0f;  // quiet days before the time step is doubled
  float STABMIN = 0.5f;
  float STABMAX = 0.5f;
  int NQUIET = 0;           // consecutive quiet steps
  Ticks DTMINTICKS = 0;     // DTMIN in ticks
  Ticks DTMAXTICKS = 0;     // DTMAX in ticks
  float QUIETSTEPS = 0.0f;  // NSTABDTMIN in steps of the current DT
  Ticks TUNSTABLE = -1;     // start of the steps that stay unstable at DTMIN; -1 none
  int NREPEAT = 0;          // steps unstable at DTMIN so far
  long long NREPEATHIDDEN = 0;  // of those, the ones whose warnings were only counted
};

// Sediment budget definitions, returned by the configuration reader.
struct BudgetDefs {
  int NTORVV = 0;
  Array1<int> ITORVV1{dim::MAXBUDGET}, ITORVV2{dim::MAXBUDGET};
  int NTORVQ = 0;
  Array1<int> ITORVQ1{dim::MAXBUDGET}, ITORVQ2{dim::MAXBUDGET};
};

// One dredging event of an inlet, as read.
struct DredgeEvent {
  int inlet = 0;  // NINL at the time of reading
  int event = 0;  // run-wide event number NDRED
  int IMOR = 0;
  int IDREDS = 0;
  int IDREDE = 0;
  float DREDV = 0.0f;  // volume per time step
};

// a2spd: spatial domain (groins, breakwaters, seawalls, fills, bypassing, inlets).
struct A2Spd {
  // Non-diffracting groins.
  int NNDG = 0;
  Array1<int> IXNDG{dim::MAXNDG}, INDXNDG{dim::MAXNDG};
  Array1<float> YNDG{dim::MAXNDG}, PNDG{dim::MAXNDG};
  // Diffracting groins (expanded to one entry per side by the input check).
  int NDG = 0;
  int NDGS = 0;
  Array1<int> IXDG{dim::MAXGROINS}, INDXDG{dim::MAXGROINS};
  Array1<float> YDG{dim::MAXGROINS}, DDG{dim::MAXGROINS}, PDG{dim::MAXGROINS};
  // All groins merged in wall order.
  int NGR = 0;
  Array1<int> IXGR{dim::MAXGROINS}, IGRTYP{dim::MAXGROINS};
  Array1<float> YGR{dim::MAXGROINS}, PERM{dim::MAXGROINS}, PBG{dim::MAXGROINS},
      QNX{dim::MAXGROINS}, YDGTMP{dim::MAXGROINS};
  Array1<float> YNDGTMP{dim::MAXNDG};

  // Detached breakwaters.
  int NDB = 0;
  Array1<int> DBI1{dim::MAXBWLIST}, DBI2{dim::MAXBWLIST};
  Array1<float> DBY1{dim::MAXBWLIST}, DBDEP1{dim::MAXBWLIST}, DBY2{dim::MAXBWLIST},
      DBDEP2{dim::MAXBWLIST};
  int NKTMETDB = 0;  // count of KTMETDB lines
  int KTVAR = 0;
  Array1<float> TRANDB{dim::MAXTIPS}, TRANBW{dim::MAXBWLIST};
  Array1<int> KTMETDB{dim::MAXBWLIST};
  Array1<float> HDB{dim::MAXBWLIST}, BDB{dim::MAXBWLIST}, SSDB{dim::MAXBWLIST},
      SHSDB{dim::MAXBWLIST}, D50DB{dim::MAXBWLIST}, PDB{dim::MAXBWLIST};
  // Breakwater tips with boundary markers (-1 left end, -2 right end).
  int NTIP = 0;
  Array1<int> IXDB{dim::MAXTIPLIST};
  Array1<float> YDB{dim::MAXTIPLIST}, DDB{dim::MAXTIPLIST};
  // Diffraction sources: groin sides and breakwater tips merged.
  int NTP = 0;
  Array1<int> IXTP{dim::MAXTIPS};
  Array1<float> YTP{dim::MAXTIPS}, DTP{dim::MAXTIPS};
  int NWIN = 0;
  int NWINOPEN = 0;

  // Presence flags.
  int IFNDG = 0, IFDG = 0, IFDB = 0, IFSW = 0, IFBF = 0;

  // Seawalls.
  int NSW = 0;
  int ISWBEG = 0, ISWEND = 0;
  // Per seawall 1..NSW: first and last cell; the last holds
  // SEAWALL_END_MISSING until the seawall's ISWEND line is read.
  Array1<int> ISWBEGCELLS{MAXCELLS}, ISWENDCELLS{MAXCELLS};
  static constexpr int SEAWALL_END_MISSING = -2147483647 - 1;
  Array1<float> SWY1{MAXCELLS}, SWY2{MAXCELLS};

  // Beach fills.
  int NBF = 0;
  Array1<int> BFDATS{dim::MAXFILLS}, BFDATE{dim::MAXFILLS}, IBFS{dim::MAXFILLS},
      IBFE{dim::MAXFILLS};
  Array1<float> YADD{dim::MAXFILLS};

  // Bypass operations.
  int NBP = 0;
  Array1<int> BPDATS{dim::MAXBYPASS}, BPDATE{dim::MAXBYPASS}, IBPS{dim::MAXBYPASS},
      IBPE{dim::MAXBYPASS};
  Array1<double> QBP{dim::MAXBYPASS};

  // Inlets.
  int INLETS = 0;
  int NINL = 0;
  Array1<int> IINLS{dim::MAXINLETS}, IINLE{dim::MAXINLETS}, IINLIRV{dim::MAXINLETS};
  std::vector<std::string> INLFILNAM = std::vector<std::string>(dim::MAXINLETS);
  Array1<int> IBYPL1{dim::MAXINLETS}, IBYPL2{dim::MAXINLETS}, IBYPR1{dim::MAXINLETS},
      IBYPR2{dim::MAXINLETS};
  Array1<float> VVSE{dim::MAXINLETS}, VVSF{dim::MAXINLETS}, VVSBL{dim::MAXINLETS},
      VVSBR{dim::MAXINLETS}, VVSAL{dim::MAXINLETS}, VVSAR{dim::MAXINLETS};
  Array1<float> VVSEQ{dim::MAXINLETS}, VVSFQ{dim::MAXINLETS}, VVSBQL{dim::MAXINLETS},
      VVSBQR{dim::MAXINLETS}, VVSAQL{dim::MAXINLETS}, VVSAQR{dim::MAXINLETS};
  Array1<float> YINLL{dim::MAXINLETS}, YINLR{dim::MAXINLETS}, JBCL{dim::MAXINLETS},
      JBCR{dim::MAXINLETS};

  // Dredging: events as read; the per-inlet tables are built from them.
  int IDREDG = 0;
  int NDRED = 0;
  Array1<int> NDREDT{dim::MAXINLETS};
  std::vector<DredgeEvent> dredge_events;

  // Per-wall and per-cell structure codes.
  Array1<int> LDG{MAXWALLS};   // groin code per wall
  Array1<int> LDB{MAXWALLS};   // breakwater state per cell
  Array1<int> LINL{MAXWALLS};  // 1 for an inlet cell

  // Per breakwater: first cell, last cell and groin connection marker
  // (rows 1..3); all zero when there are no breakwaters.
  Array2<int> IXDBTP{3, dim::MAXBWLIST};
};

// a2dwl: water level series.
struct A2Dwl {
  int NWL = 0;
  int NWLSTEP = 0;
  int IWL = 0;
  float DTWL = 0.0f;
  Array1<int> YMDWL;
  Array1<std::int16_t> HMWL;
  Array1<float> DLTDEPDB;
};

// a2tid: tidal current series.
struct A2Tid {
  int NTIDSTA = 0;
  Array1<int> ITIDSTA{MAXWALLS};
  int NTIDREC = 0;
  Array1<int> YMDTID;
  Array1<std::int16_t> HMTID;
  Array1<float> TMPNX{MAXWALLS};
  Array2<float> TMPTIDE;  // wall by record
  float DTTID = 0.0f;
  int NTIDSTEP = 0;
  int ITID = 0;
  Array1<float> VTIDE{MAXWALLS};
};

// a2xrw: wave stations and the reference wave at every wall.
struct A2Xrw {
  Array1<int> IWBND{MAXWALLS};
  Array1<float> WMDEP{MAXWALLS};
  Array1<float> HRF{MAXWALLS}, TRF{MAXWALLS}, ZRF{MAXWALLS}, DRF{MAXWALLS}, ZRFPRTOUT{MAXWALLS};
  Array1<float> KRF{MAXWALLS}, CGRF{MAXWALLS};
  Array1<float> HCNGF{MAXWALLS}, ZCNGF{MAXWALLS}, ZCNGA{MAXWALLS};
  Array1<float> H1HRF{MAXWALLS}, H1ZRF{MAXWALLS};  // wave kept between reads
  Array1<float> YREGANG{MAXWALLS}, YREGANGS{MAXWALLS};
};

// a2osw: offshore wave records and the wave of the step.
struct A2Osw {
  Array1<int> YMD1;           // record dates, sized by NWAVREC
  Array1<std::int16_t> HM1;   // record times, sized by NWAVREC
  Array1<float> HIN{MAXWALLS}, TIN{MAXWALLS}, AIN{MAXWALLS};
  Array1<int> YMD1NOW{MAXWALLS};
  Array1<std::int16_t> HM1NOW{MAXWALLS};
  float HOFF = 0.0f, TOFF = 0.0f, ZOFF = 0.0f;
  float ZOFFREL = 0.0f;  // offshore angle of the step relative to the contour, degrees
  float H1HOFF = 0.0f, H1TOFF = 0.0f, H1ZOFFREL = 0.0f, H1ZOFF = 0.0f;
  int ISTEEPW = 0;
  int NANGOUT = 0;
};

// a2other: the driver's state (shoreline, waves at breaking, transport,
// volumes and the running calendar).
struct A2Other {
  // Shoreline-type arrays (double precision), relative to YREG.
  Array1<double> Y{MAXCELLS}, YINIT{MAXCELLS}, YS{MAXCELLS}, YOFFIN{MAXCELLS};
  Array1<double> DBY{MAXCELLS}, DBYIN{MAXCELLS};
  Array1<float> YOFF{MAXCELLS};
  Array1<float> YMAX{MAXCELLS}, YMIN{MAXCELLS}, YDIFF{MAXCELLS};
  Array1<float> VOLCCELL{MAXCELLS}, VOLCLINEAR{MAXCELLS};
  float VOLTOT = 0.0f;

  // Wave angles and breaking waves per wall.
  Array1<float> ZOC{MAXWALLS}, ZSC{MAXWALLS}, DLTZ{MAXWALLS};
  Array1<float> HBR{MAXWALLS}, ZBR{MAXWALLS}, KBR{MAXWALLS}, CGBR{MAXWALLS};
  Array1<float> HB{MAXWALLS}, ZB{MAXWALLS}, CGB{MAXWALLS};
  Array1<float> HBTOT{MAXWALLS}, ZBTOT{MAXWALLS}, CGTOT{MAXWALLS}, KBTOT{MAXWALLS};
  Array1<float> HZTOT{MAXWALLS}, HB2{MAXWALLS}, ZB2{MAXWALLS};
  Array1<int> ITRAP{MAXWALLS};
  float THETA0 = 0.0f, OMEGA = 0.0f, AKDEEP = 0.0f;
  int WAVES_SEEN = 0;  // run-long flag: some wall has had a reference height above 0
  float SLOPE = 0.0f;  // mean nearshore slope of the step

  // Transport per wall.
  Array1<float> Q{MAXWALLS}, QDB{MAXWALLS};
  Array1<double> QQ{MAXWALLS};
  Array1<float> QSUM{MAXWALLS}, QLSUM{MAXWALLS}, QRSUM{MAXWALLS}, QGSUM{MAXWALLS},
      QINST{MAXWALLS};
  Array1<float> VNTOT{MAXWALLS}, VLTOT{MAXWALLS}, VRTOT{MAXWALLS}, VGTOT{MAXWALLS};
  Array1<float> VNTOTCUM{MAXWALLS}, VLTOTCUM{MAXWALLS}, VRTOTCUM{MAXWALLS};

  // Breaking wave statistics.
  Array1<float> HSUM{MAXWALLS}, ZBSSUM{MAXWALLS}, QPOTSUM{MAXWALLS};

  // Simulated time, in ticks since 00:00 of the start date (see
  // core/sim_time.hpp), and the running calendar. During a step the step
  // began at ELAPSED - DTTICKS and ends at ELAPSED.
  Ticks ELAPSED = 0;           // end of the current step; between steps, the time reached
  Ticks DTTICKS = 0;           // length of the current step (DT)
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
  int NPRINT = 1;
  int FIRSTWARN = 1;
  float NTSREAL = 0.0f;  // the run length in steps of the current DT (real)
  int LASTPRINT_SCALED = 0;  // the last anniversary report scaled its volumes by 1/1000

  // Mean annual transports over the whole run (net, to the left, to the
  // right), volumes per year in VOLUNIT, formed at the end of the run.
  Array1<double> QNMEAN{MAXWALLS}, QLMEAN{MAXWALLS}, QRMEAN{MAXWALLS};

  // Work state of the transport step, rebuilt at every call.
  Array1<float> DD{MAXCELLS};    // per cell: DT*3600/(DCLOS+ABH), shoreline change per unit Q gradient
  Array1<double> YOLD{MAXCELLS};  // per cell: shoreline at the start of the transport step
  Array1<float> UM{MAXWALLS};    // per wall: orbital velocity scale at breaking
  Array1<float> VWAVE{MAXWALLS}, VWIND{MAXWALLS}, VL{MAXWALLS};  // longshore current parts and sum

  A2Other();
};

}  // namespace shoalix
