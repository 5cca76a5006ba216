/*
 * Writes numbers into fixed-width text fields and free-format records. put_f, put_i and
 * put_e_total right-align their text in a field of w characters (always 14 for put_e_total), and
 * fill the whole field with asterisks when the text is too wide or, for reals, the value is not
 * finite; fmt_f and fmt_i return that field as a string. put_f rounds exact halves away from zero,
 * and FreeRecord appends each number after one space, reals in their shortest round-trip form.
 */
#include "core/fixed_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace shoalix {

namespace {

void put_stars(std::string& out, int w) { out.append(static_cast<std::size_t>(w), '*'); }

// Too-wide text is never cut: the field becomes w asterisks instead.
void put_right(std::string& out, std::string_view text, int w) {
  if (static_cast<int>(text.size()) > w) {
    put_stars(out, w);
    return;
  }
  out.append(static_cast<std::size_t>(w) - text.size(), ' ');
  out += text;
}

// to_chars gives the shortest text that reads back to the same value; ".0" marks integral values
// as reals, so 3 prints "3.0".
template <class T>
std::string shortest(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string text(buf, res.ptr);
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

void put_f(std::string& out, double value, int w, int d) {
  if (!std::isfinite(value)) {
    put_stars(out, w);
    return;
  }
  char buf[512];
  int len = std::snprintf(buf, sizeof buf, "%.*f", d, value);
  // An error, or a result longer than the buffer, gives asterisks.
  if (len < 0 || len >= static_cast<int>(sizeof buf)) {
    put_stars(out, w);
    return;
  }
  std::string text(buf, static_cast<std::size_t>(len));
  // Exact halves round away from zero (C rounds them to even). Only values
  // close to a half in the last decimal need the exact test.
  const double scaled = std::fabs(value) * std::pow(10.0, d);
  // Example: 0.125 with d = 2 scales to 12.5, so it is tested; printed with 32 decimals, its last
  // 30 digits are 5 and then zeros, an exact half.
  const bool near_half = std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-6;
  char wide[600];
  const int wlen = near_half ? std::snprintf(wide, sizeof wide, "%.*f", d + 30, value) : 0;
  if (wlen > 0 && wlen < static_cast<int>(sizeof wide)) {
    const std::string_view tail(wide + wlen - 30, 30);
    if (tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string_view::npos) {
      // Keeps the digits up to d decimals, "0.12" in the example; with d = 0 the point goes too,
      // leaving "2" for 2.5.
      text.assign(wide, static_cast<std::size_t>(wlen - 30 - (d == 0 ? 1 : 0)));
      int i = static_cast<int>(text.size()) - 1;
      // Adds one in the last digit with carry, skipping point and sign: "0.12" becomes "0.13", and
      // "9.9" becomes "0.0", then "10.0" by the insert below.
      for (; i >= 0; --i) {
        if (text[static_cast<std::size_t>(i)] == '.' || text[static_cast<std::size_t>(i)] == '-')
          continue;
        if (text[static_cast<std::size_t>(i)] == '9') {
          text[static_cast<std::size_t>(i)] = '0';
        } else {
          ++text[static_cast<std::size_t>(i)];
          break;
        }
      }
      if (i < 0) text.insert(text[0] == '-' ? 1 : 0, 1, '1');
    }
  }
  // A value that rounds to zero prints without a sign.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  // A whole number keeps its point, as "3.".
  if (d == 0) text += '.';
  put_right(out, text, w);
}

void put_i(std::string& out, long long value, int w) { put_right(out, std::to_string(value), w); }

void put_e_total(std::string& out, double value) {
  if (!std::isfinite(value)) {
    put_stars(out, 14);
    return;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%+.4E", value);
  // C prints at least two exponent digits; the field takes exactly two
  // (E+dd) and overflows to asterisks beyond that.
  std::string text(buf);
  const auto e = text.find('E');
  // The exponent digits after "E" and its sign; "+1.2346E+05" fills 11 of the 14 characters.
  const std::string digits = text.substr(e + 2);
  if (digits.size() > 2) {
    put_stars(out, 14);
    return;
  }
  put_right(out, text, 14);
}

std::string fmt_f(double value, int w, int d) {
  std::string s;
  put_f(s, value, w, d);
  return s;
}

std::string fmt_i(long long value, int w) {
  std::string s;
  put_i(s, value, w);
  return s;
}

// Empty text gives no lines, and a final newline adds no empty line; inner blank lines are kept.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string real_text(float value) { return shortest(value); }
std::string real_text(double value) { return shortest(value); }

FreeRecord& FreeRecord::operator<<(int value) { return *this << static_cast<long long>(value); }

FreeRecord& FreeRecord::operator<<(long long value) {
  text_ += ' ';
  text_ += std::to_string(value);
  after_number_ = true;
  return *this;
}

FreeRecord& FreeRecord::operator<<(float value) {
  text_ += ' ';
  text_ += shortest(value);
  after_number_ = true;
  return *this;
}

FreeRecord& FreeRecord::operator<<(double value) {
  text_ += ' ';
  text_ += shortest(value);
  after_number_ = true;
  return *this;
}

}  // namespace shoalix
