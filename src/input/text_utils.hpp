// Fatal errors and the small text utilities shared by the whole program.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace shoalix {

struct Model;

// A fatal error: what() is the console line "ERROR: " + message, padded to
// 80 characters. Caught at the top of the run, which closes every file and
// exits with status 1.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& line) : std::runtime_error(line) {}
};

// Ends the run with "ERROR: " and the first 73 characters of the message.
[[noreturn]] void ERRGEN(std::string_view message);

// Writes each line to the console as one free-format record, then ends the
// run through ERRGEN with the first line.
[[noreturn]] void stop_with_lines(Model& m, const std::vector<std::string>& lines);
// The same, writing the lines to the print file instead of the console.
[[noreturn]] void stop_with_print_lines(Model& m, const std::vector<std::string>& lines,
                                        std::string_view message);

// Left-justifies the first n characters of text in place.
void LHJUST(std::string& text, int n);
// Upper/lower-cases the ASCII letters among the first n characters in place.
void UPCASE(std::string& text, int n);
void LOCASE(std::string& text, int n);

// Text without trailing blanks.
std::string trimmed(std::string_view text);

}  // namespace shoalix
