/*
 * Saves a model's whole state into one byte string and restores it from such a string. Each visit_
 * function walks one state group member by member in a fixed order, and visit_groups runs them in
 * one sequence, so the Writer, the Reader, the series fingerprint and the name collector all meet
 * the members in the same order. save_state writes a header (magic, version, byte-order mark,
 * number sizes, cell count, set-up fingerprint), then the groups, then the warning tallies and
 * wave-file positions. restore_state reads the bytes twice: a checking pass that stores nothing
 * and throws on the first mismatch, then a storing pass, so a refused state leaves the model as it
 * was.
 */
#include "model/state_blob.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include "model/model.hpp"

namespace shoalix {

namespace {

// ---------------------------------------------------------------------------
// Every member of every state group, in one order for saving, restoring and
// naming. V is called as v(group, name, member) for a member the bytes
// hold and v.series(group, name, member) for an input series they only
// fingerprint. A member added to a group belongs here too:
// tests/model/state_blob_test.cpp reads the groups' declarations and
// fails on one that is missing.

#define M(name) v(group, #name, g.name)
// Series members never enter the bytes: Writer and Reader ignore them, so a restored model keeps
// its own input series, and only SeriesPrint hashes them into the set-up check.
#define SERIES(name) v.series(group, #name, g.name)

// Templated on the group type so that the same walk serves a const model when saving or
// fingerprinting and a mutable one when reading.
template <class V, class G>
void visit_cfg(V& v, G& g) {
  // The group name goes with every member so that Reader's size errors and Names can report it as
  // group.name.
  const char* group = "A2Cfg";
  M(TITLE); M(SHRINIFIL); M(SHRREGFIL); M(PRTFIL); M(DXFIL); M(WAVINFIL); M(DWLFIL);
  M(TIDFIL); M(BYPFIL); M(GENUNITS); M(WAVUNITS); M(IRVFILPREFIX); M(VOLUNIT); M(IUNITS);
  M(LENFAC); M(YDFAC); M(WAVFAC); M(GRAV); M(PI); M(DPM); M(NX); M(ISSTART); M(X0); M(Y0); M(AZIMUTH);
  M(AZIMREF); M(CRS); M(DT); M(DTSAVE); M(SIMDATS); M(SIMDATE); M(STPDAY); M(NDAYS); M(NTS); M(NSAVE);
  M(DTWAVE); M(NWSTEP); M(IWAVEVT); M(NWAVREC); M(NWAVES); M(NUMWAVES); M(IT); M(CURDAT);
  M(NXTDAT); M(PRTOUT); M(PRWARN); M(PRWARNI); M(NOUT); M(TOUT); M(ISMOOTH); M(IREG); M(GAMMA);
  M(WAVREGANG); M(IWAVREGSMOOTH); M(D50); M(LBCTYPE); M(LMOVY); M(LMOVPER); M(LGROINY);
  M(RBCTYPE); M(RMOVY); M(RMOVPER); M(RGROINY); M(RLMOV); M(RRMOV); M(K1VARIN); M(K2VARIN);
  M(HCNGFVARIN); M(ZCNGFVARIN); M(ZCNGAVARIN); M(ABHVARIN); M(DCLOSVARIN); M(IK1NE); M(IK2NE);
  M(IHCNGFNE); M(IZCNGFNE); M(IZCNGANE); M(IABHNE); M(IDCLOSNE); M(K1N); M(K2N); M(ABH);
  M(DCLOS); M(DX); M(XCOORD); M(YREG); M(CKAP1); M(APROF); M(VOLSTEP); M(KAP1N); M(KAP2N);
  M(KTIDE); M(ITIDE); M(IDXFILE);
}

template <class V, class G>
void visit_adapt(V& v, G& g) {
  const char* group = "TimeStepControl";
  M(DTADAPT); M(DTMIN); M(DTMAX); M(NSTABDTMIN); M(STABMIN); M(STABMAX); M(NQUIET);
  M(DTMINTICKS); M(DTMAXTICKS); M(QUIETSTEPS); M(TUNSTABLE); M(NREPEAT); M(NREPEATHIDDEN);
  M(NDTDOWN); M(NDTUP); M(OSCNOTE);
}

template <class V, class G>
void visit_budget(V& v, G& g) {
  const char* group = "BudgetDefs";
  M(NTORVV); M(ITORVV1); M(ITORVV2); M(NTORVQ); M(ITORVQ1); M(ITORVQ2);
}

// Not called from visit_groups: Writer::put and Reader::get run it for each DredgeEvent held in a
// member such as dredge_events, as they do visit_schedule for each Schedule.
template <class V, class G>
void visit_dredge_event(V& v, G& g) {
  const char* group = "DredgeEvent";
  M(inlet); M(event); M(IMOR); M(IDREDS); M(IDREDE); M(DREDVDAY); M(DREDV);
}

template <class V, class G>
void visit_schedule(V& v, G& g) {
  const char* group = "Schedule";
  M(steps); M(start); M(end);
}

template <class V, class G>
void visit_spd(V& v, G& g) {
  const char* group = "A2Spd";
  M(NNDG); M(IXNDG); M(INDXNDG); M(YNDG); M(PNDG); M(NDG); M(NDGS); M(IXDG); M(INDXDG); M(YDG);
  M(DDG); M(PDG); M(NGR); M(IXGR); M(YGR); M(PERM); M(PBG); M(QNX); M(IGRTYP); M(YDGTMP);
  M(YNDGTMP); M(NDB); M(DBI1); M(DBI2); M(DBY1); M(DBDEP1); M(DBY2); M(DBDEP2); M(NKTMETDB);
  M(NTRANDB); M(KTVAR); M(TRANDB); M(TRANBW); M(KTMETDB); M(HDB); M(BDB); M(SSDB); M(SHSDB);
  M(D50DB); M(PDB); M(NTIP); M(IXDB); M(YDB); M(DDB); M(NTP); M(IXTP); M(YTP); M(DTP); M(NWIN);
  M(NWINOPEN); M(IFNDG); M(IFDG); M(IFDB); M(IFSW); M(IFBF); M(NSW); M(ISWBEG); M(ISWEND);
  M(ISWBEGCELLS); M(ISWENDCELLS); M(SWY1); M(SWY2); M(NBF); M(BFDATS); M(BFDATE); M(IBFS);
  M(IBFE); M(YADD); M(BFSCHED); M(BFVOLPOS); M(BFVOLNEG); M(NBP); M(BPDATS); M(BPDATE); M(IBPS);
  M(IBPE); M(QBP); M(BPSCHED); M(BPVOLPOS); M(BPVOLNEG); M(INLETS); M(NINL); M(IINLS); M(IINLE);
  M(IINLIRV); M(INLFILNAM); M(IBYPL1); M(IBYPL2); M(IBYPR1); M(IBYPR2); M(VVSE); M(VVSF);
  M(VVSBL); M(VVSBR); M(VVSAL); M(VVSAR); M(VVSEQ); M(VVSFQ); M(VVSBQL); M(VVSBQR); M(VVSAQL);
  M(VVSAQR); M(YINLL); M(YINLR); M(JBCL); M(JBCR); M(IDREDG); M(NDRED); M(NDREDT);
  M(dredge_events); M(VDREDSUMPOS); M(VDREDSUMNEG); M(QIEL); M(QIER); M(QICL); M(QICR); M(QEBL);
  M(QEBR); M(QBAL); M(QBAR); M(QOUTL); M(QOUTR); M(QQCE); M(QQFE); M(VINSUM); M(VUTSUM);
  M(VIELSUM); M(VIERSUM); M(VICLSUM); M(VICRSUM); M(VUTLSUM); M(VUTRSUM); M(LDG); M(LDB);
  M(LINL); M(RBYP); M(IXDBTP); M(IXDBCC); M(IBURYDB); M(LXTP); M(IBURYTP);
}

template <class V, class G>
void visit_dwl(V& v, G& g) {
  const char* group = "A2Dwl";
  // YMDWL, HMWL and DLTDEPDB are input series, so a saved state checks them by fingerprint only.
  M(NWL); M(NWLSTEP); M(IWL); M(DTWL); SERIES(YMDWL); SERIES(HMWL); SERIES(DLTDEPDB);
  M(DTWLTICKS); M(TWL);
}

template <class V, class G>
void visit_tid(V& v, G& g) {
  const char* group = "A2Tid";
  M(NTIDSTA); M(ITIDSTA); M(NTIDREC); M(VTIDE); SERIES(YMDTID); SERIES(HMTID); M(TMPNX);
  SERIES(TMPTIDE); M(DTTID); M(NTIDSTEP); M(ITID); M(DTTIDTICKS); M(TTID);
}

template <class V, class G>
void visit_xrw(V& v, G& g) {
  const char* group = "A2Xrw";
  M(IWBND); M(WMDEP); M(HRF); M(TRF); M(ZRF); M(DRF); M(ZRFPRTOUT); M(KRF); M(CGRF); M(HCNGF);
  M(ZCNGF); M(ZCNGA); M(ZCNGADEG); M(ZOFFW); M(H1HRF); M(H1ZRF); M(YREGANG); M(YREGANGS);
}

template <class V, class G>
void visit_osw(V& v, G& g) {
  const char* group = "A2Osw";
  SERIES(YMD1); SERIES(HM1); M(HIN); M(TIN); M(AIN); M(YMD1NOW); M(HM1NOW); M(HOFF); M(TOFF);
  M(ZOFF); M(ZOFFREL); M(H1HOFF); M(H1TOFF); M(H1ZOFFREL); M(H1ZOFF); M(ISTEEPW); M(NANGOUT);
  M(MISSINGREAD); M(NMISSCALM); M(IPASTCOUNT);
}

template <class V, class G>
void visit_oth(V& v, G& g) {
  const char* group = "A2Other";
  M(Y); M(YINIT); M(YS); M(YOFFIN); M(DBY); M(DBYIN); M(YSIN); M(YOFF); M(YMAX); M(YMIN);
  M(YDIFF); M(VOLCCELL); M(VOLCLINEAR); M(VOLTOT); M(ZOC); M(ZSC); M(TANSC); M(ZSCRAW); M(DLTZ);
  M(HBR); M(ZBR); M(KBR); M(CGBR); M(DBR); M(SBR); M(NRF); M(WORK1); M(WORK2); M(WORK3);
  M(WORK4); M(WORK5); M(HB); M(ZB); M(CGB); M(HBTOT); M(ZBTOT); M(CGTOT); M(KBTOT); M(HZTOT);
  M(HB2); M(ZB2); M(ITRAP); M(THETA0); M(OMEGA); M(AKDEEP); M(WAVES_SEEN); M(SLOPE); M(Q);
  M(QDB); M(QQ); M(QSUM); M(QLSUM); M(QRSUM); M(QGSUM); M(QINST); M(VNTOT); M(VLTOT); M(VRTOT);
  M(VGTOT); M(VNTOTCUM); M(VLTOTCUM); M(VRTOTCUM); M(HSUM); M(ZBSSUM); M(QPOTSUM); M(ELAPSED);
  M(DTTICKS); M(DTCFGTICKS); M(DTSETTICKS); M(TEND); M(STARTDAY); M(IYEAR); M(IMONTH); M(DAY); M(DTWAVETICKS);
  M(TWAVE); M(DTSAVETICKS); M(TSAVE); M(TSAVED); M(TANNIV); M(NYEARS); M(NPRINT); M(FIRSTWARN);
  M(NTSREAL); M(LASTPRINT_SCALED); M(NOLOOP); M(QNMEAN); M(QLMEAN); M(QRMEAN); M(DD); M(YOLD);
  M(UM); M(VWAVE); M(VWIND); M(VL);
}

template <class V, class G>
void visit_dif(V& v, G& g) {
  const char* group = "A2Dif";
  M(IWIND); M(IOWIND); M(LAS); M(WINDB); M(NOSTRUCT); M(TIPK); M(TIPH); M(TIPZ); M(TIPCG);
  M(LTP); M(ZTIP); M(KDMAT); M(GROINAT); M(XW); M(ADB); M(AVGDDB); M(DBKRF); M(DBCGRF);
  M(SUMKTDB); M(AVGKTDB); M(DBKTMIN); M(DBKTMAX); M(NKTSTEP); M(KTFIRST); M(KTUPDATE);
  M(NEWWAVE); M(NEWWL); M(KDERROR); M(LASTWAVES);
}

template <class V, class G>
void visit_hyb(V& v, G& g) {
  const char* group = "A2Hyb";
  M(CSAVARIN); M(CSBVARIN); M(CSCACCVARIN); M(CSCEROVARIN); M(ICSANE); M(ICSBNE);
  M(ICSCACCNE); M(ICSCERONE); M(SLRWIDTHVARIN); M(ISLRWIDTHNE); M(TRENDVARIN); M(ITRENDNE);
  M(ICROSS); M(ISLR); M(ITREND); M(CSA); M(CSB); M(CSCACC); M(CSCERO); M(SLRRATE); M(SLRACCEL);
  M(SLRSLOPE); M(SLRW); M(TREND); M(YCS); M(YSL); M(YTR); M(VCSCELL); M(VSLCELL); M(VTRCELL);
  M(VCSTOT); M(VSLTOT); M(VTRTOT); M(SLNOW);
}

#undef M
#undef SERIES

// This order is the byte layout of a state; saving, both reading passes and naming must all go
// through this one function.
template <class V, class Mod>
void visit_groups(V& v, Mod& m) {
  visit_cfg(v, m.cfg);
  visit_spd(v, m.spd);
  visit_dwl(v, m.dwl);
  visit_tid(v, m.tid);
  visit_xrw(v, m.xrw);
  visit_osw(v, m.osw);
  visit_oth(v, m.oth);
  visit_dif(v, m.dif);
  visit_adapt(v, m.adapt);
  visit_budget(v, m.budget);
  visit_hyb(v, m.hyb);
}

// ---------------------------------------------------------------------------
// Fingerprints: FNV-1a over bytes.

struct Fingerprint {
  // Each byte is XORed into h and then multiplied, wrapping modulo 2^64.
  std::uint64_t h = 14695981039346656037ull;
  void add(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void add(const T& v) {
    // Only number types reach the byte hash; any other type fails to compile.
    static_assert(std::is_arithmetic_v<T>);
    add(&v, sizeof v);
  }
  // The size goes in before the data, so arrays with equal bytes but different lengths hash
  // differently.
  template <class T>
  void add(const Array1<T>& a) {
    add(a.size());
    add(a.data(), sizeof(T) * static_cast<std::size_t>(a.size()));
  }
  template <class T>
  void add(const Array2<T>& a) {
    add(a.rows());
    add(a.cols());
    add(a.data(), sizeof(T) * static_cast<std::size_t>(a.rows()) * static_cast<std::size_t>(a.cols()));
  }
};

// The input series of the set-up, by their fingerprint.
struct SeriesPrint {
  Fingerprint f;
  // Stored members are skipped here; only series reach the fingerprint.
  template <class T>
  void operator()(const char*, const char*, const T&) {}
  template <class T>
  void series(const char*, const char*, const T& s) {
    f.add(s);
  }
};

// The shape of a set-up that a state only fits: cells and grid,
// structures, stations and wave files, the processes switched on, and the
// input series.
std::uint64_t set_up_print(const Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Spd& s = m.spd;
  Fingerprint f;
  // Counts that fix the shape of the state are hashed as ints, including the number of open wave
  // files and the KDMAT dimensions.
  for (int v : {c.NX, c.IUNITS, c.NUMWAVES, static_cast<int>(m.io.wave.size()), c.NWAVREC,
                c.IREG, s.NNDG, s.NDG, s.NDGS, s.NGR, s.NDB, s.NTIP, s.NTP, s.NWIN, s.NSW,
                s.NBF, s.NBP, s.NINL, s.NDRED, m.budget.NTORVV, m.budget.NTORVQ, c.ITIDE,
                m.tid.NTIDSTA, m.tid.NTIDREC, s.KTVAR, m.dwl.NWL, m.hyb.ICROSS, m.hyb.ISLR,
                m.hyb.ITREND, m.dif.KDMAT.rows(), m.dif.KDMAT.cols()})
    f.add(v);
  // Walls run from 1 to NX+1 (e.g. NX = 100 gives walls 1..101), capped at MAXWALLS; cells below
  // run from 1 to NX, capped at MAXCELLS.
  for (int i = 1; i <= std::min(c.NX + 1, MAXWALLS); ++i) {
    f.add(c.DX(i));
    f.add(c.XCOORD(i));
  }
  for (int i = 1; i <= std::min(c.NX, MAXCELLS); ++i) f.add(c.YREG(i));
  SeriesPrint series;
  visit_groups(series, m);
  // The series walk has its own hash, which enters this one as a single 64-bit value.
  f.add(series.f.h);
  return f.h;
}

// ---------------------------------------------------------------------------
// Writing.

constexpr char kMagic[8] = {'S', 'H', 'X', 'S', 'T', 'A', 'T', 'E'};
// read_state refuses any other value, so a change to the layout needs a new number here.
constexpr std::uint32_t kVersion = 1;
// Stored in native byte order; on a machine of the other order it reads back as 0x04030201 and
// read_state refuses it.
constexpr std::uint32_t kByteOrder = 0x01020304u;
// The sizes of the stored number types, in the order int, long, long
// long, float, double, bool, std::int16_t.
constexpr unsigned char kSizes[] = {sizeof(int),    sizeof(long), sizeof(long long),
                                    sizeof(float),  sizeof(double), sizeof(bool),
                                    sizeof(std::int16_t)};

// The number of leading entries up to the last one whose bytes are not all
// zero: the rest is stored as its count alone.
template <class T>
std::size_t stored_length(const T* p, std::size_t n) {
  // Compared by bytes, so a -0.0 counts as non-zero and is kept exactly; e.g. {3, 0, 5, 0, 0}
  // gives 3 and an all-zero array gives 0.
  const T zero{};  // all bytes zero for the number types
  while (n > 0 && std::memcmp(&p[n - 1], &zero, sizeof(T)) == 0) --n;
  return n;
}

// The visitor for saving: every stored member is appended to out in visit order, by the put
// overload chosen by its type.
class Writer {
 public:
  std::string out;

