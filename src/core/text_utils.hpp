// The small text utilities shared by the whole program.
#pragma once

#include <string>
#include <string_view>

namespace shoalix {

// Left-justifies the first n characters of text in place.
void LHJUST(std::string& text, int n);
// Upper/lower-cases the ASCII letters among the first n characters in place.
void UPCASE(std::string& text, int n);
void LOCASE(std::string& text, int n);

// Text without trailing blanks.
std::string trimmed(std::string_view text);

}  // namespace shoalix
