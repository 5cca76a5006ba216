#include "input/getcfg.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>

#include "core/errors.hpp"
#include "core/text_utils.hpp"
#include "input/config_keys.hpp"
#include "model/model.hpp"

namespace shoalix {

namespace {

// The longest line read; the rest of a longer line is not read (with a
// warning). Long enough for an alongshore list of a value per cell wall.
constexpr std::size_t RECORD_WIDTH = 65536;
constexpr std::size_t KEY_WIDTH = 15;
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Selection sort of the first n walls into ascending order (the first of
// equal values wins), carrying the permutation in index.
void sort_walls(Array1<int>& walls, Array1<int>& index, int n) {
  for (int i = 1; i <= n - 1; ++i) {
    int smallest = i;
    for (int j = i + 1; j <= n; ++j)
      if (walls(j) < walls(smallest)) smallest = j;
    std::swap(walls(i), walls(smallest));
    std::swap(index(i), index(smallest));
  }
}

// Reorders the first n entries of a companion list by the permutation.
void reorder(Array1<float>& list, const Array1<int>& index, int n) {
  Array1<float> old = list;
  for (int i = 1; i <= n; ++i) list(i) = old(index(i));
}

void sort_groin_lists(A2Spd& s) {
  const int nndg = std::min(s.NNDG, dim::MAXNDG);
  sort_walls(s.IXNDG, s.INDXNDG, nndg);
  reorder(s.YNDG, s.INDXNDG, nndg);
  reorder(s.PNDG, s.INDXNDG, nndg);
  const int ndg = std::min(s.NDG, dim::MAXNDG);
  sort_walls(s.IXDG, s.INDXDG, ndg);
  reorder(s.YDG, s.INDXDG, ndg);
  reorder(s.DDG, s.INDXDG, ndg);
  reorder(s.PDG, s.INDXDG, ndg);
}

// "(ft)" or "(m)": left-justified and lower-cased in place; returns
// iunits::CUSTOMARY for feet, iunits::METRIC for metres and 0 for anything
// else.
int unit_system(std::string& text) {
  text.resize(6, ' ');
  LHJUST(text, 6);
  LOCASE(text, 6);
  if (text.substr(1, 2) == "ft") return iunits::CUSTOMARY;
  if (text[1] == 'm') return iunits::METRIC;
  return 0;
}

// A line that looks like a setting (optional blanks, a word, optional
// blanks, a colon) whose key part names no key is skipped by the reader;
// this says so, naming the line: a key with blanks before it, a word close
// to a key (with that key), or any other word at the start of the line.
// Comment lines (starting with # or !) and lines of other shapes are not
// settings and stay silent.
void warn_skipped_setting(const Model& m, const std::string& record, long line) {
  auto blank = [&](std::size_t i) { return record[i] == ' ' || record[i] == '\t'; };
  std::size_t i = 0;
  while (i < record.size() && blank(i)) ++i;
  const bool indented = i > 0;
  const std::size_t from = i;
  while (i < record.size() && (std::isalnum(static_cast<unsigned char>(record[i])) != 0 ||
                               record[i] == '_'))
    ++i;
  if (i == from) return;
  std::string word = record.substr(from, i - from);
  while (i < record.size() && blank(i)) ++i;
  if (i >= record.size() || record[i] != ':') return;
  UPCASE(word, static_cast<int>(word.size()));
  const std::string number = std::to_string(line);
  if (find_config_key(word) != nullptr) {
    if (indented) report(m, Msg::BlankBeforeKey, {number, word});
    return;
  }
  if (const ConfigKey* near = nearest_config_key(word))
    report(m, Msg::UnknownKeyNear, {number, word, near->name});
  else if (!indented)
    report(m, Msg::UnknownKey, {number, word});
}

}  // namespace

void expand_segments(Model& m, const Array1<float>& VARIN, const Array1<int>& NE,
                     Array1<float>& OUT, float factor, const char* end_key,
                     const char* values_key) {
  const int nx = m.cfg.NX;
  // Never write beyond the wall arrays, whatever NX (not yet checked: it
  // may be the largest integer) and the end cells hold.
  const int last_wall = nx >= MAXWALLS - 1 ? MAXWALLS : nx + 1;
  auto set = [&](int from, int to, float v) {
    for (int j = std::max(from, 1); j <= std::min(to, last_wall); ++j) OUT(j) = v * factor;
  };
  int ns = 1;
  for (int i = 1; i <= last_wall; ++i) {
    if (NE(i) == 0 || NE(i) == nx) {
      if (i == 1) report(m, Msg::SegmentConstant, {end_key, values_key});
      set(ns, last_wall, VARIN(i));
      break;
    }
    set(ns, NE(i), VARIN(i));
    // An end beyond the last wall leaves nothing for later segments (and
    // its successor must not overflow).
    ns = NE(i) >= last_wall ? last_wall + 1 : NE(i) + 1;
  }
}

void set_angle_offsets(A2Xrw& x) {
  for (int i = 1; i <= MAXWALLS; ++i) x.ZCNGA(i) = x.ZCNGADEG(i) * (3.141593f / 180.0f);
}

void expand_hybrid_segments(Model& m) {
  A2Hyb& h = m.hyb;
  if (h.ICROSS == 1) {
    expand_segments(m, h.CSAVARIN, h.ICSANE, h.CSA, 1.0f, "ICSAEND", "CSA");
    expand_segments(m, h.CSBVARIN, h.ICSBNE, h.CSB, 1.0f, "ICSBEND", "CSB");
    expand_segments(m, h.CSCACCVARIN, h.ICSCACCNE, h.CSCACC, 1.0f, "ICSCACCEND", "CSCACC");
    expand_segments(m, h.CSCEROVARIN, h.ICSCERONE, h.CSCERO, 1.0f, "ICSCEROEND", "CSCERO");
  }
  if (h.ISLR == 1)
    expand_segments(m, h.SLRWIDTHVARIN, h.ISLRWIDTHNE, h.SLRW, 1.0f, "ISLRWIDTHEND", "SLRWIDTH");
  if (h.ITREND == 1)
    expand_segments(m, h.TRENDVARIN, h.ITRENDNE, h.TREND, 1.0f, "ITRENDRATEEND", "TRENDRATE");
}

int GETCFG(Model& m, const std::string& path) {
  A2Cfg& c = m.cfg;
  A2Spd& s = m.spd;

  // Opening.
  if (trimmed(path).empty()) stop(m, Msg::SpecifyConfigFile);
  InputText file;
  if (m.io.config_text) file.open_text(path, *m.io.config_text);
  else if (file.open(path, m.io.path_of(path)) == InputText::OpenStatus::Failed)
    stop(m, Msg::CannotOpenConfig);
  m.console(FreeRecord() << "Reading CONFIGFILE: " << trimmed(path));

  bool marker = false;
  bool units_given = false;  // a GENUNITS line with a value was read
  ReaderState reader;

  // The lines of `in`, numbered from `first_line` on; the keys named in
  // `replaced` are passed over (their extra lines follow).
  const auto take_lines = [&](InputText& in, long first_line, bool replaceable) {
    std::string record;
    bool first = true;
    while (in.read_line(record)) {
      const long number = first_line + in.line_number() - 1;
      // A UTF-8 byte-order mark written by some editors is not part of the
      // first line.
      if (first && record.rfind(UTF8_BOM, 0) == 0) record.erase(0, UTF8_BOM.size());
      first = false;
      if (record.size() > RECORD_WIDTH) {
        report(m, Msg::LineCut, {std::to_string(number), std::to_string(RECORD_WIDTH)});
        record.resize(RECORD_WIDTH);
      }
      const auto colon = record.find(':');
      const std::size_t ic = colon == std::string::npos ? 0 : colon + 1;  // one-based
      std::string key = ic > 1 ? record.substr(0, ic - 1) : std::string();
      // A key part longer than a key can never name one.
      const bool key_fits = key.size() <= KEY_WIDTH;
      UPCASE(key, static_cast<int>(key.size()));
      key = trimmed(key);
      if (key_fits && key == "SHOALIX") marker = true;
      const ConfigKey* k = key_fits ? find_config_key(key) : nullptr;
      if (k == nullptr) {
        warn_skipped_setting(m, record, number);
        continue;
      }
      if (replaceable && std::find(m.io.replaced_keys.begin(), m.io.replaced_keys.end(), key) !=
                             m.io.replaced_keys.end())
        continue;

      // The value, left-justified; a line without one is skipped (the
      // marker needs none).
      const std::size_t at = record.find_first_not_of(' ', ic);
      if (at == std::string::npos) {
        if (k->form == ValueForm::Marker) m.io.taken.push_back({number, k->name, {}, {}, {}});
        continue;
      }
      const std::string recdat = trimmed(std::string_view(record).substr(at));
      if (std::string_view(k->name) == "GENUNITS") units_given = true;
      KeyLine line(m, record, recdat, reader);
      k->apply(line);
      Io::TakenLine taken{number, k->name, recdat, {}, {}};
      taken.file = named_file(*k, line, taken.items);
      m.io.taken.push_back(std::move(taken));
    }
  };

  // Line loop: the configuration, then the extra lines.
  take_lines(file, 1, true);
  if (!m.io.extra_lines.empty()) {
    InputText extra;
    extra.open_text(path, m.io.extra_lines);
    take_lines(extra, file.line_number() + 1, false);
  }
  m.io.all_lines_taken = true;

  // Groin list ordering.
  sort_groin_lists(s);

  // Closing checks and derived settings.
  if (!marker) stop(m, Msg::NotTargeted);
  if (c.SHRINIFIL.empty()) stop(m, Msg::NoShorelineFile);
  if (m.io.wave.empty() || trimmed(c.WAVINFIL).empty()) stop(m, Msg::NoWaveFile);
  if (s.NDG >= 1 && (reader.counts["DDG"] == 0 || reader.last_ddg_zero)) {
    report(m, Msg::NoGroinDepth);
    return 0;
  }

  expand_segments(m, c.K1VARIN, c.IK1NE, c.K1N, 1.0f, "IK1END", "K1");
  expand_segments(m, c.K2VARIN, c.IK2NE, c.K2N, 1.0f, "IK2END", "K2");
  expand_segments(m, c.HCNGFVARIN, c.IHCNGFNE, m.xrw.HCNGF, 1.0f, "IHAMPEND", "HAMP");
  expand_segments(m, c.ZCNGFVARIN, c.IZCNGFNE, m.xrw.ZCNGF, 1.0f, "ITHETAAMPEND", "THETAAMP");
  expand_segments(m, c.ZCNGAVARIN, c.IZCNGANE, m.xrw.ZCNGADEG, 1.0f, "ITHETADELEND", "THETADEL");
  set_angle_offsets(m.xrw);
  expand_segments(m, c.ABHVARIN, c.IABHNE, c.ABH, 1.0f, "IBERMHTEND", "BERMHT");
  expand_segments(m, c.DCLOSVARIN, c.IDCLOSNE, c.DCLOS, 1.0f, "IDCLOSEND", "DCLOS");
  expand_hybrid_segments(m);

  if (c.PRTOUT && trimmed(c.PRTFIL).empty()) stop(m, Msg::NoPrintFile);
  c.PRWARNI = c.PRWARN ? 1 : 0;

  switch (unit_system(c.GENUNITS)) {
    case iunits::CUSTOMARY: c.IUNITS = iunits::CUSTOMARY; c.VOLUNIT = "CY"; break;
    case iunits::METRIC: c.IUNITS = iunits::METRIC; c.VOLUNIT = "M3"; break;
    default: stop(m, Msg::BadGenUnits);
  }
  if (!units_given) report(m, Msg::DefaultLengthUnit);
  switch (unit_system(c.WAVUNITS)) {
    case iunits::CUSTOMARY: c.WAVFAC = 0.3048f; break;
    case iunits::METRIC: c.WAVFAC = 1.0f; break;
    default: stop(m, Msg::BadWavUnits);
  }
  if (c.SIMDATE < c.SIMDATS) stop(m, Msg::EndBeforeStart);
  if (!(c.DT > 0.0f)) stop(m, Msg::BadDt);
  if (!(c.DTSAVE > 0.0f)) stop(m, Msg::BadDtSave);
  return 1;
}

}  // namespace shoalix
