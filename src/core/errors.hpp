// The fatal error of a run.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace shoalix {

// A fatal error: what() is the console line "ERROR: " + message, padded to
// 80 characters. Caught at the top of the run, which writes the line, closes
// every file and exits with status 1.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& line) : std::runtime_error(line) {}
};

// The "ERROR: " line of a message: "ERROR: " and its first 73 characters.
std::string error_line(std::string_view message);

// Ends the run with the "ERROR: " line of the message (padded to 80
// characters).
[[noreturn]] void ERRGEN(std::string_view message);

}  // namespace shoalix
