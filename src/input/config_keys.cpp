#include "input/config_keys.hpp"

#include <algorithm>

#include "core/free_format.hpp"
#include "core/text_utils.hpp"
#include "model/model.hpp"

namespace shoalix {

const char* value_form_name(ValueForm form) {
  switch (form) {
    case ValueForm::Marker: return "marker";
    case ValueForm::Real: return "real";
    case ValueForm::Integer: return "integer";
    case ValueForm::RealList: return "list of reals";
    case ValueForm::IntegerList: return "list of integers";
    case ValueForm::IntegerField: return "integer field";
    case ValueForm::LogicalField: return "logical field";
    case ValueForm::Text: return "text";
    case ValueForm::FileName: return "file name";
    case ValueForm::Record: return "record";
  }
  return "";
}

// ---------------------------------------------------------------------------
// Value readers

void KeyLine::invalid() const {
  stop(m, Msg::InvalidConfigData,
       {std::string(record_.substr(0, std::min<std::size_t>(record_.size(), 52)))});
}

void KeyLine::too_many(std::string_view key, int limit) const {
  stop(m, Msg::TooManyEntries, {std::string(key), std::to_string(limit)});
}

namespace {

template <class T, class Parse>
void read_one(const KeyLine& l, std::string_view value, T& target, Parse parse) {
  T v{};
  const auto status = read_record_items(value, 1, [&](int, const std::string& text) {
    if (!parse(text, v)) return false;
    target = v;
    return true;
  });
  if (status != ReadStatus::Ok) l.invalid();
}

}  // namespace

void KeyLine::real(float& target) const { read_one(*this, value_, target, parse_float); }
void KeyLine::real(double& target) const { read_one(*this, value_, target, parse_real); }
void KeyLine::integer(int& target) const { read_one(*this, value_, target, parse_int); }

int KeyLine::integer_field() const {
  std::string digits;
  for (std::size_t i = 0; i < std::min<std::size_t>(8, value_.size()); ++i)
    if (value_[i] != ' ') digits += value_[i];
  if (digits.empty()) return 0;
  int v = 0;
  if (!parse_int(digits, v)) invalid();
  return v;
}

bool KeyLine::logical_field() const {
  const std::string_view field = value_.substr(0, std::min<std::size_t>(7, value_.size()));
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i < field.size() && field[i] == '.') ++i;
  if (i < field.size()) {
    if (field[i] == 'T' || field[i] == 't') return true;
    if (field[i] == 'F' || field[i] == 'f') return false;
  }
  invalid();
}

std::string KeyLine::text(std::size_t width) const {
  std::string t(value_.substr(0, std::min(width, value_.size())));
  t.resize(width, ' ');
  return t;
}

std::string KeyLine::file_name() const {
  std::string name(value_);
  if (!name.empty() && name[0] == '"') {
    name.erase(0, 1);
    const auto q = name.find('"');
    if (q != std::string::npos) name[q] = ' ';
  }
  if (name.size() > 255) name.resize(255);
  return trimmed(name);
}

void KeyLine::real_list(Array1<float>& target) const {
  const auto status = read_record_items(value_, target.size(), [&](int i, const std::string& t) {
    return parse_float(t, target(i));
  });
  if (status != ReadStatus::Ok) invalid();
}

void KeyLine::integer_list(Array1<int>& target) const {
  const auto status = read_record_items(value_, target.size(), [&](int i, const std::string& t) {
    return parse_int(t, target(i));
  });
  if (status != ReadStatus::Ok) invalid();
}

std::vector<std::string> KeyLine::items(int n) const {
  std::vector<std::string> out;
  const auto status = read_record_items(value_, n, [&](int, const std::string& t) {
    out.push_back(t);
    return true;
  }, /*slash_ends=*/false);
  if (status != ReadStatus::Ok) invalid();
  return out;
}

std::string KeyLine::record_file(const std::string& item) { return trimmed(item.substr(0, 255)); }

std::string named_file(const ConfigKey& k, const KeyLine& line, std::vector<std::string>& items) {
  items.clear();
  if (k.file == FileUse::None) return {};
  if (k.file_item == 0) return line.file_name();
  items = line.items(k.file_item);
  const auto at = static_cast<std::size_t>(k.file_item - 1);
  return at < items.size() ? KeyLine::record_file(items[at]) : std::string();
}

// ---------------------------------------------------------------------------
// Handlers

