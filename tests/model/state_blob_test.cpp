// The state as bytes: every member that the state groups declare is saved
// (or, for the input series, fingerprinted), and a state taken up by a
// fresh model of the same configuration is saved again byte for byte.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "case_builder.hpp"
#include "driver/time_loop.hpp"
#include "model/state_blob.hpp"

namespace shoalix {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool is_word(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The data members declared in each `struct NAME {` of a header, as
// "NAME.MEMBER": every declaration ending in ';' at the top of the body,
// without constructors, functions and static members, each declarator's
// name after its initializer is taken away.
std::set<std::string> declared_members(const std::string& header) {
  // Comments out.
  std::string text;
  std::istringstream lines(header);
  for (std::string line; std::getline(lines, line);) {
    const auto c = line.find("//");
    text += (c == std::string::npos ? line : line.substr(0, c)) + "\n";
  }
  std::set<std::string> out;
  for (std::size_t at = text.find("\nstruct "); at != std::string::npos;
       at = text.find("\nstruct ", at + 1)) {
    const std::size_t name_start = at + 8;
    std::size_t name_end = name_start;
    while (name_end < text.size() && is_word(text[name_end])) ++name_end;
    if (text.compare(name_end, 2, " {") != 0) continue;  // a declaration only
    const std::string name = text.substr(name_start, name_end - name_start);
    // The statements of the body.
    std::vector<std::string> statements;
    std::string current;
    int depth = 0;
    for (std::size_t i = name_end + 2; i < text.size(); ++i) {
      const char ch = text[i];
      if (ch == '}' && depth == 0) break;
      current += ch;
      if (ch == '{') ++depth;
      if (ch == '}' && --depth == 0 && current.find('(') < current.find('{')) {
        statements.push_back(current);  // a function with its body
        current.clear();
      }
      if (ch == ';' && depth == 0) {
        statements.push_back(current);
        current.clear();
      }
    }
    for (std::string s : statements) {
      const auto first = s.find_first_not_of(" \n\t");
      if (first == std::string::npos) continue;
      s = s.substr(first);
      if (s.rfind("static", 0) == 0) continue;
      const auto head_end = s.find_first_of("{=");
      if (s.substr(0, head_end).find('(') != std::string::npos) continue;  // a function
      // Initializers out: braces and parentheses with what they hold, and
      // "= value" up to the next comma.
      std::string bare;
      int d = 0;
      for (char ch : s) {
        if (ch == '{' || ch == '(') ++d;
        else if (ch == '}' || ch == ')') --d;
        else if (d == 0) bare += ch;
      }
      std::string plain;
      bool skipping = false;
      int angle = 0;
      for (char ch : bare) {
        if (ch == '<') ++angle;
        if (ch == '>') --angle;
        if (ch == '=') skipping = true;
        if (ch == ',' && angle == 0) skipping = false;
        if (!skipping) plain += ch;
      }
      // The declarators: the last word before each top-level comma.
      angle = 0;
      std::string last, word;
      auto flush = [&] {
        if (!last.empty()) out.insert(name + "." + last);
        last.clear();
      };
      for (char ch : plain + ";") {
        if (is_word(ch)) {
          word += ch;
          continue;
        }
        if (!word.empty()) last = word;
        word.clear();
        if (ch == '<') ++angle;
        if (ch == '>') --angle;
        if ((ch == ',' && angle == 0) || ch == ';') flush();
      }
    }
  }
  return out;
}

// Every member of every state group is in the state: a member added to a
// group and not to the state would be lost when a member is moved.
TEST(StateBlob, HoldsEveryMemberOfTheStateGroups) {
  const fs::path model = fs::path(SHOALIX_SOURCE_DIR) / "src" / "model";
  std::set<std::string> declared = declared_members(read_text(model / "model_state.hpp"));
  for (const std::string& m : declared_members(read_text(model / "hybrid_state.hpp")))
    declared.insert(m);
  // The parser finds what it should.
  for (const char* known : {"A2Cfg.TITLE", "A2Cfg.K1VARIN", "A2Cfg.K2VARIN", "A2Other.ELAPSED",
                            "A2Spd.INLFILNAM", "A2Spd.dredge_events", "A2Dif.KDMAT", "A2Hyb.SLNOW",
                            "Schedule.end", "TimeStepControl.NDTUP"})
    EXPECT_EQ(declared.count(known), 1u) << known;
  EXPECT_EQ(declared.count("A2Cfg.A2Cfg"), 0u);
  EXPECT_EQ(declared.count("A2Hyb.on"), 0u);
  EXPECT_EQ(declared.count("A2Spd.SEAWALL_END_MISSING"), 0u);
  EXPECT_GT(declared.size(), 450u);

  const std::vector<std::string> names = state_member_names();
  const std::set<std::string> held(names.begin(), names.end());
  EXPECT_EQ(held.size(), names.size()) << "a member is held twice";
  for (const std::string& m : declared) EXPECT_EQ(held.count(m), 1u) << m << " is not in the state";
  for (const std::string& m : held) EXPECT_EQ(declared.count(m), 1u) << m << " is declared nowhere";
}

// A state taken up by a fresh model of the same configuration (in another
// folder) is that model's state: saved again, the same bytes; and the two
// go on alike.
TEST(StateBlob, RestoredStateSavesToTheSameBytes) {
  test::Coast c;
  c.nx = 25;
  c.wave_angle = 8.0;
  c.extra = "CSA: -0.1\nCSB: 1\nSLRRATE: 0.01\nSLRSLOPE: 0.02\nTRENDRATE: 0.4\n"
            "ISWBEG: 3\nISWEND: 6\nSWY1: 98\nSWY2: 98\n";
  test::SetUpModel a(c), b(c);
  ASSERT_FALSE(a.outcome.stopped) << a.outcome.error;
  for (int k = 0; k < 40; ++k) time_step(a.m);
  const std::string bytes = save_state(a.m);
  ASSERT_NE(save_state(b.m), bytes);
  restore_state(b.m, bytes);
  EXPECT_TRUE(save_state(b.m) == bytes);
  EXPECT_EQ(b.m.cfg.IT, 40);
  for (int k = 0; k < 10; ++k) {
    time_step(a.m);
    time_step(b.m);
  }
  EXPECT_TRUE(save_state(b.m) == save_state(a.m));
  // Trailing zeros of the arrays are stored as a count: the state of a
  // small coast is far smaller than the arrays' capacity.
  EXPECT_LT(bytes.size(), 1000000u);
  std::printf("the state of %d cells: %zu bytes\n", c.nx, bytes.size());
}

}  // namespace
}  // namespace shoalix
