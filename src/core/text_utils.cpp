#include "core/text_utils.hpp"

#include <algorithm>

namespace shoalix {

void LHJUST(std::string& text, int n) {
  const int len = std::min<int>(n, static_cast<int>(text.size()));
  int j = 0;
  while (j < len - 1 && text[static_cast<std::size_t>(j)] == ' ') ++j;
  if (j == 0 || (j == len - 1 && text[static_cast<std::size_t>(j)] == ' ')) return;
  std::string head = text.substr(static_cast<std::size_t>(j), static_cast<std::size_t>(len - j));
  head.append(static_cast<std::size_t>(j), ' ');
  text.replace(0, static_cast<std::size_t>(len), head);
}

void UPCASE(std::string& text, int n) {
  const int len = std::min<int>(n, static_cast<int>(text.size()));
  for (int i = 0; i < len; ++i) {
    char& c = text[static_cast<std::size_t>(i)];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
}

void LOCASE(std::string& text, int n) {
  const int len = std::min<int>(n, static_cast<int>(text.size()));
  for (int i = 0; i < len; ++i) {
    char& c = text[static_cast<std::size_t>(i)];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
}

std::string trimmed(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace shoalix