namespace {

// Opens an input stream for a key; a failure of the open (not a missing
// file) stops the run with the key's message.
void open_input(const KeyLine& l, InputText& stream, const std::string& name, Msg failure) {
  if (stream.open(name, l.m.io.path_of(name)) == InputText::OpenStatus::Failed) stop(l.m, failure);
}

// Appends one value to a list key with its own running count. Entries beyond
// the capacity are never stored; with stop_when_full the run stops instead.
template <class T>
void append(KeyLine& l, const char* key, Array1<T>& list, int capacity, T value,
            bool stop_when_full) {
  int& n = l.count(key);
  if (n >= capacity) {
    if (stop_when_full) l.too_many(key, capacity);
    ++n;
    return;
  }
  list(++n) = value;
}

float read_real(KeyLine& l) {
  float v = 0.0f;
  l.real(v);
  return v;
}

void append_real(KeyLine& l, const char* key, Array1<float>& list, int capacity,
                 bool stop_when_full) {
  append(l, key, list, capacity, read_real(l), stop_when_full);
}

void append_field(KeyLine& l, const char* key, Array1<int>& list, int capacity,
                  bool stop_when_full) {
  append(l, key, list, capacity, l.integer_field(), stop_when_full);
}

// Position of the latest entry of another key; a line that comes before any
// such entry has nothing to belong to.
int latest(KeyLine& l, int count, int capacity) {
  if (count < 1 || count > capacity) l.invalid();
  return count;
}

// Inlet reservoir values that may not be zero.
void append_equilibrium(KeyLine& l, const char* key, Array1<float>& list) {
  float v = read_real(l);
  if (v == 0.0f) {
    v = 0.00001f;
    report(l.m, Msg::ReservoirZero, {key});
  }
  append(l, key, list, dim::MAXINLETS, v, true);
}

// The dredging event (inlet NINL, event NDRED) of the latest IMOR line; a
// line before the first IMOR line of the current inlet has no event.
DredgeEvent& current_event(KeyLine& l) {
  A2Spd& s = l.m.spd;
  if (s.NINL < 1 || s.NINL > dim::MAXINLETS || s.NDRED < 1 || s.NDREDT(s.NINL) != s.NDRED)
    l.invalid();
  for (auto it = s.dredge_events.rbegin(); it != s.dredge_events.rend(); ++it)
    if (it->inlet == s.NINL && it->event == s.NDRED) return *it;
  s.dredge_events.push_back(DredgeEvent{s.NINL, s.NDRED});
  return s.dredge_events.back();
}

int record_int(KeyLine& l, const std::string& text) {
  int v = 0;
  if (!parse_int(text, v)) l.invalid();
  return v;
}

float record_real(KeyLine& l, const std::string& text) {
  float v = 0.0f;
  if (!parse_float(text, v)) l.invalid();
  return v;
}

void wave_station(KeyLine& l) {
  const auto v = l.items(4);
  if (v.size() < 4) l.invalid();
  const int cell = record_int(l, v[0]);
  const float depth = record_real(l, v[1]);
  const int records = record_int(l, v[2]);
  Model& m = l.m;
  int& n = l.count("WAVEID");
  if (n >= MAXWALLS) l.too_many("WAVEID", MAXWALLS);
  ++n;
  m.xrw.IWBND(n) = cell;
  m.xrw.WMDEP(n) = depth;
  m.cfg.NWAVREC = records;
  m.cfg.WAVINFIL = KeyLine::record_file(v[3]);
  m.console(FreeRecord() << "Opening Wave Input File: " << m.cfg.WAVINFIL);
  m.io.wave.resize(static_cast<std::size_t>(n));
  m.io.wave_dated.resize(static_cast<std::size_t>(n));
  m.io.wave_dated[static_cast<std::size_t>(n - 1)] = records != 0 ? 1 : 0;
  open_input(l, m.io.wave[static_cast<std::size_t>(n - 1)], m.cfg.WAVINFIL,
             Msg::CannotOpenWaveFile);
}

void water_level_file(KeyLine& l) {
  const auto v = l.items(2);
  if (v.size() < 2) l.invalid();
  Model& m = l.m;
  m.dwl.NWL = record_int(l, v[0]);
  m.cfg.DWLFIL = KeyLine::record_file(v[1]);
  m.console(FreeRecord() << "Opening Water Level Input File: " << m.cfg.DWLFIL);
  open_input(l, m.io.water_level, m.cfg.DWLFIL, Msg::CannotOpenWaterLevelFile);
}

void tide_station(KeyLine& l) {
  const auto v = l.items(3);
  if (v.size() < 3) l.invalid();
  Model& m = l.m;
  const int cell = record_int(l, v[0]);
  const int records = record_int(l, v[1]);
  int& n = l.count("TIDEFILE");
  if (n >= MAXWALLS) l.too_many("TIDEFILE", MAXWALLS);
  ++n;
  m.tid.ITIDSTA(n) = cell;
  m.tid.NTIDREC = records;
  m.tid.NTIDSTA = n;
  m.cfg.TIDFIL = KeyLine::record_file(v[2]);
  m.cfg.ITIDE = 1;
  m.console(FreeRecord() << "Opening Tidal Current Input File: " << m.cfg.TIDFIL);
  m.io.tide.resize(static_cast<std::size_t>(n));
  open_input(l, m.io.tide[static_cast<std::size_t>(n - 1)], m.cfg.TIDFIL,
             Msg::CannotOpenTidalFile);
}

// The print file is only named here: it is opened once every input file is
// known, so that it can never replace one of them. The prefix of the other
// output files is the print file's name up to and including the first
// period of its file-name part, folder kept (out/run.prt gives out/run.).
void print_file(KeyLine& l) {
  Model& m = l.m;
  m.cfg.PRTFIL = l.file_name();
  const std::string& name = m.cfg.PRTFIL;
  const auto slash = name.find_last_of('/');
  const auto point = name.find('.', slash == std::string::npos ? 0 : slash + 1);
  m.cfg.IRVFILPREFIX = point == std::string::npos ? std::string() : name.substr(0, point + 1);
}

// The volume of a dredging event over the duration of the last DRDAY line,
// kept as a volume per day; the volume per step follows the step length
// (derive_time_step_quantities).
void dredged_volume(KeyLine& l) {
  DredgeEvent& e = current_event(l);
  const float v = read_real(l);
  if (!l.reader.drday_seen || l.reader.drday == 0.0f) l.invalid();
  e.DREDVDAY = v / l.reader.drday;
}

// A coefficient of the cross-shore response, or a rate of the sea level:
// its line switches the process on.
void cross_shore_coefficient(KeyLine& l, Array1<float>& segments) {
  l.real_list(segments);
  l.m.hyb.ICROSS = 1;
}
void sea_level_rate(KeyLine& l, float& rate) {
  l.real(rate);
  l.m.hyb.ISLR = 1;
}
void trend_rate(KeyLine& l) {
  l.real_list(l.m.hyb.TRENDVARIN);
  l.m.hyb.ITREND = 1;
}

#define KEY(name, form, topic, def, body) \
  ConfigKey { name, ValueForm::form, topic, def, [](KeyLine& l) { body; } }
#define EXTENSION_KEY(name, form, topic, def, body) \
  ConfigKey { name, ValueForm::form, topic, def, [](KeyLine& l) { body; }, true }
// A key whose lines name a file the run reads or writes (`use`), the whole
// value or free-format item `item` of the record.
#define FILE_KEY(name, form, topic, def, use, item, body) \
  ConfigKey { name, ValueForm::form, topic, def, [](KeyLine& l) { body; }, false, FileUse::use, item }

constexpr int NBW = dim::MAXBWLIST;
constexpr int NIN = dim::MAXINLETS;

const std::vector<ConfigKey> kKeys = {
    // Run identity and files
    KEY("SHOALIX", Marker, "files", "absent", (void)l),
    KEY("TITLE", Text, "files", "blank",
        l.m.cfg.TITLE = l.text(64);
        l.m.console(FreeRecord() << "Simulation Title: " << trimmed(l.m.cfg.TITLE))),
    FILE_KEY("INIFILE", FileName, "files", "blank", Input, 0,
        l.m.cfg.SHRINIFIL = l.file_name();
        l.m.console(FreeRecord() << "Reading Initial Shoreline: " << l.m.cfg.SHRINIFIL);
        open_input(l, l.m.io.shoreline, l.m.cfg.SHRINIFIL, Msg::CannotOpenShoreline)),
    FILE_KEY("REGFILE", FileName, "files", "blank", Input, 0,
        l.m.cfg.SHRREGFIL = l.file_name();
        l.m.console(FreeRecord() << "Reading Regional Shoreline: " << l.m.cfg.SHRREGFIL);
        open_input(l, l.m.io.regional, l.m.cfg.SHRREGFIL, Msg::CannotOpenRegional)),
    KEY("NUMWAVES", IntegerField, "files", "0", l.m.cfg.NUMWAVES = l.integer_field()),
    FILE_KEY("WAVEID", Record, "files", "none", Input, 4, wave_station(l)),
    FILE_KEY("WLFILE", Record, "files", "0, blank", Input, 2, water_level_file(l)),
    FILE_KEY("TIDEFILE", Record, "files", "none", Input, 3, tide_station(l)),
    KEY("KTIDE", Real, "files", "1.0", l.real(l.m.cfg.KTIDE)),
    FILE_KEY("PRFILE", FileName, "files", "blank", Output, 0, print_file(l)),
    FILE_KEY("DXFILE", FileName, "files", "blank", Input, 0,
        l.m.cfg.DXFIL = l.file_name();
        l.m.console(FreeRecord() << "Reading Variable Grid Cell Spacing File: " << l.m.cfg.DXFIL)),
    KEY("GENUNITS", Text, "files", "(ft)", l.m.cfg.GENUNITS = l.text(6)),

    // Grid and time
    KEY("X0", Real, "grid", "0.0", l.real(l.m.cfg.X0)),
    KEY("Y0", Real, "grid", "0.0", l.real(l.m.cfg.Y0)),
    KEY("AZIMUTH", Real, "grid", "0.0",
        l.real(l.m.cfg.AZIMUTH);
        l.m.cfg.AZIMREF = l.m.cfg.AZIMUTH - 90.0f),
    KEY("NX", Integer, "grid", "0", l.integer(l.m.cfg.NX)),
    KEY("DX", RealList, "grid", "all 0", Array1<float> dx(MAXCELLS);
        for (int i = 1; i <= MAXCELLS; ++i) dx(i) = l.m.cfg.DX(i);
        l.real_list(dx);
        for (int i = 1; i <= MAXCELLS; ++i) l.m.cfg.DX(i) = dx(i)),
    KEY("SIMDATS", IntegerField, "grid", "0", l.m.cfg.SIMDATS = l.integer_field()),
    KEY("SIMDATE", IntegerField, "grid", "0", l.m.cfg.SIMDATE = l.integer_field()),
    KEY("DT", Real, "grid", "0.0", l.real(l.m.cfg.DT)),
    KEY("DTSAVE", Real, "grid", "0.0", l.real(l.m.cfg.DTSAVE)),

    // Alongshore-varying parameters
    KEY("K1", RealList, "alongshore", "all 0", l.real_list(l.m.cfg.K1VARIN)),
    KEY("IK1END", IntegerList, "alongshore", "all 0", l.integer_list(l.m.cfg.IK1NE)),
    KEY("K2", RealList, "alongshore", "all 0", l.real_list(l.m.cfg.K2VARIN)),
    KEY("IK2END", IntegerList, "alongshore", "all 0", l.integer_list(l.m.cfg.IK2NE)),
    KEY("HAMP", RealList, "alongshore", "all 0", l.real_list(l.m.cfg.HCNGFVARIN)),
    KEY("IHAMPEND", IntegerList, "alongshore", "all 0", l.integer_list(l.m.cfg.IHCNGFNE)),
    KEY("THETAAMP", RealList, "alongshore", "all 0", l.real_list(l.m.cfg.ZCNGFVARIN)),
    KEY("ITHETAAMPEND", IntegerList, "alongshore", "all 0", l.integer_list(l.m.cfg.IZCNGFNE)),
    KEY("THETADEL", RealList, "alongshore", "all 0", l.real_list(l.m.cfg.ZCNGAVARIN)),
    KEY("ITHETADELEND", IntegerList, "alongshore", "all 0", l.integer_list(l.m.cfg.IZCNGANE)),
    KEY("BERMHT", RealList, "alongshore", "all 0", l.real_list(l.m.cfg.ABHVARIN)),
    KEY("IBERMHTEND", IntegerList, "alongshore", "all 0", l.integer_list(l.m.cfg.IABHNE)),
    KEY("DCLOS", RealList, "alongshore", "all 0", l.real_list(l.m.cfg.DCLOSVARIN)),
    KEY("IDCLOSEND", IntegerList, "alongshore", "all 0", l.integer_list(l.m.cfg.IDCLOSNE)),

    // Print control, time-step control, waves, sediment
    KEY("PRTOUT", LogicalField, "control", "true", l.m.cfg.PRTOUT = l.logical_field()),
    KEY("PRWARN", LogicalField, "control", "true", l.m.cfg.PRWARN = l.logical_field()),
    KEY("PRDATE", IntegerField, "control", "none",
        const int v = l.integer_field();
        int& n = l.m.cfg.NOUT;
        if (n < dim::MAXPRINTS) l.m.cfg.TOUT(n + 1) = v;
        ++n),
    KEY("ISMOOTH", IntegerField, "control", "11", l.m.cfg.ISMOOTH = l.integer_field()),
    KEY("IREG", IntegerField, "control", "0", l.m.cfg.IREG = l.integer_field()),
    KEY("DTADAPT", Integer, "control", "0", l.integer(l.m.adapt.DTADAPT)),
    KEY("DTMIN", Real, "control", "0.0", l.real(l.m.adapt.DTMIN)),
    KEY("DTMAX", Real, "control", "0.0", l.real(l.m.adapt.DTMAX)),
    KEY("NSTABDTMIN", Real, "control", "0.0", l.real(l.m.adapt.NSTABDTMIN)),
    KEY("STABMIN", Real, "control", "0.5", l.real(l.m.adapt.STABMIN)),
    KEY("STABMAX", Real, "control", "0.5", l.real(l.m.adapt.STABMAX)),
    KEY("GAMMA", Real, "control", "0.78", l.real(l.m.cfg.GAMMA)),
    KEY("WAVREGANG", Integer, "control", "0", l.integer(l.m.cfg.WAVREGANG)),
    KEY("IWAVREGSMOOTH", Integer, "control", "0", l.integer(l.m.cfg.IWAVREGSMOOTH)),
    KEY("WAVUNITS", Text, "control", "(m)", l.m.cfg.WAVUNITS = l.text(6)),
    KEY("D50", Real, "control", "0.0", l.real(l.m.cfg.D50)),

    // Lateral boundaries
    KEY("LBCTYPE", IntegerField, "boundaries", "0", l.m.cfg.LBCTYPE = l.integer_field()),
    KEY("LMOVY", Real, "boundaries", "0.0", l.real(l.m.cfg.LMOVY)),
    KEY("LMOVPER", IntegerField, "boundaries", "0", l.m.cfg.LMOVPER = l.integer_field()),
    KEY("LGROINY", Real, "boundaries", "0.0", l.real(l.m.cfg.LGROINY)),
    KEY("RBCTYPE", IntegerField, "boundaries", "0", l.m.cfg.RBCTYPE = l.integer_field()),
    KEY("RMOVY", Real, "boundaries", "0.0", l.real(l.m.cfg.RMOVY)),
    KEY("RMOVPER", IntegerField, "boundaries", "0", l.m.cfg.RMOVPER = l.integer_field()),
    KEY("RGROINY", Real, "boundaries", "0.0", l.real(l.m.cfg.RGROINY)),

    // Groins
    KEY("IXNDG", IntegerField, "groins", "none",
        const int v = l.integer_field();
        int& n = l.m.spd.NNDG;
        if (n < dim::MAXNDG) {
          l.m.spd.IXNDG(n + 1) = v;
          l.m.spd.INDXNDG(n + 1) = n + 1;
        }
        ++n),
    KEY("YNDG", Real, "groins", "none", append_real(l, "YNDG", l.m.spd.YNDG, dim::MAXNDG, false)),
    KEY("PNDG", Real, "groins", "none", append_real(l, "PNDG", l.m.spd.PNDG, dim::MAXNDG, false)),
    KEY("IXDG", IntegerField, "groins", "none",
        const int v = l.integer_field();
        int& n = l.m.spd.NDG;
        if (n < dim::MAXNDG) {
          l.m.spd.IXDG(n + 1) = v;
          l.m.spd.INDXDG(n + 1) = n + 1;
        }
        ++n),
    KEY("YDG", Real, "groins", "none", append_real(l, "YDG", l.m.spd.YDG, dim::MAXNDG, false)),
    KEY("DDG", Real, "groins", "none",
        const float v = read_real(l);
        l.reader.last_ddg_zero = v == 0.0f;
        append(l, "DDG", l.m.spd.DDG, dim::MAXNDG, v, false)),
    KEY("PDG", Real, "groins", "none", append_real(l, "PDG", l.m.spd.PDG, dim::MAXNDG, false)),

    // Detached breakwaters
    KEY("DBI1", IntegerField, "breakwaters", "none",
        const int v = l.integer_field();
        int& n = l.m.spd.NDB;
        if (n < NBW) l.m.spd.DBI1(n + 1) = v;
        ++n),
    KEY("DBY1", Real, "breakwaters", "none", append_real(l, "DBY1", l.m.spd.DBY1, NBW, false)),
    KEY("DBDEP1", Real, "breakwaters", "none", append_real(l, "DBDEP1", l.m.spd.DBDEP1, NBW, false)),
    KEY("DBI2", IntegerField, "breakwaters", "none", append_field(l, "DBI2", l.m.spd.DBI2, NBW, false)),
    KEY("DBY2", Real, "breakwaters", "none", append_real(l, "DBY2", l.m.spd.DBY2, NBW, false)),
    KEY("DBDEP2", Real, "breakwaters", "none", append_real(l, "DBDEP2", l.m.spd.DBDEP2, NBW, false)),
    KEY("TRANDB", Real, "breakwaters", "none",
        append_real(l, "TRANDB", l.m.spd.TRANDB, NBW, false);
        l.m.spd.NTRANDB = l.count("TRANDB");
        l.m.spd.KTVAR = 0),
    KEY("IDB1", IntegerField, "breakwaters", "not kept", (void)l.integer_field()),
    KEY("IDBN", IntegerField, "breakwaters", "not kept", (void)l.integer_field()),
    KEY("KTMETDB", IntegerField, "breakwaters", "none",
        const int v = l.integer_field();
        int& k = l.m.spd.NKTMETDB;
        if (k < NBW) {
          ++k;
          l.m.spd.KTMETDB(k) = v;
          if (v == ktmetdb::RUBBLE_MOUND || v == ktmetdb::SUBMERGED) l.m.spd.PDB(k) = 1.0f;
          if (v == ktmetdb::CREST_WIDTH) l.m.spd.D50DB(k) = 0.0f;
        }
        l.m.spd.KTVAR = 1),
    KEY("HDB", Real, "breakwaters", "none", append_real(l, "HDB", l.m.spd.HDB, NBW, false)),
    KEY("BDB", Real, "breakwaters", "none", append_real(l, "BDB", l.m.spd.BDB, NBW, false)),
    KEY("SSDB", Real, "breakwaters", "none", append_real(l, "SSDB", l.m.spd.SSDB, NBW, false)),
    KEY("SHSDB", Real, "breakwaters", "none", append_real(l, "SHSDB", l.m.spd.SHSDB, NBW, false)),
    KEY("D50DB", Real, "breakwaters", "none",
        l.real(l.m.spd.D50DB(latest(l, l.m.spd.NKTMETDB, NBW)))),
    KEY("PDB", Real, "breakwaters", "none",
        l.real(l.m.spd.PDB(latest(l, l.m.spd.NKTMETDB, NBW)))),

    // Water level, seawalls
    KEY("DTWL", Real, "seawalls", "0.0", l.real(l.m.dwl.DTWL)),
    KEY("ISWBEG", IntegerField, "seawalls", "none",
        const int v = l.integer_field();
        l.m.spd.ISWBEG = v;
        if (l.m.spd.NSW >= MAXCELLS) l.too_many("ISWBEG", MAXCELLS);
        l.m.spd.ISWBEGCELLS(++l.m.spd.NSW) = v;
        l.m.spd.ISWENDCELLS(l.m.spd.NSW) = A2Spd::SEAWALL_END_MISSING),
    KEY("ISWEND", IntegerField, "seawalls", "none",
        const int v = l.integer_field();
        l.m.spd.ISWENDCELLS(latest(l, l.m.spd.NSW, MAXCELLS)) = v;
        l.m.spd.ISWEND = v),
    KEY("SWY1", Real, "seawalls", "none", append_real(l, "SWY1", l.m.spd.SWY1, MAXCELLS, true)),
    KEY("SWY2", Real, "seawalls", "none", append_real(l, "SWY2", l.m.spd.SWY2, MAXCELLS, true)),

    // Beach fills and bypassing
    KEY("BFDATS", IntegerField, "fills", "none",
        const int v = l.integer_field();
        if (l.m.spd.NBF >= dim::MAXFILLS) l.too_many("BFDATS", dim::MAXFILLS);
        l.m.spd.BFDATS(++l.m.spd.NBF) = v),
    KEY("BFDATE", IntegerField, "fills", "none", append_field(l, "BFDATE", l.m.spd.BFDATE, dim::MAXFILLS, true)),
    KEY("IBFS", IntegerField, "fills", "none", append_field(l, "IBFS", l.m.spd.IBFS, dim::MAXFILLS, true)),
    KEY("IBFE", IntegerField, "fills", "none", append_field(l, "IBFE", l.m.spd.IBFE, dim::MAXFILLS, true)),
    KEY("YADD", Real, "fills", "none", append_real(l, "YADD", l.m.spd.YADD, dim::MAXFILLS, true)),
    FILE_KEY("BYPFILE", FileName, "fills", "blank", Input, 0,
        l.m.cfg.BYPFIL = l.file_name();
        l.m.console(FreeRecord() << "Opening Non-uniform Bypass Event Input File: " << l.m.cfg.BYPFIL);
        open_input(l, l.m.io.bypass_events, l.m.cfg.BYPFIL, Msg::CannotOpenBypassFile)),
    KEY("QQDATS", IntegerField, "fills", "none", l.m.spd.BPDATS(1) = l.integer_field()),
    KEY("QQDATE", IntegerField, "fills", "none", l.m.spd.BPDATE(1) = l.integer_field()),
    KEY("IQQS", IntegerField, "fills", "none", l.m.spd.IBPS(1) = l.integer_field()),
    KEY("IQQE", IntegerField, "fills", "none", l.m.spd.IBPE(1) = l.integer_field()),
    // Operations beyond the limit are counted, not stored: the bypass
    // set-up stops the run with its own message.
    KEY("BPDATS", IntegerField, "fills", "none",
        const int v = l.integer_field();
        if (++l.m.spd.NBP <= dim::MAXBYPASS) l.m.spd.BPDATS(l.m.spd.NBP) = v),
    KEY("BPDATE", IntegerField, "fills", "none", append_field(l, "BPDATE", l.m.spd.BPDATE, dim::MAXBYPASS, false)),
    KEY("IBPS", IntegerField, "fills", "none", append_field(l, "IBPS", l.m.spd.IBPS, dim::MAXBYPASS, false)),
    KEY("IBPE", IntegerField, "fills", "none", append_field(l, "IBPE", l.m.spd.IBPE, dim::MAXBYPASS, false)),
    KEY("QBP", Real, "fills", "none",
        double v = 0.0;
        l.real(v);
        append(l, "QBP", l.m.spd.QBP, dim::MAXBYPASS, v, false)),

    // Inlets and dredging
    KEY("IINLS", IntegerField, "inlets", "none",
        const int v = l.integer_field();
        if (l.m.spd.NINL >= NIN) l.too_many("IINLS", NIN);
        l.m.spd.IINLS(++l.m.spd.NINL) = v;
        l.m.spd.INLETS = 1),
    KEY("IINLE", IntegerField, "inlets", "none", append_field(l, "IINLE", l.m.spd.IINLE, NIN, true)),
    FILE_KEY("INLNAME", FileName, "inlets", "none", Output, 0,
        const int k = latest(l, l.m.spd.NINL, NIN);
        l.m.spd.INLFILNAM[static_cast<std::size_t>(k - 1)] = l.file_name();
        l.m.spd.IINLIRV(k) = 1),
    KEY("IBYPL1", IntegerField, "inlets", "none", append_field(l, "IBYPL1", l.m.spd.IBYPL1, NIN, true)),
    KEY("IBYPL2", IntegerField, "inlets", "none", append_field(l, "IBYPL2", l.m.spd.IBYPL2, NIN, true)),
    KEY("IBYPR1", IntegerField, "inlets", "none", append_field(l, "IBYPR1", l.m.spd.IBYPR1, NIN, true)),
    KEY("IBYPR2", IntegerField, "inlets", "none", append_field(l, "IBYPR2", l.m.spd.IBYPR2, NIN, true)),
    KEY("VVSE", Real, "inlets", "none", append_real(l, "VVSE", l.m.spd.VVSE, NIN, true)),
    KEY("VVSF", Real, "inlets", "none", append_real(l, "VVSF", l.m.spd.VVSF, NIN, true)),
    KEY("VVSBL", Real, "inlets", "none", append_real(l, "VVSBL", l.m.spd.VVSBL, NIN, true)),
    KEY("VVSBR", Real, "inlets", "none", append_real(l, "VVSBR", l.m.spd.VVSBR, NIN, true)),
    KEY("VVSAL", Real, "inlets", "none", append_real(l, "VVSAL", l.m.spd.VVSAL, NIN, true)),
    KEY("VVSAR", Real, "inlets", "none", append_real(l, "VVSAR", l.m.spd.VVSAR, NIN, true)),
    KEY("VVSEQ", Real, "inlets", "none", append_equilibrium(l, "VVSEQ", l.m.spd.VVSEQ)),
    KEY("VVSFQ", Real, "inlets", "none", append_equilibrium(l, "VVSFQ", l.m.spd.VVSFQ)),
    KEY("VVSBQL", Real, "inlets", "none", append_equilibrium(l, "VVSBQL", l.m.spd.VVSBQL)),
    KEY("VVSBQR", Real, "inlets", "none", append_equilibrium(l, "VVSBQR", l.m.spd.VVSBQR)),
    KEY("VVSAQL", Real, "inlets", "none", append_equilibrium(l, "VVSAQL", l.m.spd.VVSAQL)),
    KEY("VVSAQR", Real, "inlets", "none", append_equilibrium(l, "VVSAQR", l.m.spd.VVSAQR)),
    KEY("YINLL", Real, "inlets", "none", append_real(l, "YINLL", l.m.spd.YINLL, NIN, true)),
    KEY("YINLR", Real, "inlets", "none", append_real(l, "YINLR", l.m.spd.YINLR, NIN, true)),
    KEY("JBCL", Real, "inlets", "none", l.real(l.m.spd.JBCL(latest(l, l.m.spd.NINL, NIN)))),
    KEY("JBCR", Real, "inlets", "none", l.real(l.m.spd.JBCR(latest(l, l.m.spd.NINL, NIN)))),
    KEY("IMOR", IntegerField, "inlets", "none",
        const int v = l.integer_field();
        A2Spd& s = l.m.spd;
        latest(l, s.NINL, NIN);
        if (s.NDRED >= dim::MAXDREDGE) l.too_many("IMOR", dim::MAXDREDGE);
        ++s.NDRED;
        s.NDREDT(s.NINL) = s.NDRED;
        s.IDREDG = 1;
        current_event(l).IMOR = v),
    KEY("IDREDS", IntegerField, "inlets", "none",
        const int v = l.integer_field();
        current_event(l).IDREDS = v),
    KEY("IDREDE", IntegerField, "inlets", "none",
        const int v = l.integer_field();
        current_event(l).IDREDE = v),
    KEY("DRDAY", Real, "inlets", "none",
        l.real(l.reader.drday);
        l.reader.drday_seen = true),
    KEY("DREDV", Real, "inlets", "none", dredged_volume(l)),

    // Sediment budget report
    KEY("ITORVV1", IntegerField, "budget", "none",
        const int v = l.integer_field();
        BudgetDefs& b = l.m.budget;
        if (b.NTORVV >= dim::MAXBUDGET) l.too_many("ITORVV1", dim::MAXBUDGET);
        b.ITORVV1(++b.NTORVV) = v),
    KEY("ITORVV2", IntegerField, "budget", "none",
        const int v = l.integer_field();
        l.m.budget.ITORVV2(latest(l, l.m.budget.NTORVV, dim::MAXBUDGET)) = v),
    KEY("ITORVQ1", IntegerField, "budget", "none",
        const int v = l.integer_field();
        BudgetDefs& b = l.m.budget;
        if (b.NTORVQ >= dim::MAXBUDGET) l.too_many("ITORVQ1", dim::MAXBUDGET);
        b.ITORVQ1(++b.NTORVQ) = v),
    KEY("ITORVQ2", IntegerField, "budget", "none",
        const int v = l.integer_field();
        l.m.budget.ITORVQ2(latest(l, l.m.budget.NTORVQ, dim::MAXBUDGET)) = v),

    // Extensions: cross-shore response, sea-level recession and residual trend.
    EXTENSION_KEY("CSA", RealList, "hybrid", "all 0", cross_shore_coefficient(l, l.m.hyb.CSAVARIN)),
    EXTENSION_KEY("ICSAEND", IntegerList, "hybrid", "all 0", l.integer_list(l.m.hyb.ICSANE)),
    EXTENSION_KEY("CSB", RealList, "hybrid", "all 0", cross_shore_coefficient(l, l.m.hyb.CSBVARIN)),
    EXTENSION_KEY("ICSBEND", IntegerList, "hybrid", "all 0", l.integer_list(l.m.hyb.ICSBNE)),
    EXTENSION_KEY("CSCACC", RealList, "hybrid", "all 0",
                  cross_shore_coefficient(l, l.m.hyb.CSCACCVARIN)),
    EXTENSION_KEY("ICSCACCEND", IntegerList, "hybrid", "all 0", l.integer_list(l.m.hyb.ICSCACCNE)),
    EXTENSION_KEY("CSCERO", RealList, "hybrid", "all 0",
                  cross_shore_coefficient(l, l.m.hyb.CSCEROVARIN)),
    EXTENSION_KEY("ICSCEROEND", IntegerList, "hybrid", "all 0", l.integer_list(l.m.hyb.ICSCERONE)),
    EXTENSION_KEY("SLRRATE", Real, "hybrid", "0.0", sea_level_rate(l, l.m.hyb.SLRRATE)),
    EXTENSION_KEY("SLRACCEL", Real, "hybrid", "0.0", sea_level_rate(l, l.m.hyb.SLRACCEL)),
    EXTENSION_KEY("SLRWIDTH", RealList, "hybrid", "all 0", l.real_list(l.m.hyb.SLRWIDTHVARIN)),
    EXTENSION_KEY("ISLRWIDTHEND", IntegerList, "hybrid", "all 0",
                  l.integer_list(l.m.hyb.ISLRWIDTHNE)),
    EXTENSION_KEY("SLRSLOPE", Real, "hybrid", "0.0", l.real(l.m.hyb.SLRSLOPE)),
    EXTENSION_KEY("TRENDRATE", RealList, "hybrid", "all 0", trend_rate(l)),
    EXTENSION_KEY("ITRENDRATEEND", IntegerList, "hybrid", "all 0", l.integer_list(l.m.hyb.ITRENDNE)),
};

#undef FILE_KEY
#undef EXTENSION_KEY
#undef KEY

}  // namespace

