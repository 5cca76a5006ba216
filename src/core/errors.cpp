#include "core/errors.hpp"

#include <algorithm>

namespace shoalix {

void ERRGEN(std::string_view message) {
  std::string line = "ERROR: ";
  line += message.substr(0, std::min<std::size_t>(message.size(), 73));
  line.resize(80, ' ');
  throw FatalError(line);
}

}  // namespace shoalix
