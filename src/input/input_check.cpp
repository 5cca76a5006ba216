#include "input/input_check.hpp"

#include "driver/model.hpp"
#include "input/getcfg.hpp"

namespace shoalix {

int INPUT(Model& m, const std::string& path) {
  m.cfg.ISSTART = 1;
  if (GETCFG(m, path) != 1) return 0;
  return 1;
}

}  // namespace shoalix