const std::vector<ConfigKey>& config_keys() { return kKeys; }

const ConfigKey* find_config_key(std::string_view name) {
  for (const auto& k : kKeys)
    if (name == k.name) return &k;
  return nullptr;
}

namespace {

// Edits that turn a into b: letters added, left out or changed, and two
// neighbouring letters swapped (optimal string alignment distance).
std::size_t edit_distance(std::string_view a, std::string_view b) {
  const std::size_t n = a.size(), w = b.size() + 1;
  std::vector<std::size_t> d((n + 1) * w);
  auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * w + j]; };
  for (std::size_t i = 0; i <= n; ++i) at(i, 0) = i;
  for (std::size_t j = 0; j < w; ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j < w; ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
    }
  return at(n, w - 1);
}

}  // namespace

const ConfigKey* nearest_config_key(std::string_view name) {
  const std::size_t limit = name.size() <= 4 ? 1 : 2;
  const ConfigKey* best = nullptr;
  std::size_t best_distance = limit + 1;
  for (const auto& k : kKeys) {
    // Lengths that differ by more than the limit are farther apart.
    const std::size_t len = std::string_view(k.name).size();
    if (name.size() > len + limit || len > name.size() + limit) continue;
    const std::size_t d = edit_distance(name, k.name);
    if (d < best_distance) {
      best = &k;
      best_distance = d;
    }
  }
  return best;
}

}  // namespace shoalix
