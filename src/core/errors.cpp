/*
 * Builds the "ERROR: " console line from a message cut to 73 characters, and throws it padded to
 * 80.
 */
#include "core/errors.hpp"

#include <algorithm>

namespace shoalix {

std::string error_line(std::string_view message) {
  std::string line = "ERROR: ";
  line += message.substr(0, std::min<std::size_t>(message.size(), 73));
  return line;
}

void ERRGEN(std::string_view message) {
  std::string line = error_line(message);
  line.resize(80, ' ');
  throw FatalError(line);
}

}  // namespace shoalix
