// The folders of src/ depend downwards only:
//
//   app, bindings -> driver -> input, waves, transport, inlets, output -> structures -> model -> core
//
// (bindings, the compiled Python module, stands beside app on the top floor;
// structures, the states of the structures against the shoreline, lies
// below the subsystems that read them.)
// A file may include headers of its own folder and of the folders below
// it. The subsystem folders (input, waves, transport, inlets, output) stand
// side by side: one includes another only where the table below allows it,
// and never both ways (a routine that accumulates and a writer that prints
// belong to two folders, the writer above or beside, not both). This test
// reads every #include "folder/..." line under src/ and names each one that
// breaks these rules, and any folder it does not know.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace shoalix {
namespace {

namespace fs = std::filesystem;

// Level of each folder; a higher level may include a lower one.
const std::map<std::string, int> kLevels = {
    {"core", 0},   {"model", 1},      {"structures", 2}, {"input", 3}, {"waves", 3},
    {"transport", 3}, {"inlets", 3}, {"output", 3},     {"driver", 4}, {"app", 5},
    {"bindings", 5},
};

// One-way includes between subsystems at the same level: the transport
// step hands the transport that reaches an inlet to the inlet model.
const std::set<std::pair<std::string, std::string>> kAcross = {{"transport", "inlets"}};

// Why folder `from` may not include a header of folder `to`, or "" when it
// may.
std::string include_fault(const std::string& from, const std::string& to) {
  const auto f = kLevels.find(from);
  const auto t = kLevels.find(to);
  if (f == kLevels.end()) return "unknown folder " + from;
  if (t == kLevels.end()) return "unknown folder " + to;
  if (from == to || t->second < f->second) return "";
  if (t->second > f->second) return "a lower folder includes a higher one";
  if (kAcross.count({from, to})) return "";
  return "two subsystems include each other";
}

struct Include {
  std::string file;  // path below src/
  int line = 0;
  std::string from, to;
};

// Every #include "folder/..." of the sources under src/.
std::vector<Include> project_includes(const fs::path& src) {
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const auto ext = entry.path().extension();
    if (ext != ".hpp" && ext != ".cpp") continue;
    const fs::path rel = fs::relative(entry.path(), src);
    const std::string from = rel.begin()->string();
    std::ifstream in(entry.path());
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      const std::string head = "#include \"";
      if (text.rfind(head, 0) != 0) continue;
      const auto slash = text.find('/', head.size());
      if (slash == std::string::npos) continue;
      out.push_back({rel.string(), number, from, text.substr(head.size(), slash - head.size())});
    }
  }
  return out;
}

TEST(Layering, NoFolderIncludesAHigherOneAndNoSubsystemsIncludeEachOther) {
  const auto includes = project_includes(fs::path(SHOALIX_SOURCE_DIR) / "src");
  ASSERT_GT(includes.size(), 100u);
  for (const Include& i : includes) {
    const std::string fault = include_fault(i.from, i.to);
    EXPECT_EQ(fault, "") << "src/" << i.file << ":" << i.line << " includes a header of " << i.to
                         << "/: " << fault;
  }
}

TEST(Layering, EveryFolderOfSrcHasItsPlace) {
  for (const auto& entry : fs::directory_iterator(fs::path(SHOALIX_SOURCE_DIR) / "src")) {
    if (!entry.is_directory()) continue;
    EXPECT_EQ(kLevels.count(entry.path().filename().string()), 1u)
        << "src/" << entry.path().filename().string() << "/ is not in the layer table of this test";
  }
}

TEST(Layering, RulesOfTheTable) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  const Case cases[] = {
      {"driver", "waves", true},      {"app", "core", true},
      {"waves", "waves", true},       {"transport", "inlets", true},
      {"output", "model", true},      {"model", "core", true},
      {"waves", "output", false},     {"output", "waves", false},
      {"inlets", "transport", false}, {"model", "driver", false},
      {"core", "model", false},       {"input", "driver", false},
      {"waves", "plots", false},      {"bindings", "driver", true},
      {"driver", "bindings", false},  {"app", "bindings", false},
      {"waves", "structures", true},  {"driver", "structures", true},
      {"structures", "model", true},  {"structures", "waves", false},
      {"structures", "transport", false}, {"model", "structures", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(include_fault(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;
  // An allowed crossing is one-way.
  for (const auto& [from, to] : kAcross) EXPECT_EQ(kAcross.count({to, from}), 0u) << from << to;
}

}  // namespace
}  // namespace shoalix
