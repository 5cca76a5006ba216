#include "model/model.hpp"

#include <filesystem>

#include "core/errors.hpp"
#include "core/text_utils.hpp"

namespace shoalix {

void Io::close_all() {
  print.close();
  for (OutputText* f : {&slo, &qtr, &off, &mqn, &mqr, &mql, &vcc, &vcx}) f->close();
  for (auto& f : inlet_volume) f.close();
}

std::string Io::path_of(const std::string& name) const {
  if (base_dir.empty() || name.empty()) return name;
  const std::filesystem::path p(name);
  if (p.is_absolute()) return name;
  return (std::filesystem::path(base_dir) / p).string();
}

float water_level_of_step(const Model& m) {
  const A2Dwl& w = m.dwl;
  // Without a series (IWL 2, no records) the water stands at the datum.
  if (w.IWL < 2 || w.IWL - 1 > w.DLTDEPDB.size()) return 0.0f;
  return w.DLTDEPDB(w.IWL - 1);
}

namespace {

// Counts a warning by its first line as written: the same line again adds
// to its count, another one (other values) is listed on its own.
void tally_warning(const Model& m, Msg id, const std::vector<MsgValue>& values) {
  const Message& msg = message(id);
  const MsgLine& first = msg.console.empty() ? msg.print.front() : msg.console.front();
  // Leading blanks go; runs of blanks (the wide gaps of some model lines)
  // become one.
  std::string line;
  for (char ch : trimmed(message_line(first, values)))
    if (ch != ' ' || (!line.empty() && line.back() != ' ')) line += ch;
  for (Io::WarningTally& w : m.io.warnings) {
    if (w.id != id || w.first_line != line) continue;
    ++w.count;
    return;
  }
  m.io.warnings.push_back({id, 1, std::move(line)});
}

}  // namespace

void report(const Model& m, Msg id, const std::vector<MsgValue>& values) {
  const Message& msg = message(id);
  for (const MsgLine& l : msg.console) m.console_line(message_line(l, values));
  for (const MsgLine& l : msg.print) m.print_line(message_line(l, values));
  if (is_warning(id)) tally_warning(m, id, values);
  if (id == Msg::FileNotFound && !values.empty()) m.io.missing_files.push_back(values.front().s);
}

void write_warning_summary(const Model& m) {
  if (m.io.warnings.empty()) return;
  report(m, Msg::WarningSummary);
  for (const Io::WarningTally& w : m.io.warnings)
    report(m, Msg::WarningSummaryLine, {w.count, w.first_line});
}

void stop(const Model& m, Msg id, const std::vector<MsgValue>& values) {
  report(m, id, values);
  ERRGEN(stop_text(message(id), values));
}

}  // namespace shoalix
