// Runs started by a program (the Python module): the records handed to a
// sink are the values the column files print, a run without files writes
// and keeps no file, the configuration may come as text and its file names
// relative to a folder of the caller's choice.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "case_builder.hpp"
#include "core/fixed_format.hpp"
#include "driver/run.hpp"
#include "model/model.hpp"
#include "model/record_sink.hpp"
#include "test_support.hpp"

namespace shoalix {
namespace {

using test::Coast;
using test::lines_of;
using test::TempDir;

struct Record {
  RecordKind kind;
  int date;
  std::int64_t time;
  std::vector<double> values;
};

class KeepingSink : public RecordSink {
 public:
  void record(const RecordView& r) override {
    records.push_back({r.kind, r.date, r.time, std::vector<double>(r.values, r.values + r.n)});
  }
  std::vector<Record> records;
};

Coast bulge() {
  Coast c;
  c.nx = 40;
  c.wave_angle = 10.0;
  c.simdate = "20010401";
  c.shoreline = [](int i) { return 100.0 + 30.0 * std::exp(-std::pow((i - 20) / 4.0, 2)); };
  return c;
}

struct MemoryRun {
  int status = -1;
  std::string error;
  KeepingSink sink;
  std::ostringstream console;
};

void run_request(MemoryRun& out, const RunRequest& base) {
  RunRequest r = base;
  r.sink = &out.sink;
  auto m = std::make_unique<Model>(out.console);
  out.status = run(*m, r, out.error);
}

// The records of one kind as the column file prints them.
std::vector<std::string> printed(const std::vector<Record>& records, RecordKind kind, int width,
                                 int decimals) {
  std::vector<std::string> lines;
  for (const Record& r : records) {
    if (r.kind != kind) continue;
    std::string line;
    put_i(line, r.date, 8);
    for (double v : r.values) put_f(line, v, width, decimals);
    lines.push_back(line);
  }
  return lines;
}

TEST(MemoryRun, TheSinkReceivesTheValuesTheColumnFilesPrint) {
  TempDir d;
  RunRequest r;
  r.config_path = test::write_case(d, bulge());
  MemoryRun run1;
  run_request(run1, r);
  ASSERT_EQ(run1.status, 0) << run1.console.str();
  struct File {
    const char* ext;
    RecordKind kind;
    int width, decimals;
  };
  const File files[] = {{"slo", RecordKind::Shoreline, 14, 2},
                        {"qtr", RecordKind::NetTransportRate, 16, 0},
                        {"off", RecordKind::OffshoreContour, 14, 2},
                        {"mqn", RecordKind::TransportNet, 16, 0},
                        {"mqr", RecordKind::TransportRight, 16, 0},
                        {"mql", RecordKind::TransportLeft, 16, 0},
                        {"vcc", RecordKind::VolumeChangeCell, 14, 2},
                        {"vcx", RecordKind::VolumeChangeLength, 14, 2}};
  for (const File& f : files) {
    std::vector<std::string> lines = lines_of(d.read(std::string("run.") + f.ext));
    ASSERT_FALSE(lines.empty()) << f.ext;
    lines.erase(lines.begin());  // the header
    const auto ours = printed(run1.sink.records, f.kind, f.width, f.decimals);
    EXPECT_GT(ours.size(), 1u) << f.ext;
    EXPECT_EQ(ours, lines) << f.ext;
  }
  // The breaking waves reach the sink too, one record per snapshot.
  int snapshots = 0, heights = 0;
  for (const Record& rec : run1.sink.records) {
    snapshots += rec.kind == RecordKind::Shoreline;
    if (rec.kind == RecordKind::BreakingHeight) {
      ++heights;
      EXPECT_EQ(rec.values.size(), 41u);
    }
  }
  EXPECT_EQ(heights, snapshots);
}

// The waves the station records gave reach the sink at their times: every
// dated record read (a wave of three hours here, one a constant wave gives
// once), calm and turned-away records as the calm wave the run takes.
TEST(MemoryRun, TheSinkReceivesTheStationWaves) {
  struct Case {
    std::string dated;
    std::vector<std::vector<double>> waves;
    std::vector<std::int64_t> hours;
  };
  std::string dated = "20010101 0000 1.5 8.0 10.0\n20010101 0300 0.05 8.0 10.0\n"
                      "20010101 0600 1.0 7.0 -95.0\n";
  for (int hour = 9; hour < 24; hour += 3)
    dated += "20010101 " + std::to_string(hour / 10) + std::to_string(hour % 10) + "00 2.0 9.0 -20.0\n";
  Case with_dates{dated, {{1.5, 8.0, 10.0}, {0.0, 0.1, 0.0}, {0.0, 0.1, 0.0}}, {0, 3, 6}};
  for (int hour = 9; hour < 24; hour += 3) {
    with_dates.waves.push_back({2.0, 9.0, -20.0});
    with_dates.hours.push_back(hour);
  }
  const Case cases[] = {with_dates, {"", {{1.0, 8.0, 10.0}}, {0}}};
  for (const Case& k : cases) {
    TempDir d;
    Coast c = bulge();
    c.nx = 10;
    c.shoreline = [](int) { return 100.0; };
    c.simdate = "20010102";
    c.dt = 3.0f;
    c.dtsave = 3.0f;
    c.dated_waves = k.dated;
    RunRequest r;
    r.config_path = test::write_case(d, c);
    r.write_files = false;
    MemoryRun run1;
    run_request(run1, r);
    ASSERT_EQ(run1.status, 0) << run1.console.str();
    std::vector<std::vector<double>> waves;
    std::vector<std::int64_t> hours;
    for (const Record& rec : run1.sink.records) {
      if (rec.kind != RecordKind::StationWave) continue;
      waves.push_back(rec.values);
      hours.push_back(rec.time / kTicksPerHour);
      EXPECT_EQ(rec.date, 20010101);
    }
    ASSERT_EQ(waves.size(), k.waves.size());
    for (std::size_t n = 0; n < waves.size(); ++n)
      for (std::size_t v = 0; v < 3; ++v)
        EXPECT_FLOAT_EQ(static_cast<float>(waves[n][v]), static_cast<float>(k.waves[n][v]));
    EXPECT_EQ(hours, k.hours);
  }
}

TEST(MemoryRun, WithoutFilesNothingIsWrittenAndTheRecordsAreTheSame) {
  TempDir with, without;
  RunRequest r;
  r.config_path = test::write_case(with, bulge());
  MemoryRun a;
  run_request(a, r);
  ASSERT_EQ(a.status, 0) << a.console.str();

  r.config_path = test::write_case(without, bulge());
  r.write_files = false;
  const auto before = std::distance(std::filesystem::directory_iterator(without.path()), {});
  MemoryRun b;
  run_request(b, r);
  ASSERT_EQ(b.status, 0) << b.console.str();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(without.path()), {}), before);
  EXPECT_FALSE(std::filesystem::exists(without.file("run.prt")));
  ASSERT_EQ(a.sink.records.size(), b.sink.records.size());
  for (std::size_t k = 0; k < a.sink.records.size(); ++k) {
    EXPECT_EQ(a.sink.records[k].kind, b.sink.records[k].kind);
    EXPECT_EQ(a.sink.records[k].date, b.sink.records[k].date);
    EXPECT_EQ(a.sink.records[k].time, b.sink.records[k].time);
    EXPECT_EQ(a.sink.records[k].values, b.sink.records[k].values) << "record " << k;
  }
}