  void bytes(const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }
  template <class T>
  void number(const T& v) {
    static_assert(std::is_arithmetic_v<T>);
    bytes(&v, sizeof v);
  }

  template <class T>
  void operator()(const char*, const char*, const T& member) {
    put(member);
  }
  template <class T>
  void series(const char*, const char*, const T&) {}

  template <class T>
  void put(const T& v) {
    static_assert(std::is_arithmetic_v<T>);
    number(v);
  }
  // A text is its length as a 64-bit count followed by its raw bytes, with no terminator.
  void put(const std::string& s) {
    number(static_cast<std::uint64_t>(s.size()));
    bytes(s.data(), s.size());
  }
  void put(const Schedule& s) { visit_schedule(*this, s); }
  void put(const DredgeEvent& e) { visit_dredge_event(*this, e); }
  // A count, then each element; Reader requires that count to equal the size of the model's own
  // list, so restoring never resizes a list.
  template <class T>
  void put(const std::vector<T>& list) {
    number(static_cast<std::uint64_t>(list.size()));
    for (const T& x : list) put(x);
  }
  template <class T>
  void put(const Array1<T>& a) {
    // The reading side reads this size back as an int.
    number(a.size());
    entries(a.data(), static_cast<std::size_t>(a.size()));
  }
  template <class T>
  void put(const Array2<T>& a) {
    number(a.rows());
    number(a.cols());
    entries(a.data(), static_cast<std::size_t>(a.rows()) * static_cast<std::size_t>(a.cols()));
  }

