#include "driver/model.hpp"

namespace shoalix {

void Io::close_all() {
  print.close();
  for (OutputText* f : {&slo, &qtr, &off, &mqn, &mqr, &mql, &vcc, &vcx}) f->close();
  for (auto& f : inlet_volume) f.close();
}

}  // namespace shoalix
