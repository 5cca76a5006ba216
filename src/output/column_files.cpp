/*
 * Writes per-date records of the shoreline, transport, volume and wave arrays to eight column
 * files, to a record sink, or to both. Each writer calls emit once per array. emit fills
 * Io::record_values from a 1-based value function. It then formats a fixed-column line when files
 * are written and a file is given, and passes a view of the same values to the sink when one is
 * set. open_column_files opens and heads the files and reserves the line buffer before any record
 * is written. flush_column_files flushes all eight files.
 */
#include "output/column_files.hpp"

#include "core/fixed_format.hpp"
#include "core/text_utils.hpp"
#include "output/report_layout.hpp"

namespace shoalix {

namespace {

// The fields of a record: the date in 8 columns, then every value in
// `width` columns with `decimals` decimals (L14: 14 and 2, cells; L16: 16
// and 0, walls).
struct Layout {
  int width;
  int decimals;
};
constexpr Layout L14{14, 2};
constexpr Layout L16{16, 0};

// One record of n values: formed once into Io::record_values, then written
// to its column file when the run writes files and handed to the sink when
// it has one. `file` is null for the records that only the sink receives.
template <class F>
void emit(const Model& m, RecordKind kind, OutputText* file, Layout layout, int date,
          std::int64_t time, int n, F value) {
  Io& io = m.io;
  // Reusing record_values and record_buffer avoids an allocation for every record. The RecordView
  // handed to the sink points into record_values, which the next emit overwrites.
  std::vector<double>& v = io.record_values;
  v.resize(static_cast<std::size_t>(n));
  // value is called with 1..n and its result is stored at index i-1.
  for (int i = 1; i <= n; ++i) v[static_cast<std::size_t>(i - 1)] = static_cast<double>(value(i));
  if (io.write_files && file != nullptr) {
    std::string& buf = io.record_buffer;
    buf.clear();
    // Each line is the date in 8 columns, then every value at the layout's width and decimals,
    // ending in a newline.
    put_i(buf, date, 8);
    for (double x : v) put_f(buf, x, layout.width, layout.decimals);
    buf += '\n';
    file->write(buf);
  }
  // The time varies by caller: snapshots pass their own time, transport volumes pass ELAPSED, and
  // mean annual records pass -1.
  if (io.sink != nullptr) io.sink->record(RecordView{kind, date, time, v.data(), n});
}

struct ColumnFile {
  const char* extension;
  const char* header;
};
// In the order of the open files of Io.
constexpr ColumnFile kColumnFiles[] = {
    {"slo", "Shoreline Position Output"},
    {"qtr", "Net Transport Rate"},
    {"off", "Calculated Offshore Contour"},
    {"mqn", "Mean Annual Net Transport Rate"},
    {"mqr", "Mean Annual Transport Rate to the Right"},
    {"mql", "Mean Annual Transport Rate to the Left"},
    {"vcc", "Volume Change Per Cell"},
    {"vcx", "Volume Change Per Linear Distance Unit Alongshore"},
};

}  // namespace

std::string column_file_prefix(const A2Cfg& cfg) {
  // IRVFILPREFIX is used exactly as given, with no dot added. Otherwise the trimmed PRTFIL plus a
  // dot is used, so "run1 " gives "run1.slo", "run1.qtr" and so on. With neither set, "shoalix."
  // is the prefix.
  if (!cfg.IRVFILPREFIX.empty()) return cfg.IRVFILPREFIX;
  const std::string name = trimmed(cfg.PRTFIL);
  if (!name.empty()) return name + ".";
  return "shoalix.";
}

std::vector<std::string> column_file_names(const A2Cfg& cfg) {
  const std::string prefix = column_file_prefix(cfg);
  std::vector<std::string> names;
  for (const ColumnFile& f : kColumnFiles) names.push_back(prefix + f.extension);
  return names;
}

void open_column_files(const Model& m) {
  // This order must match kColumnFiles, because k indexes the files, the names and the headers
  // together.
  OutputText* files[] = {&m.io.slo, &m.io.qtr, &m.io.off, &m.io.mqn,
                         &m.io.mqr, &m.io.mql, &m.io.vcc, &m.io.vcx};
  if (!m.io.write_files) return;
  const auto names = column_file_names(m.cfg);
  for (std::size_t k = 0; k < names.size(); ++k) {
    // A file that cannot be opened stops the run, naming that file.
    if (!files[k]->open(m.io.path_of(names[k]))) stop(m, Msg::CannotOpenOutput, {names[k]});
    // Each file starts with its header line.
    files[k]->line(kColumnFiles[k].header);
  }
  // Room for the longest record (NX+1 values of 16 columns).
  m.io.record_buffer.reserve(static_cast<std::size_t>(8 + 16 * (m.cfg.NX + 1) + 1));
}

void write_snapshot_records(const Model& m, int date, std::int64_t time) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  Io& io = m.io;
  const int NX = c.NX;
  const float y3 = ydfac3(c);
  emit(m, RecordKind::Shoreline, &io.slo, L14, date, time, NX, [&](int i) {
    // The regional shoreline plus the offset, in double, scaled by LENFAC.
    return (static_cast<double>(c.YREG(i)) + o.YOFFIN(i)) / static_cast<double>(c.LENFAC);
  });
  emit(m, RecordKind::NetTransportRate, &io.qtr, L16, date, time, NX + 1,
       [&](int i) { return o.QINST(i); });
  emit(m, RecordKind::OffshoreContour, &io.off, L14, date, time, NX,
       [&](int i) { return (o.YOFF(i) + c.YREG(i)) / c.LENFAC; });
  emit(m, RecordKind::VolumeChangeCell, &io.vcc, L14, date, time, NX,
       [&](int i) { return o.VOLCCELL(i) / y3; });
  emit(m, RecordKind::VolumeChangeLength, &io.vcx, L14, date, time, NX,
       [&](int i) { return o.VOLCLINEAR(i) * c.LENFAC / y3; });
  // The records below go only to the sink, so without a sink nothing more is formed.
  if (io.sink == nullptr) return;
  // The breaking wave the state was reached under (of the last step with
  // waves; no file holds it).
  emit(m, RecordKind::BreakingHeight, nullptr, L14, date, time, NX + 1,
       [&](int i) { return o.HBTOT(i) / c.WAVFAC; });
  // The angle is converted with degrees_per_radian(c).
  emit(m, RecordKind::BreakingAngle, nullptr, L14, date, time, NX + 1,
       [&](int i) { return o.ZBTOT(i) * degrees_per_radian(c); });
  // The hybrid records are formed only when hyb.on() is true.
  if (!m.hyb.on()) return;
  // The parts of the shoreline that the processes beside the longshore
  // transport moved, and their volumes; the sea level.
  const A2Hyb& h = m.hyb;
  const double len = c.LENFAC;
  emit(m, RecordKind::CrossShorePosition, nullptr, L14, date, time, NX,
       [&](int i) { return h.YCS(i) / len; });
  emit(m, RecordKind::CrossShoreVolume, nullptr, L14, date, time, NX,
       [&](int i) { return h.VCSCELL(i) / y3; });
  emit(m, RecordKind::SeaLevelVolume, nullptr, L14, date, time, NX,
       [&](int i) { return h.VSLCELL(i) / y3; });
  // A single value: the current sea level.
  emit(m, RecordKind::SeaLevel, nullptr, L14, date, time, 1, [&](int) { return h.SLNOW / len; });
  emit(m, RecordKind::SeaLevelPosition, nullptr, L14, date, time, NX,
       [&](int i) { return h.YSL(i) / len; });
  emit(m, RecordKind::TrendPosition, nullptr, L14, date, time, NX,
       [&](int i) { return h.YTR(i) / len; });
  emit(m, RecordKind::TrendVolume, nullptr, L14, date, time, NX,
       [&](int i) { return h.VTRCELL(i) / y3; });
}