 private:
  template <class T>
  void entries(const T* p, std::size_t n) {
    // Number arrays keep only their leading entries up to the last non-zero one; arrays of other
    // types put each element in full.
    if constexpr (std::is_arithmetic_v<T>) {
      const std::size_t k = stored_length(p, n);
      number(static_cast<std::uint64_t>(k));
      bytes(p, k * sizeof(T));
    } else {
      for (std::size_t i = 0; i < n; ++i) put(p[i]);
    }
  }
};

// ---------------------------------------------------------------------------
// Reading: a first pass checks the bytes against the model without writing
// anything, a second one writes.

[[noreturn]] void refuse(const std::string& why) {
  // Every refusal, from either pass, is a std::invalid_argument carrying this prefix and a reason.
  throw std::invalid_argument("the bytes are no state of this model: " + why);
}

// With write false it reads, advances and checks exactly as the storing pass does, but stores
// nothing into the model.
class Reader {
 public:
  Reader(std::string_view in, bool write) : in_(in), write_(write) {}

  bool at_end() const { return pos_ == in_.size(); }

  void bytes(void* p, std::size_t n) {
    // Compared as n against the bytes left rather than pos_ + n against the size, so a huge n
    // cannot overflow; pos_ never passes the size.
    if (n > in_.size() - pos_) refuse("they end early");
    if (write_ && n > 0) std::memcpy(p, in_.data() + pos_, n);
    pos_ += n;
  }
  template <class T>
  T number() {
    static_assert(std::is_arithmetic_v<T>);
    T v{};
    // Numbers are always read into a local, even in the checking pass, because sizes and counts
    // are needed for the checks.
    if (sizeof v > in_.size() - pos_) refuse("they end early");
    std::memcpy(&v, in_.data() + pos_, sizeof v);
    pos_ += sizeof v;
    return v;
  }

