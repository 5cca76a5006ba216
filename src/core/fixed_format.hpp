// Fixed-field and free-format text writers shared by every report and file.
//
// Fixed fields: Fw.d (rounded, right-justified; 0 decimals print a trailing
// point), Iw, and the signed scientific field of the total volume line. A
// value that does not fit its field prints as a field of asterisks.
// Free-format records start with one blank; texts are written as they stand
// and every number is preceded by one blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shoalix {

// Appends value in a field of width w with d decimals (Fortran Fw.d).
void put_f(std::string& out, double value, int w, int d);
// Appends an integer in a field of width w (Fortran Iw).
void put_i(std::string& out, long long value, int w);
// Appends the signed scientific field of width 14 with one digit before the
// point, 4 decimals and a four-character exponent (e.g. "   +1.2345E+03").
void put_e_total(std::string& out, double value);

std::string fmt_f(double value, int w, int d);
std::string fmt_i(long long value, int w);

// Shortest text that reads back as the same value; always shows a decimal
// point (or exponent), as a real should.
std::string real_text(float value);
std::string real_text(double value);

// Builder of one free-format record.
class FreeRecord {
 public:
  FreeRecord() : text_(" ") {}
  FreeRecord& operator<<(std::string_view text) {
    // A text that follows a number is separated from it by a blank.
    if (after_number_ && !text.empty() && text.front() != ' ') text_ += ' ';
    text_ += text;
    after_number_ = false;
    return *this;
  }
  FreeRecord& operator<<(const char* text) { return *this << std::string_view(text); }
  FreeRecord& operator<<(const std::string& text) { return *this << std::string_view(text); }
  FreeRecord& operator<<(int value);
  FreeRecord& operator<<(long long value);
  FreeRecord& operator<<(std::int16_t value) { return *this << static_cast<int>(value); }
  FreeRecord& operator<<(float value);
  FreeRecord& operator<<(double value);
  const std::string& str() const { return text_; }

 private:
  std::string text_;
  bool after_number_ = false;
};

// Appends n values, per_line to a line, each right-justified in w columns
// with d decimals; every line ends with '\n'. value(i) gives the i-th value
// (i = 1..n). No line is written when n < 1.
template <class F>
void put_value_lines(std::string& out, int n, int per_line, int w, int d, F value) {
  for (int i = 1; i <= n; ++i) {
    put_f(out, static_cast<double>(value(i)), w, d);
    if (i % per_line == 0 || i == n) out += '\n';
  }
}

// Appends n integers, per_line to a line, each right-justified in w columns;
// every line ends with '\n'.
template <class F>
void put_integer_lines(std::string& out, int n, int per_line, int w, F value) {
  for (int i = 1; i <= n; ++i) {
    put_i(out, static_cast<long long>(value(i)), w);
    if (i % per_line == 0 || i == n) out += '\n';
  }
}

// Splits text made of complete lines into the lines (without '\n').
std::vector<std::string> split_lines(const std::string& text);

// Lines of n values, per_line to a line, each right-justified in w columns
// with d decimals; value(i) gives the i-th value (i = 1..n).
template <class F>
std::vector<std::string> value_lines(int n, int per_line, int w, int d, F value) {
  std::string text;
  put_value_lines(text, n, per_line, w, d, value);
  return split_lines(text);
}

// Lines of n integers, per_line to a line, each right-justified in w columns.
template <class F>
std::vector<std::string> integer_lines(int n, int per_line, int w, F value) {
  std::string text;
  put_integer_lines(text, n, per_line, w, value);
  return split_lines(text);
}

}  // namespace shoalix
