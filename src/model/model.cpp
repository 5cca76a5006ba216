#include "model/model.hpp"

#include "core/errors.hpp"

namespace shoalix {

void Io::close_all() {
  print.close();
  for (OutputText* f : {&slo, &qtr, &off, &mqn, &mqr, &mql, &vcc, &vcx}) f->close();
  for (auto& f : inlet_volume) f.close();
}

void stop_with_lines(Model& m, const std::vector<std::string>& lines) {
  for (const auto& l : lines) m.console(FreeRecord() << l);
  ERRGEN(lines.empty() ? std::string_view() : std::string_view(lines.front()));
}

void stop_with_print_lines(Model& m, const std::vector<std::string>& lines,
                           std::string_view message) {
  for (const auto& l : lines) m.print(FreeRecord() << l);
  ERRGEN(message);
}

}  // namespace shoalix