TEST(MemoryRun, ConfigurationTextAndRelativeNamesFromTheBaseFolder) {
  TempDir d;
  const std::string cfg = test::write_case(d, bulge());
  // The same configuration with its files named relative to the folder,
  // given as text under a name that is no file, and a later line that
  // overrides the end date.
  std::string text = d.read(std::filesystem::path(cfg).filename().string());
  const std::string folder = d.path().string() + "/";
  for (std::size_t p; (p = text.find(folder)) != std::string::npos;) text.erase(p, folder.size());
  text += "SIMDATE: 20010201\n";
  RunRequest r;
  r.config_path = "not_on_disk.cfg";
  r.config_text = text;
  r.base_dir = d.path().string();
  r.write_files = false;
  MemoryRun m;
  run_request(m, r);
  ASSERT_EQ(m.status, 0) << m.console.str();
  int last = 0;
  for (const Record& rec : m.sink.records)
    if (rec.kind == RecordKind::Shoreline) last = rec.date;
  EXPECT_EQ(last, 20010201);
  // A stop keeps its ERROR line.
  r.config_text = text + "DT: -1\n";
  MemoryRun bad;
  run_request(bad, r);
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.error.rfind("ERROR: ", 0), 0u) << bad.error;
}

}  // namespace
}  // namespace shoalix