  template <class T>
  void operator()(const char* group, const char* name, T& member) {
    // Nested DredgeEvent and Schedule fields come through here too, so a mismatch names the
    // innermost member being read.
    group_ = group;
    name_ = name;
    get(member);
  }
  template <class T>
  void series(const char*, const char*, T&) {}

  template <class T>
  void get(T& v) {
    static_assert(std::is_arithmetic_v<T>);
    const T x = number<T>();
    if (write_) v = x;
  }
  // A text, whether or not this pass writes.
  std::string text() {
    const auto n = number<std::uint64_t>();
    // The length is checked against the bytes left before any string is built, so a corrupt count
    // is refused rather than allocated.
    if (n > in_.size() - pos_) refuse("they end early");
    std::string s(in_.data() + pos_, static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return s;
  }
  void get(std::string& s) {
    std::string t = text();
    if (write_) s = std::move(t);
  }
  void get(Schedule& s) { visit_schedule(*this, s); }
  void get(DredgeEvent& e) { visit_dredge_event(*this, e); }
  template <class T>
  void get(std::vector<T>& list) {
    const auto n = number<std::uint64_t>();
    // The list must already hold as many elements as the bytes do.
    if (n != list.size()) mismatch();
    for (T& x : list) get(x);
  }
  template <class T>
  void get(Array1<T>& a) {
    // Only the size is compared; the model's array is never resized.
    if (number<int>() != a.size()) mismatch();
    entries(a.data(), static_cast<std::size_t>(a.size()));
  }
  template <class T>
  void get(Array2<T>& a) {
    const int rows = number<int>();
    const int cols = number<int>();
    if (rows != a.rows() || cols != a.cols()) mismatch();
    entries(a.data(), static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  }

 private:
  [[noreturn]] void mismatch() const {
    refuse(std::string("the size of ") + group_ + "." + name_ + " differs");
  }
  template <class T>
  void entries(T* p, std::size_t n) {
    if constexpr (std::is_arithmetic_v<T>) {
      const auto k = number<std::uint64_t>();
      // More stored entries than the array holds is refused.
      if (k > n) mismatch();
      bytes(p, static_cast<std::size_t>(k) * sizeof(T));
      // Entries trimmed when saving become zero again: for n = 5 and k = 3, three entries are
      // copied and two are zeroed.
      if (write_ && k < n) std::memset(p + k, 0, (n - static_cast<std::size_t>(k)) * sizeof(T));
    } else {
      for (std::size_t i = 0; i < n; ++i) get(p[i]);
    }
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  bool write_;
  const char* group_ = "";
  const char* name_ = "";
};

// The run's own state beside the groups: the warnings tallied and where
// each wave file is read on.
void put_io(Writer& w, const Io& io) {
  // Each warning tally is its message id as an int, its count and its first line as a text; each
  // wave file is its offset, line and end flag.
  w.number(static_cast<std::uint64_t>(io.warnings.size()));
  for (const Io::WarningTally& t : io.warnings) {
    w.number(static_cast<int>(t.id));
    w.number(t.count);
    w.put(t.first_line);
  }
  w.number(static_cast<std::uint64_t>(io.wave.size()));
  for (const InputText& f : io.wave) {
    const InputText::Position p = f.position();
    w.number(p.offset);
    w.number(p.line);
    w.number(p.at_end);
  }
}

void get_io(Reader& r, Io& io, bool write) {
  const auto n = r.number<std::uint64_t>();
  // A bound on the tally count, so that a corrupt count is refused before the loop runs on it.
  if (n > 1000000) refuse("they hold too many warnings");
  std::vector<Io::WarningTally> warnings;
  for (std::uint64_t k = 0; k < n; ++k) {
    const int id = r.number<int>();
    // The id is checked against Msg::Count before it is cast, so it always names an existing
    // message.
    if (id < 0 || id >= static_cast<int>(Msg::Count)) refuse("a warning is not a message");
    const long long count = r.number<long long>();
    warnings.push_back({static_cast<Msg>(id), count, r.text()});
  }
  // Positions are kept only for as many wave files as this model has open, one per file in order.
  if (r.number<std::uint64_t>() != io.wave.size()) refuse("the number of wave files differs");
  std::vector<InputText::Position> positions(io.wave.size());
  for (InputText::Position& p : positions) {
    p.offset = r.number<long long>();
    p.line = r.number<long>();
    p.at_end = r.number<bool>();
  }
  // Everything above was read into locals, so the checking pass ends here with io untouched.
  if (!write) return;
  io.warnings = std::move(warnings);
  // Each wave file is moved to where its reading stood when the state was saved.
  for (std::size_t k = 0; k < positions.size(); ++k) io.wave[k].seek(positions[k]);
}

void read_state(Model& m, std::string_view bytes, bool write) {
  // substr never runs past the end, so input shorter than the magic yields a shorter view and is
  // refused.
  if (bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic))
    refuse("they do not start as a state");
  Reader r(bytes.substr(sizeof kMagic), write);
  if (r.number<std::uint32_t>() != kVersion) refuse("they are of another version");
  if (r.number<std::uint32_t>() != kByteOrder) refuse("they were saved on a machine of another byte order");
  // Each size byte must equal this machine's size of the same type, in kSizes order.
  for (unsigned char size : kSizes)
    if (r.number<unsigned char>() != size) refuse("they were saved with other number sizes");
  // NX is checked before the fingerprint so that a different cell count gets its own message with
  // both numbers.
  const int nx = r.number<int>();
  if (nx != m.cfg.NX)
    refuse("they were saved from a model of " + std::to_string(nx) + " cells, this one has " +
           std::to_string(m.cfg.NX));
  // The fingerprint is recomputed from this model; it must equal the one the saving model wrote.
  if (r.number<std::uint64_t>() != set_up_print(m))
    refuse("they were saved from a model of another set-up (grid, structures, stations, "
           "processes or input series)");
  visit_groups(r, m);
  get_io(r, m.io, write);
  // Bytes left over after the last wave position are refused as well.
  if (!r.at_end()) refuse("they go on after the state");
}

// Collects the names of the members.
struct Names {
  std::vector<std::string> names;
  template <class T>
  void operator()(const char* group, const char* name, const T&) {
    // Stored members and series are named alike, as group.name.
    names.push_back(std::string(group) + "." + name);
  }
  template <class T>
  void series(const char* group, const char* name, const T&) {
    names.push_back(std::string(group) + "." + name);
  }
};

}  // namespace

std::string save_state(const Model& m) {
  Writer w;
  // The reserve only spares early reallocations; out still grows past it as needed.
  w.out.reserve(1 << 18);
  w.bytes(kMagic, sizeof kMagic);
  w.number(kVersion);
  w.number(kByteOrder);
  for (unsigned char size : kSizes) w.number(size);
  w.number(m.cfg.NX);
  // The fingerprint of the saving model; read_state compares it with the same fingerprint computed
  // on its own model.
  w.number(set_up_print(m));
  visit_groups(w, m);
  put_io(w, m.io);
  return std::move(w.out);
}

void restore_state(Model& m, std::string_view bytes) {
  // The checking pass throws before anything is stored; the storing pass then reads the same bytes
  // against unchanged sizes.
  read_state(m, bytes, false);
  read_state(m, bytes, true);
}

std::vector<std::string> state_member_names() {
  Names n;
  std::ostringstream console;
  // A fresh model that reports into a console stream that is never read; only its members' names
  // are used.
  const auto model = std::make_unique<Model>(console);
  visit_groups(n, *model);
  DredgeEvent e;
  // Names does not descend into a member's elements, so the fields of DredgeEvent and Schedule are
  // named by visiting a default one of each.
  visit_dredge_event(n, e);
  Schedule s;
  visit_schedule(n, s);
  return n.names;
}

}  // namespace shoalix