void write_station_wave_record(const Model& m, int date, std::int64_t time) {
  if (m.io.sink == nullptr) return;
  const A2Osw& o = m.osw;
  // Three values per wave station, in the order H, T, A. k = 1, 2, 3 give station 1; k = 4 gives H
  // of station 2 with n = (4+2)/3 = 2.
  emit(m, RecordKind::StationWave, nullptr, L14, date, time, 3 * m.cfg.NUMWAVES, [&](int k) {
    const int n = (k + 2) / 3;
    switch (k % 3) {
      case 1: return o.HIN(n);
      case 2: return o.TIN(n);
      default: return o.AIN(n);
    }
  });
}

// Each accumulated volume is multiplied by the caller's scale and stamped with NXTDAT and ELAPSED.
void write_transport_volume_records(const Model& m, float scale) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  Io& io = m.io;
  const int NX = c.NX;
  const std::int64_t t = o.ELAPSED;
  emit(m, RecordKind::TransportNet, &io.mqn, L16, c.NXTDAT, t, NX + 1,
       [&](int i) { return o.VNTOT(i) * scale; });
  emit(m, RecordKind::TransportLeft, &io.mql, L16, c.NXTDAT, t, NX + 1,
       [&](int i) { return o.VLTOT(i) * scale; });
  emit(m, RecordKind::TransportRight, &io.mqr, L16, c.NXTDAT, t, NX + 1,
       [&](int i) { return o.VRTOT(i) * scale; });
}

// These records use the same kinds and files as the transport volumes but carry the time -1 and
// the mean rates.
void write_mean_annual_transport_records(const Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  Io& io = m.io;
  const int NX = c.NX;
  emit(m, RecordKind::TransportNet, &io.mqn, L16, c.NXTDAT, -1, NX + 1,
       [&](int i) { return o.QNMEAN(i); });
  emit(m, RecordKind::TransportLeft, &io.mql, L16, c.NXTDAT, -1, NX + 1,
       [&](int i) { return o.QLMEAN(i); });
  emit(m, RecordKind::TransportRight, &io.mqr, L16, c.NXTDAT, -1, NX + 1,
       [&](int i) { return o.QRMEAN(i); });
}

void flush_column_files(const Model& m) {
  for (OutputText* f : {&m.io.slo, &m.io.qtr, &m.io.off, &m.io.mqn, &m.io.mqr, &m.io.mql,
                        &m.io.vcc, &m.io.vcx})
    f->flush();
}

}  // namespace shoalix
