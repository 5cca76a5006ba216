// Whole-program runs against pinned results.
//
// Every folder tests/reference/NAME/ holds the outputs of one run of the
// program as it was when they were written: the print file, the eight
// column files and console.txt (standard output). The inputs are the
// bundled example examples/NAME/ or, for a case that is not an example,
// tests/reference/NAME/input/. The test runs the program built with the
// tests (SHOALIX_EXE) on a copy of the inputs in a temporary folder, as a
// user would, and compares every file it writes with output_diff.hpp. A
// deliberate change of the results rewrites the references with
// `make references` (tools/update_references.sh); see
// tests/reference/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reference/output_diff.hpp"
#include "test_support.hpp"

namespace shoalix {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = SHOALIX_SOURCE_DIR;

struct ReferenceCase {
  std::string name;
  fs::path inputs;     // the configuration NAME.cfg and its files
  fs::path reference;  // the expected outputs
};

// The name of a case in the test listing.
void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

std::vector<ReferenceCase> reference_cases() {
  std::vector<ReferenceCase> cases;
  const fs::path root = kSource / "tests" / "reference";
  for (const auto& entry : fs::directory_iterator(root)) {
    if (!entry.is_directory()) continue;
    const std::string name = entry.path().filename().string();
    const fs::path own = entry.path() / "input";
    cases.push_back({name, fs::is_directory(own) ? own : kSource / "examples" / name, entry.path()});
  }
  std::sort(cases.begin(), cases.end(),
            [](const ReferenceCase& a, const ReferenceCase& b) { return a.name < b.name; });
  return cases;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Names of the regular files of a folder (notes excluded).
std::set<std::string> file_names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().filename() != "README.md")
      names.insert(entry.path().filename().string());
  return names;
}

class ReferenceRun : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceRun, OutputsMatchTheReferences) {
  const ReferenceCase& c = GetParam();
  ASSERT_TRUE(fs::exists(c.inputs / (c.name + ".cfg"))) << "no configuration in " << c.inputs;
  test::TempDir dir;
  for (const auto& entry : fs::directory_iterator(c.inputs))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), dir.path() / entry.path().filename());
  const std::set<std::string> inputs = file_names(dir.path());

  const std::string command = "cd '" + dir.path().string() + "' && '" SHOALIX_EXE "' '" +
                              c.name + ".cfg' > console.txt";
  const int status = std::system(command.c_str());
  ASSERT_EQ(status, 0) << "the run of " << c.name << " failed:\n" << dir.read("console.txt");

  std::set<std::string> written;
  for (const auto& name : file_names(dir.path()))
    if (!inputs.count(name)) written.insert(name);
  const std::set<std::string> expected = file_names(c.reference);
  EXPECT_EQ(written, expected) << "the run writes other files than the references hold";

  int within = 0;
  std::vector<std::string> not_identical;
  for (const auto& name : expected) {
    if (!written.count(name)) continue;
    const test::DiffResult r =
        test::compare_output(name, read_file(c.reference / name), dir.read(name));
    EXPECT_TRUE(r.equal) << r.message;
    within += r.numbers_within_tolerance;
    if (!r.identical) not_identical.push_back(name);
  }
  // Differences within the tolerances pass; they are named so that a
  // change that was meant to leave the results alone can be seen.
  if (!not_identical.empty()) {
    std::string names;
    for (const auto& n : not_identical) names += " " + n;
    std::cout << "[ NOTE     ] " << c.name << ": not byte-identical:" << names << " ("
              << within << " numbers within tolerance)\n";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceRun, testing::ValuesIn(reference_cases()),
                         [](const testing::TestParamInfo<ReferenceCase>& info) {
                           return info.param.name;
                         });

TEST(ReferenceRun, EveryBundledExampleIsPinned) {
  for (const auto& entry : fs::directory_iterator(kSource / "examples")) {
    if (!entry.is_directory()) continue;
    const std::string name = entry.path().filename().string();
    if (!fs::exists(entry.path() / (name + ".cfg"))) continue;
    EXPECT_TRUE(fs::is_directory(kSource / "tests" / "reference" / name))
        << "examples/" << name << " has no reference outputs: run `make references`";
  }
}

// The differ itself: what it lets pass and what it reports.
TEST(OutputDiff, PassesOnlyDifferencesWithinTheFieldTolerance) {
  struct Case {
    const char* reference;
    const char* output;
    bool equal;
    const char* reason;  // part of the message of a failing case
  };
  const Case cases[] = {
      // One unit in the last printed decimal: a rounding flip passes.
      {"     102.00     103.00\n", "     102.01     103.00\n", true, ""},
      {"     102.00\n", "     102.02\n", false, "number 102.02 where 102.00 is expected"},
      // A number of another width shifts its field.
      {"  99.99  1.00\n", " 100.00  1.00\n", true, ""},
      // The relative part: 1e-5 of the value.
      {"20010101        1314900.\n", "20010101        1314910.\n", true, ""},
      {"20010101        1314900.\n", "20010101        1315000.\n", false, "1315000."},
      // Whole numbers are exact: dates, steps, cells.
      {" DATE IS 20010101\n", " DATE IS 20010102\n", false, "number 20010102"},
      {"     20     30\n", "     20     31\n", false, "number 31"},
      // The scientific total: one unit in the last decimal of the mantissa.
      {" = +1.2346E+04 (M3)\n", " = +1.2347E+04 (M3)\n", true, ""},
      {" = +1.2346E+04 (M3)\n", " = +1.2350E+04 (M3)\n", false, "+1.2350E+04"},
      // Texts are exact.
      {" SHORELINE POSITION (M)\n", " SHORELINE POSITION (FT)\n", false, "text"},
      {" STATISITCS\n", " STATISTICS\n", false, "text"},
      {"  1.00  2.00\n", "  1.00  2.00  3.00\n", false, "other numbers"},
      // Lines missing or added.
      {"a\nb\n", "a\n", false, "the output ends"},
      {"a\n", "a\nb\n", false, "extra line"},
      // The executable's path does not count.
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reference) + " | " + c.output);
    const test::DiffResult r = test::compare_output("run.prt", c.reference, c.output);
    EXPECT_EQ(r.equal, c.equal) << r.message;
    EXPECT_FALSE(r.identical);
    if (!c.equal) {
      EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
      EXPECT_EQ(r.message.rfind("run.prt:", 0), 0u) << r.message;
    }
  }
}

TEST(OutputDiff, TheExecutablesPathDoesNotCount) {
  const test::DiffResult r = test::compare_output(
      "run.prt", " a\n      Executable: shoalix\n b\n", " a\n      Executable: /opt/x/shoalix\n b\n");
  EXPECT_TRUE(r.equal);
  EXPECT_TRUE(r.identical);
}

TEST(OutputDiff, NamesTheFirstDifferingLine) {
  const test::DiffResult r = test::compare_output(
      "run.slo", "head\n 1.00 2.00\n 3.00 4.00\n 5.00\n", "head\n 1.00 2.00\n 3.00 4.50\n 5.90\n");
  EXPECT_FALSE(r.equal);
  EXPECT_EQ(r.message.substr(0, r.message.find('\n')),
            "run.slo:3: number 4.50 where 4.00 is expected (tolerance 0.01004)");
  const test::DiffResult same = test::compare_output("run.slo", "a 1.0\n", "a 1.0\n");
  EXPECT_TRUE(same.equal);
  EXPECT_TRUE(same.identical);
}

}  // namespace
}  // namespace shoalix
