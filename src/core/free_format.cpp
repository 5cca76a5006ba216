#include "core/free_format.hpp"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace shoalix {

namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool parse_int(std::string_view text, int& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return false;
  value = static_cast<int>(v);
  return true;
}

bool parse_real(std::string_view text, double& value) {
  // sign? digits* (. digits*)? ([EeDdQq] sign? digits+)?  with at least one digit in the mantissa
  std::string norm;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) norm += text[i++];
  int mant_digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    norm += text[i++];
    ++mant_digits;
  }
  if (i < text.size() && text[i] == '.') {
    norm += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      norm += text[i++];
      ++mant_digits;
    }
  }
  if (mant_digits == 0) return false;
  if (i < text.size()) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (c != 'E' && c != 'D' && c != 'Q') return false;
    norm += 'E';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) norm += text[i++];
    int exp_digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      norm += text[i++];
      ++exp_digits;
    }
    if (exp_digits == 0 || i != text.size()) return false;
  }
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(norm.c_str(), &end);
  if (end != norm.c_str() + norm.size() || errno == ERANGE || !std::isfinite(v)) {
    // An underflow to zero is harmless; an overflow is not a value.
    if (!(errno == ERANGE && std::fabs(v) < 1.0)) return false;
  }
  value = v;
  return true;
}

bool parse_float(std::string_view text, float& value) {
  double v = 0.0;
  if (!parse_real(text, v) || std::fabs(v) > FLT_MAX) return false;
  value = static_cast<float>(v);
  return true;
}

ItemScanner::Item ItemScanner::next() {
  if (repeat_left_ > 0) {
    --repeat_left_;
    return repeat_item_;
  }
  if (slash_) return {};
  // Skip blanks; one comma after a value is its separator, any further comma
  // (or a leading one) marks a null item.
  while (pos_ < rec_.size() && is_blank(rec_[pos_])) ++pos_;
  if (pos_ < rec_.size() && rec_[pos_] == ',') {
    ++pos_;
    if (!after_value_) return {Kind::Null, {}};
    after_value_ = false;
    while (pos_ < rec_.size() && is_blank(rec_[pos_])) ++pos_;
    if (pos_ < rec_.size() && rec_[pos_] == ',') {
      ++pos_;
      return {Kind::Null, {}};
    }
  }
  if (pos_ >= rec_.size()) return {};
  if (slash_ends_ && rec_[pos_] == '/') {
    slash_ = true;
    return {};
  }
  Item item{Kind::Value, {}};
  const char c = rec_[pos_];
  if (c == '\'' || c == '"') {
    ++pos_;
    while (pos_ < rec_.size()) {
      if (rec_[pos_] == c) {
        if (pos_ + 1 < rec_.size() && rec_[pos_ + 1] == c) {  // doubled quote
          item.text += c;
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      item.text += rec_[pos_++];
    }
    after_value_ = true;
    return item;
  }
  // A slash ends the values only where an item would start, so that file
  // names keep their folder separators.
  while (pos_ < rec_.size() && !is_separator(rec_[pos_])) item.text += rec_[pos_++];
  after_value_ = true;
  // r*c repeats c r times; r* repeats a null item.
  const auto star = item.text.find('*');
  int count = 0;
  if (star != std::string::npos && star > 0 && parse_int(item.text.substr(0, star), count) &&
      count > 0) {
    repeat_item_ = star + 1 == item.text.size() ? Item{Kind::Null, {}}
                                                 : Item{Kind::Value, item.text.substr(star + 1)};
    repeat_left_ = count - 1;
    return repeat_item_;
  }
  return item;
}

}  // namespace shoalix
