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

// Every key is read, checked and run: structures of every kind, fills,
// bypassing, an inlet, water levels, tidal currents and the sediment
// budget, in one run that must end with status 0, finite results and the
// budget block in its print file.
TEST(EveryKey, RunsToTheEnd) {
  test::TempDir dir;
  for (const auto& entry : fs::directory_iterator(kCase))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), dir.path() / entry.path().filename());
  const std::string command =
      "cd '" + dir.path().string() + "' && '" SHOALIX_EXE "' every_key.cfg > console.txt";
  const int status = std::system(command.c_str());
  const std::string console = dir.read("console.txt");
  EXPECT_EQ(status, 0) << console;
  EXPECT_NE(console.find("Reading WTRELFILE"), std::string::npos) << console;
  EXPECT_NE(console.find("Reading TCRNTFILE: "), std::string::npos) << console;
  EXPECT_NE(console.find("Model run completed"), std::string::npos) << console;
  const std::string print = dir.read("every_key.prt");
  EXPECT_EQ(test::count_of(print, " ERROR"), 0) << print;
  EXPECT_NE(print.find("TORV OUTPUT"), std::string::npos);
  EXPECT_EQ(print.find("NaN"), std::string::npos);
  EXPECT_EQ(print.find("nan"), std::string::npos);
  EXPECT_EQ(print.find("inf"), std::string::npos);
}

}  // namespace
}  // namespace shoalix
