// A configuration that uses every key of the key table at once
// (tests/cases/every_key/), run by the built program in a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/text_utils.hpp"
#include "input/config_keys.hpp"
#include "test_support.hpp"

namespace shoalix {
namespace {

namespace fs = std::filesystem;

const fs::path kCase = fs::path(SHOALIX_SOURCE_DIR) / "tests" / "cases" / "every_key";

// Every key of the table has a line in the configuration, so that no key
// can be left out of this run.
TEST(EveryKey, TheConfigurationUsesEveryKey) {
  std::ifstream in(kCase / "every_key.cfg");
  ASSERT_TRUE(in.good());
  std::set<std::string> used;
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = trimmed(line.substr(0, colon));
    UPCASE(key, static_cast<int>(key.size()));
    used.insert(key);
  }
  for (const ConfigKey& k : config_keys()) EXPECT_EQ(used.count(k.name), 1u) << k.name;
}

// Every key is read, checked and set up: water levels, tidal currents and
// the sediment budget run. Diffracting groins and detached breakwaters
// still stop the run after the set-up, with exactly this message; once
// their diffraction, transmission and shoreline solution are built, this
// run must end with status 0 and a budget block in its print file, and the
// expectation below changes to that.
TEST(EveryKey, RunsUpToTheFeaturesStillMissing) {
  test::TempDir dir;
  for (const auto& entry : fs::directory_iterator(kCase))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), dir.path() / entry.path().filename());
  const std::string command =
      "cd '" + dir.path().string() + "' && '" SHOALIX_EXE "' every_key.cfg > console.txt";
  const int status = std::system(command.c_str());
  const std::string console = dir.read("console.txt");
  EXPECT_NE(status, 0);
  EXPECT_NE(console.find("Reading WTRELFILE"), std::string::npos) << console;
  EXPECT_NE(console.find("Reading TCRNTFILE: "), std::string::npos) << console;
  const auto lines = test::lines_of(console);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(trimmed(lines.back()),
            "ERROR: Not available in this version: diffracting groins, detached breakwaters");
  // The set-up went through: the run summary and the initial shoreline are
  // in the print file, and no other stop came first.
  const std::string print = dir.read("every_key.prt");
  EXPECT_NE(print.find("INITIAL SHORELINE POSITION (M)"), std::string::npos);
  EXPECT_EQ(test::count_of(print, " ERROR"), 0) << print;
}

}  // namespace
}  // namespace shoalix
