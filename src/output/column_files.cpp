#include "output/column_files.hpp"

#include "core/fixed_format.hpp"
#include "core/text_utils.hpp"
#include "output/report_layout.hpp"

namespace shoalix {

namespace {

// L14 record of n values: date in 8 columns, values in 14 columns with
// 2 decimals.
template <class F>
void write_l14(OutputText& file, std::string& buf, int date, int n, F value) {
  buf.clear();
  put_i(buf, date, 8);
  for (int i = 1; i <= n; ++i) put_f(buf, static_cast<double>(value(i)), 14, 2);
  buf += '\n';
  file.write(buf);
}

// L16 record of n values: date in 8 columns, values in 16 columns with
// 0 decimals.
template <class F>
void write_l16(OutputText& file, std::string& buf, int date, int n, F value) {
  buf.clear();
  put_i(buf, date, 8);
  for (int i = 1; i <= n; ++i) put_f(buf, static_cast<double>(value(i)), 16, 0);
  buf += '\n';
  file.write(buf);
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
  OutputText* files[] = {&m.io.slo, &m.io.qtr, &m.io.off, &m.io.mqn,
                         &m.io.mqr, &m.io.mql, &m.io.vcc, &m.io.vcx};
  const auto names = column_file_names(m.cfg);
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (!files[k]->open(names[k])) stop(m, Msg::CannotOpenOutput, {names[k]});
    files[k]->line(kColumnFiles[k].header);
  }
  // Room for the longest record (NX+1 values of 16 columns).
  m.io.record_buffer.reserve(static_cast<std::size_t>(8 + 16 * (m.cfg.NX + 1) + 1));
}

void write_snapshot_records(const Model& m, int date) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  std::string& buf = m.io.record_buffer;
  const int NX = c.NX;
  const float y3 = ydfac3(c);
  write_l14(m.io.slo, buf, date, NX, [&](int i) {
    return (static_cast<double>(c.YREG(i)) + o.YOFFIN(i)) / static_cast<double>(c.LENFAC);
  });
  write_l16(m.io.qtr, buf, date, NX + 1, [&](int i) { return o.QINST(i); });
  write_l14(m.io.off, buf, date, NX,
            [&](int i) { return (o.YOFF(i) + c.YREG(i)) / c.LENFAC; });
  write_l14(m.io.vcc, buf, date, NX, [&](int i) { return o.VOLCCELL(i) / y3; });
  write_l14(m.io.vcx, buf, date, NX,
            [&](int i) { return o.VOLCLINEAR(i) * c.LENFAC / y3; });
}

void write_transport_volume_records(const Model& m, float scale) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  std::string& buf = m.io.record_buffer;
  const int NX = c.NX;
  write_l16(m.io.mqn, buf, c.NXTDAT, NX + 1, [&](int i) { return o.VNTOT(i) * scale; });
  write_l16(m.io.mql, buf, c.NXTDAT, NX + 1, [&](int i) { return o.VLTOT(i) * scale; });
  write_l16(m.io.mqr, buf, c.NXTDAT, NX + 1, [&](int i) { return o.VRTOT(i) * scale; });
}

void write_mean_annual_transport_records(const Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  std::string& buf = m.io.record_buffer;
  const int NX = c.NX;
  write_l16(m.io.mqn, buf, c.NXTDAT, NX + 1, [&](int i) { return o.QNMEAN(i); });
  write_l16(m.io.mql, buf, c.NXTDAT, NX + 1, [&](int i) { return o.QLMEAN(i); });
  write_l16(m.io.mqr, buf, c.NXTDAT, NX + 1, [&](int i) { return o.QRMEAN(i); });
}

void flush_column_files(const Model& m) {
  for (OutputText* f : {&m.io.slo, &m.io.qtr, &m.io.off, &m.io.mqn, &m.io.mqr, &m.io.mql,
                        &m.io.vcc, &m.io.vcx})
    f->flush();
}

}  // namespace shoalix
