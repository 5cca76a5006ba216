// Comparison of a run's output files with their references.
//
// Files that are equal byte for byte match at once. Otherwise they are
// compared line by line: a line equal to its reference matches; any other
// line is split into numbers and the text between them. The texts must be
// equal (blanks next to a number may differ, as a number of another width
// shifts its field); whole numbers (dates, step numbers, cells, counts) must
// be equal; a real number must lie within the tolerance of its field:
//   |value - reference| <= one unit in the last decimal printed in the
//                          reference + relative * |reference|
// (for the scientific field of the total volume, one unit in the last
// decimal of its mantissa). The first line that breaks these rules is
// reported with the file name and line number.
//
// The banner line that names the executable ("Executable: ...") depends on
// where the program lies; it is compared without its path, also in the
// byte-for-byte test.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace shoalix::test {

// Relative part of the tolerance of a real number: well above the rounding
// of single precision, far below any change of the physics.
constexpr double kRelativeTolerance = 1.0e-5;

struct DiffResult {
  bool equal = true;               // within the tolerances
  bool identical = true;           // byte for byte
  int numbers_within_tolerance = 0;  // real numbers that differ but pass
  std::string message;             // the first difference that fails
};

namespace diff_detail {

struct Piece {
  bool number = false;
  std::string text;      // as written
  double value = 0.0;
  bool real = false;     // has a decimal point or an exponent
  double unit = 0.0;     // one unit in the last printed decimal
};

inline bool digit(char c) { return c >= '0' && c <= '9'; }

// Length of the number that starts at s[i] (0 when none does): an optional
// sign directly before digits, digits with an optional point and decimals
// (or a point and decimals), an optional exponent E/D with sign and digits.
inline std::size_t number_length(const std::string& s, std::size_t i) {
  std::size_t j = i;
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
  const std::size_t mantissa = j;
  while (j < s.size() && digit(s[j])) ++j;
  const bool int_digits = j > mantissa;
  if (j < s.size() && s[j] == '.') {
    std::size_t k = j + 1;
    while (k < s.size() && digit(s[k])) ++k;
    if (!int_digits && k == j + 1) return 0;  // a lone point
    j = k;
  } else if (!int_digits) {
    return 0;
  }
  if (j < s.size() && (s[j] == 'E' || s[j] == 'e' || s[j] == 'D' || s[j] == 'd')) {
    std::size_t k = j + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    const std::size_t e = k;
    while (k < s.size() && digit(s[k])) ++k;
    if (k > e) j = k;
  }
  return j - i;
}

inline Piece number_piece(const std::string& text) {
  Piece p;
  p.number = true;
  p.text = text;
  std::string t = text;
  for (char& c : t)
    if (c == 'D' || c == 'd') c = 'E';
  p.value = std::stod(t);
  const auto point = text.find('.');
  const auto exp = text.find_first_of("EeDd");
  p.real = point != std::string::npos || exp != std::string::npos;
  int decimals = 0;
  if (point != std::string::npos)
    decimals = static_cast<int>((exp == std::string::npos ? text.size() : exp) - point - 1);
  const int exponent = exp == std::string::npos ? 0 : std::stoi(text.substr(exp + 1));
  p.unit = std::pow(10.0, exponent - decimals);
  return p;
}

// Numbers and the texts between them.
inline std::vector<Piece> pieces(const std::string& line) {
  std::vector<Piece> out;
  std::string text;
  std::size_t i = 0;
  while (i < line.size()) {
    // A sign belongs to a number only where no letter or digit stands
    // before it ("NX+1" is the text "NX" and the number "+1").
    const bool may_start = !(line[i] == '+' || line[i] == '-') || i == 0 ||
                           !(std::isalnum(static_cast<unsigned char>(line[i - 1])));
    const std::size_t n = may_start ? number_length(line, i) : 0;
    if (n == 0) {
      text += line[i++];
      continue;
    }
    out.push_back(Piece{false, text});
    text.clear();
    out.push_back(number_piece(line.substr(i, n)));
    i += n;
  }
  out.push_back(Piece{false, text});
  return out;
}

inline std::string trim_blanks(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Why the line does not match its reference, or nothing when it does.
inline std::optional<std::string> compare_line(const std::string& ref, const std::string& got,
                                               int& within) {
  if (ref == got) return std::nullopt;
  const auto a = pieces(ref);
  const auto b = pieces(got);
  if (a.size() != b.size()) return "the line holds other numbers or texts";
  int differing = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (!a[k].number) {
      if (trim_blanks(a[k].text) != trim_blanks(b[k].text))
        return "text \"" + trim_blanks(b[k].text) + "\" where \"" + trim_blanks(a[k].text) +
               "\" is expected";
      continue;
    }
    if (a[k].text == b[k].text) continue;
    if (!a[k].real || !b[k].real || a[k].value != a[k].value || b[k].value != b[k].value)
      return "number " + b[k].text + " where " + a[k].text + " is expected";
    const double tolerance = a[k].unit + kRelativeTolerance * std::fabs(a[k].value);
    if (!(std::fabs(a[k].value - b[k].value) <= tolerance)) {
      std::ostringstream why;
      why << "number " << b[k].text << " where " << a[k].text << " is expected (tolerance "
          << tolerance << ")";
      return why.str();
    }
    ++differing;
  }
  within += differing;
  return std::nullopt;
}

inline std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The banner line that names the executable, without its path.
inline std::string normalised(const std::string& line) {
  const auto at = line.find("Executable: ");
  if (at != std::string::npos && line.find_first_not_of(' ') == at)
    return line.substr(0, at) + "Executable: shoalix";
  return line;
}

}  // namespace diff_detail

// Compares the text of output file `name` with its reference text.
inline DiffResult compare_output(const std::string& name, const std::string& reference,
                                 const std::string& output) {
  using namespace diff_detail;
  DiffResult r;
  auto ref = split(reference);
  auto got = split(output);
  for (auto& l : ref) l = normalised(l);
  for (auto& l : got) l = normalised(l);
  const bool same_end = (reference.empty() || reference.back() == '\n') ==
                        (output.empty() || output.back() == '\n');
  if (ref == got && same_end) return r;
  r.identical = false;
  const std::size_t n = std::max(ref.size(), got.size());
  for (std::size_t i = 0; i < n; ++i) {
    std::ostringstream where;
    where << name << ":" << i + 1 << ": ";
    if (i >= ref.size() || i >= got.size()) {
      r.equal = false;
      r.message = where.str() + (i >= got.size() ? "the output ends; expected \"" + ref[i] + "\""
                                                 : "extra line \"" + got[i] + "\"");
      return r;
    }
    const auto why = compare_line(ref[i], got[i], r.numbers_within_tolerance);
    if (why) {
      r.equal = false;
      r.message = where.str() + *why + "\n  expected: \"" + ref[i] + "\"\n  output:   \"" +
                  got[i] + "\"";
      return r;
    }
  }
  if (!same_end) {
    r.equal = false;
    r.message = name + ": the last line ends differently";
  }
  return r;
}

}  // namespace shoalix::test
