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
  float DT = 0.0f;
  float DTSAVE = 0.0f;
  int SIMDATS = 0;
  int SIMDATE = 0;
  float STPDAY = 0.0f;
  int NDAYS = 0;
  int NTS = 0;
  int NSAVE = 0;
  float DTWAVE = 0.0f;
  int NWSTEP = 0;
  int IWAVEVT = 0;
  int NWAVREC = 0;
  int NWAVES = 1;
  int NUMWAVES = 0;
  int IT = 0;
  int CURDAT = 0;
  int NXTDAT = 0;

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

// Adaptive time-step settings, returned by the configuration reader.
struct TimeStepControl {
  int DTADAPT = 0;
  double DTMIN = 0.0;
  float DTMAX = 0.0f;
  float NSTABDTMIN = 0.0f;  // days as read; steps after the input check
  float STABMIN = 0.5f;
  float STABMAX = 0.5f;
  int NQUIET = 0;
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

  // Running calendar and loop bookkeeping.
  int NSTEP = 0;
  float ELAPSED = 0.0f;
  int IYEAR = 0, IMONTH = 0;
  float DAY = 0.0f;
  float DDAY = 0.0f;
  int NEWYEAR = 0;
  int NYEARS = 0;
  int DAYSTART = 0;
  int ANNIVDONE = 1;
  int NPRINT = 1;
  int DTCHANGED = 0;
  int FIRSTWARN = 1;
  float NTSREAL = 0.0f;  // real number of steps of the run, NDAYS * STPDAY
  int LASTPRINT_SCALED = 0;  // the last anniversary report scaled its volumes by 1/1000

  // Mean annual transports over the whole run (net, to the left, to the
  // right), volumes per year in VOLUNIT, formed at the end of the run.
  Array1<double> QNMEAN{MAXWALLS}, QLMEAN{MAXWALLS}, QRMEAN{MAXWALLS};
  // Text buffer reused for the column-file records (no allocation per record).
  std::string record_buffer;

  // Work state of the transport step, rebuilt at every call.
  Array1<float> DD{MAXCELLS};    // per cell: DT*3600/(DCLOS+ABH), shoreline change per unit Q gradient
  Array1<double> YOLD{MAXCELLS};  // per cell: shoreline at the start of the transport step
  Array1<float> UM{MAXWALLS};    // per wall: orbital velocity scale at breaking
  Array1<float> VWAVE{MAXWALLS}, VWIND{MAXWALLS}, VL{MAXWALLS};  // longshore current parts and sum

  A2Other();
};

}  // namespace shoalix
