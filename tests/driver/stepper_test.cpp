// The run taken step by step by a program: stepped to its end it gives what
// `run` gives, its state saved and taken up again (into another model of
// the same configuration, or back in time) goes on to the same results,
// coefficients written between steps act from the next step as if
// configured, values the input checks refuse are refused with their
// message, and two steppers in two threads give the results of two runs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "case_builder.hpp"
#include "core/text_utils.hpp"
#include "driver/stepper.hpp"
#include "model/model.hpp"
#include "model/record_sink.hpp"
#include "test_support.hpp"

namespace shoalix {
namespace {

namespace fs = std::filesystem;

using test::Coast;
using test::TempDir;

const fs::path kSource = SHOALIX_SOURCE_DIR;

struct Record {
  RecordKind kind;
  int date;
  std::int64_t time;
  std::vector<double> values;
  bool operator==(const Record& o) const {
    return kind == o.kind && date == o.date && time == o.time && values == o.values;
  }
};

class KeepingSink : public RecordSink {
 public:
  void record(const RecordView& r) override {
    records.push_back({r.kind, r.date, r.time, std::vector<double>(r.values, r.values + r.n)});
  }
  std::vector<Record> records;
};

// A case of the repository copied into a fresh folder.
struct CaseFolder {
  std::string config;  // the configuration's name in the folder
  TempDir dir;
  CaseFolder(const fs::path& from, const std::string& cfg) : config(cfg) {
    for (const auto& entry : fs::directory_iterator(from))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir.path() / entry.path().filename());
  }
  RunRequest request(RecordSink* sink, bool files = true) const {
    RunRequest r;
    r.config_path = config;
    r.base_dir = dir.path().string();
    r.write_files = files;
    r.sink = sink;
    return r;
  }
  // Every file of the folder by name.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      out[entry.path().filename().string()] = dir.read(entry.path().filename().string());
    return out;
  }
};

// The two cases of the equality with `run`: every key of the table with
// the adaptive step (cross-shore response, sea level and trend among
// them), and two years of a customary-unit coast with seawalls and a
// fixed step.
struct NamedCase {
  const char* name;
  fs::path folder;
  const char* config;
};
const NamedCase kCases[] = {
    {"every key", kSource / "tests" / "cases" / "every_key", "every_key.cfg"},
    {"customary units", kSource / "tests" / "reference" / "customary_seawall" / "input",
     "customary_seawall.cfg"},
};

struct Outcome {
  int status = -1;
  std::string error, console;
  std::map<std::string, std::string> files;
  std::vector<Record> records;
};

// Writes every value that can be written in this run back as it was read.
void write_back_every_variable(Stepper& s) {
  for (const std::string& name : s.get_input_var_names())
    if (variable_writable(s.model(), name)) s.set_value(name, s.get_value(name));
}

// Stepped to its end in every way the interface offers, a run writes the
// files, console and records of `run`, byte for byte: with the adaptive
// step on (every key) and off (customary units).
TEST(Stepper, SteppedToTheEndEqualsRun) {
  for (const NamedCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CaseFolder folder(c.folder, c.config);
    Outcome ran, stepped;
    {
      std::ostringstream console;
      KeepingSink sink;
      auto m = std::make_unique<Model>(console);
      ran.status = run(*m, folder.request(&sink), ran.error);
      ran.console = console.str();
      ran.files = folder.files();
      ran.records = sink.records;
    }
    ASSERT_EQ(ran.status, 0) << ran.console;
    {
      std::ostringstream console;
      KeepingSink sink;
      auto m = std::make_unique<Model>(console);
      Stepper s(*m);
      s.initialize(folder.request(&sink));
      EXPECT_EQ(s.get_current_time(), 0.0);
      s.update();
      s.update_steps(5);
      write_back_every_variable(s);
      s.update_until(s.get_current_time() + 30.5);
      // A state saved and taken up again at once changes nothing.
      s.restore_state(s.save_state());
      const int date = s.get_current_date() + 1;
      s.update_until(s.time_of_date(date));
      EXPECT_EQ(s.get_current_date(), date);
      write_back_every_variable(s);
      for (int k = 0; k < 20; ++k) s.update();
      s.update_to_end();
      EXPECT_TRUE(s.at_end());
      EXPECT_EQ(s.get_current_time(), s.get_end_time());
      s.finalize();
      stepped.status = s.status();
      stepped.console = console.str();
      stepped.files = folder.files();
      stepped.records = sink.records;
    }
    EXPECT_EQ(stepped.status, 0);
    EXPECT_EQ(stepped.console, ran.console);
    ASSERT_EQ(stepped.files.size(), ran.files.size());
    for (const auto& [name, text] : ran.files) EXPECT_TRUE(stepped.files[name] == text) << name;
    EXPECT_GT(ran.records.size(), 10u);
    EXPECT_TRUE(stepped.records == ran.records);
  }
}

// The records a sink received from `first` on.
std::vector<Record> from(const std::vector<Record>& records, std::size_t first) {
  return std::vector<Record>(records.begin() + static_cast<long>(first), records.end());
}

// A member saved in mid-run and taken up by another model set up from the
// same configuration in another folder (as on another machine) goes on as
// the member itself goes on: the same records to the end and the same
// state at the end; taken up by the member after it went on, it goes back
// to where it was saved.
TEST(Stepper, SavedStateGoesOnInAnotherModelAndBackInTime) {
  const NamedCase& c = kCases[0];
  CaseFolder here(c.folder, c.config), there(c.folder, c.config);
  std::ostringstream console_a, console_b;
  KeepingSink sink_a, sink_b;
  auto ma = std::make_unique<Model>(console_a);
  auto mb = std::make_unique<Model>(console_b);
  Stepper a(*ma), b(*mb);
  a.initialize(here.request(&sink_a, false));
  // The other model has another K1 and has gone its own way for a while:
  // the state brings the member's K1 with it.
  RunRequest rb = there.request(&sink_b, false);
  std::string text = there.dir.read(c.config) + "K1: 0.9\n";
  rb.config_text = text;
  b.initialize(rb);
  b.update_until(50.0);

  a.update_until(100.0);
  const std::vector<double> k1 = a.get_value("K1");
  ASSERT_NE(b.get_value("K1"), k1);
  const std::string saved = a.save_state();
  const std::size_t mark_a = sink_a.records.size();
  a.update_until(150.0);
  const std::string later = a.save_state();
  const std::size_t mark_later = sink_a.records.size();
  a.update_to_end();

  b.restore_state(saved);
  EXPECT_EQ(b.get_current_time(), 100.0);
  EXPECT_EQ(b.get_value("K1"), k1);
  const std::size_t mark_b = sink_b.records.size();
  b.update_to_end();
  EXPECT_TRUE(from(sink_b.records, mark_b) == from(sink_a.records, mark_a));
  EXPECT_TRUE(b.save_state() == a.save_state());

  // Back in time: the member takes up its own earlier state.
  a.restore_state(later);
  EXPECT_FALSE(a.at_end());
  const std::size_t mark_back = sink_a.records.size();
  a.update_to_end();
  const std::vector<Record> once(sink_a.records.begin() + static_cast<long>(mark_later),
                                 sink_a.records.begin() + static_cast<long>(mark_back));
  EXPECT_TRUE(from(sink_a.records, mark_back) == once);
  a.finalize();
  b.finalize();
}

// Bytes that are no state, or the state of another set-up, are refused
// and leave the model as it was.
TEST(Stepper, AStateOfAnotherSetUpIsRefused) {
  TempDir d1, d2;
  Coast small;
  small.nx = 20;
  Coast larger = small;
  larger.nx = 21;
  Coast with_trend = small;
  with_trend.extra = "TRENDRATE: 1\n";
  struct Try {
    const char* name;
    Coast coast;
  };
  std::ostringstream console;
  auto m = std::make_unique<Model>(console);
  Stepper s(*m);
  RunRequest r;
  r.config_path = test::write_case(d1, small);
  r.write_files = false;
  s.initialize(r);
  s.update_steps(3);
  const std::string before = s.save_state();
  for (const Try& t : {Try{"more cells", larger}, Try{"the trend on", with_trend}}) {
    SCOPED_TRACE(t.name);
    TempDir d;
    std::ostringstream other_console;
    auto other = std::make_unique<Model>(other_console);
    Stepper o(*other);
    RunRequest ro;
    ro.config_path = test::write_case(d, t.coast);
    ro.write_files = false;
    o.initialize(ro);
    o.update_steps(2);
    EXPECT_THROW(s.restore_state(o.save_state()), std::invalid_argument);
    EXPECT_TRUE(s.save_state() == before);
  }
  for (const std::string& bytes : {std::string(), std::string("SHXSTATE"), before.substr(0, 1000),
                                   before + "x"})
    EXPECT_THROW(s.restore_state(bytes), std::invalid_argument);
  EXPECT_TRUE(s.save_state() == before);
}

// A coast with every process beside the longshore transport, 3-hourly
// waves from 10 degrees and hourly steps, for the coefficient tests.
Coast hybrid_coast(const std::string& keys) {
  Coast c;
  c.nx = 30;
  c.dt = 1.0f;
  c.dtsave = 6.0f;
  c.simdate = "20010106";
  c.shoreline = [](int i) { return 100.0 + 20.0 * std::exp(-std::pow((i - 15) / 3.0, 2)); };
  c.dated_waves = test::three_hourly(48, [](int k) { return 0.8 + 0.6 * std::sin(0.3 * k); });
  for (std::size_t p = c.dated_waves.find(" 8 0\n"); p != std::string::npos;
       p = c.dated_waves.find(" 8 0\n", p))
    c.dated_waves.replace(p, 5, " 8 10\n");
  c.extra = "CSA: -0.1\nCSB: 1.0\nCSCACC: -0.02\nCSCERO: -0.2\nTRENDRATE: 3\n" + keys;
  return c;
}

struct SteppedModel {
  TempDir dir;
  std::ostringstream console;
  KeepingSink sink;
  std::unique_ptr<Model> model = std::make_unique<Model>(console);
  Stepper s{*model};
  explicit SteppedModel(const Coast& c) {
    RunRequest r;
    r.config_path = test::write_case(dir, c);
    r.write_files = false;
    r.sink = &sink;
    s.initialize(r);
  }
};

// A coefficient written before the first step gives the run of a
// configuration with that value, record for record: whatever the model
// derives from it (KAP1N from K1, the angles from THETADEL) is derived
// again.
TEST(Stepper, ACoefficientWrittenAtTheStartActsAsIfConfigured) {
  struct Case {
    const char* name;
    std::string configured, other;  // the value as configured, and another
    std::vector<double> value;       // what is written into the other
  };
  const std::vector<Case> cases = {
      {"K1", "K1: 0.3\n", "K1: 0.5\n", std::vector<double>(31, 0.3)},
      {"K2", "K2: 0.2\n", "K2: 0\n", std::vector<double>(31, 0.2)},
      {"THETADEL", "THETADEL: 4 -3\nITHETADELEND: 12\n", "THETADEL: 0\n", [] {
         std::vector<double> v(31, -3.0);
         for (int i = 0; i < 12; ++i) v[static_cast<std::size_t>(i)] = 4.0;
         return v;
       }()},
      {"CSA", "CSA: -0.05\n", "", std::vector<double>(30, -0.05)},
      {"CSB", "CSB: 2\n", "", std::vector<double>(30, 2.0)},
      {"CSCACC", "CSCACC: -0.05\n", "", std::vector<double>(30, -0.05)},
      {"CSCERO", "CSCERO: -0.4\n", "", std::vector<double>(30, -0.4)},
      {"TRENDRATE", "TRENDRATE: -2 4\nITRENDRATEEND: 10\n", "", [] {
         std::vector<double> v(30, 4.0);
         for (int i = 0; i < 10; ++i) v[static_cast<std::size_t>(i)] = -2.0;
         return v;
       }()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SteppedModel configured(hybrid_coast(k.configured));
    SteppedModel written(hybrid_coast(k.other));
    ASSERT_NE(written.s.get_value(k.name), k.value);
    written.s.set_value(k.name, k.value);
    // Kept in single precision, as the reader keeps them.
    std::vector<double> kept;
    for (double x : k.value) kept.push_back(static_cast<float>(x));
    EXPECT_EQ(written.s.get_value(k.name), kept);
    configured.s.update_to_end();
    written.s.update_to_end();
    EXPECT_GT(configured.sink.records.size(), 20u);
    EXPECT_TRUE(written.sink.records == configured.sink.records);
  }
}

// THETADEL written between two wave reads acts from the next step: the
// reference wave kept from the last read takes the new angle, as a model
// configured with it holds it.
TEST(Stepper, AnAngleWrittenBetweenWaveReadsActsFromTheNextStep) {
  SteppedModel configured(hybrid_coast("THETADEL: 6\n"));
  SteppedModel written(hybrid_coast(""));
  // Records are read at hours 0 and 3; the step from hour 4 reuses the
  // wave kept from hour 3.
  configured.s.update_until(4.0);
  written.s.update_until(4.0);
  const A2Xrw& a = configured.model->xrw;
  const A2Xrw& b = written.model->xrw;
  ASSERT_NE(a.H1ZRF(5), b.H1ZRF(5));
  written.s.set_value("THETADEL", std::vector<double>(31, 6.0));
  for (int i = 1; i <= 31; ++i) {
    EXPECT_EQ(b.H1ZRF(i), a.H1ZRF(i)) << "wall " << i;
    EXPECT_EQ(b.ZCNGA(i), a.ZCNGA(i)) << "wall " << i;
  }
  EXPECT_EQ(written.model->osw.H1ZOFF, configured.model->osw.H1ZOFF);
  EXPECT_EQ(written.model->osw.H1ZOFFREL, configured.model->osw.H1ZOFFREL);
  written.s.update();
  configured.s.update();
  EXPECT_EQ(written.model->osw.ZOFF, configured.model->osw.ZOFF);
}

// K1 raised in mid-run enters the stability parameter from the next step
// on: with the adaptive step on, that very step is halved.
TEST(Stepper, KOneRaisedInMidRunHalvesTheNextStep) {
  Coast c = hybrid_coast("DTADAPT: 1\nDTMIN: 0.01\n");
  c.dt = 3.0f;
  c.dtsave = 3.0f;
  SteppedModel sm(c);
  sm.s.update_steps(8);
  ASSERT_EQ(sm.model->adapt.NDTDOWN, 0) << sm.console.str();
  const int step = sm.s.get_steps_taken();
  sm.s.set_value("K1", std::vector<double>(31, 200.0));
  // KAP1N as the set-up derives it from K1.
  SteppedModel configured([&] {
    Coast k = c;
    k.extra += "K1: 200\n";
    return k;
  }());
  for (int i = 1; i <= 31; ++i) EXPECT_EQ(sm.model->cfg.KAP1N(i), configured.model->cfg.KAP1N(i));
  sm.s.update();
  EXPECT_EQ(sm.s.get_steps_taken(), step + 1);
  EXPECT_GT(sm.model->adapt.NDTDOWN, 0) << sm.console.str();
  EXPECT_LT(sm.s.get_time_step(), 3.0);
}

// A value the input checks refuse is refused with their message, and
// nothing is written; so are values no configuration could give.
TEST(Stepper, RefusedValuesSayWhyAndChangeNothing) {
  const std::string coast_keys = "ISWBEG: 5\nISWEND: 8\nSWY1: 95\nSWY2: 95\n";
  struct Case {
    const char* name;
    int index;     // the cell or wall (from 1) given the value
    double value;
    std::string error;  // the message; "" for that of the input check below
    const char* config;  // the same value in a configuration, for the input check
  };
  const double nan = std::nan("");
  const std::vector<Case> cases = {
      {"CSA", 3, 0.1, "", "CSA: -0.1 0.1 -0.1\nICSAEND: 2 3\n"},
      {"CSCERO", 7, 0.5, "", "CSCERO: -0.2 0.5 -0.2\nICSCEROEND: 6 7\n"},
      {"CSCACC", 1, 1e-30, "", "CSCACC: 1e-30 -0.02\nICSCACCEND: 1\n"},
      {"K1", 4, nan, "K1 of wall 4 (nan) is not a finite single-precision number", nullptr},
      {"TRENDRATE", 2, 1e39, "TRENDRATE of cell 2 (1e+39) is not a finite single-precision number",
       nullptr},
      {"shoreline", 6, 90.0,
       "shoreline of cell 6 (90) lies landward of the seawall line that holds the cell (95)",
       nullptr},
      {"shoreline", 6, 2e6, "shoreline of cell 6 (2000000) lies beyond 1000000 length units",
       nullptr},
      {"sea_level_position", 1, 1.0, "sea_level_position is only read, not written", nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.name) + " " + std::to_string(k.index));
    SteppedModel sm(hybrid_coast(coast_keys));
    sm.s.update_steps(3);
    const std::string before = sm.s.save_state();
    std::vector<double> v = sm.s.get_value(k.name);
    v[static_cast<std::size_t>(k.index - 1)] = k.value;
    v[0] = v[0] + (k.index == 1 ? 0.0 : -0.001);  // another value that would be taken
    std::string error = k.error;
    if (k.config != nullptr) {
      test::SetUpModel input(hybrid_coast(k.config), test::Through::Input);
      ASSERT_TRUE(input.outcome.stopped);
      error = input.outcome.error;
    }
    try {
      sm.s.set_value(k.name, v);
      ADD_FAILURE() << "taken";
    } catch (const InvalidValue& e) {
      EXPECT_EQ(e.what(), error);
    }
    EXPECT_TRUE(sm.s.save_state() == before);
  }
  // A process that is off has no coefficients to write.
  Coast plain;
  plain.nx = 10;
  SteppedModel off(plain);
  EXPECT_FALSE(variable_writable(*off.model, "CSA"));
  EXPECT_THROW(off.s.set_value("CSA", std::vector<double>(10, -0.1)), InvalidValue);
  EXPECT_THROW(off.s.set_value("TRENDRATE", std::vector<double>(10, 1.0)), InvalidValue);
  EXPECT_THROW(off.s.set_value("K1", std::vector<double>(10, 1.0)), std::invalid_argument);
  EXPECT_THROW(off.s.get_value("K3"), std::invalid_argument);
}

// Two steppers in two threads, stepping and writing between steps, give
// what the two runs give one after the other.
TEST(Stepper, TwoModelsInTwoThreadsRunAsTwoRuns) {
  CaseFolder f1(kCases[0].folder, kCases[0].config), f2(kCases[1].folder, kCases[1].config);
  std::vector<Record> alone[2];
  {
    for (int k = 0; k < 2; ++k) {
      const CaseFolder& f = k == 0 ? f1 : f2;
      std::ostringstream console;
      KeepingSink sink;
      auto m = std::make_unique<Model>(console);
      std::string error;
      ASSERT_EQ(run(*m, f.request(&sink, false), error), 0) << console.str();
      alone[k] = sink.records;
    }
  }
  std::vector<Record> together[2];
  auto member = [&](int k) {
    const CaseFolder& f = k == 0 ? f1 : f2;
    std::ostringstream console;
    KeepingSink sink;
    auto m = std::make_unique<Model>(console);
    Stepper s(*m);
    s.initialize(f.request(&sink, false));
    for (int k = 0; !s.at_end(); ++k) {
      s.update_steps(7);
      s.set_value("K1", s.get_value("K1"));
      if (k % 10 == 0) s.restore_state(s.save_state());
    }
    s.finalize();
    together[k] = sink.records;
  };
  std::thread t1(member, 0), t2(member, 1);
  t1.join();
  t2.join();
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(together[k] == alone[k]) << kCases[k].name;
}

// A stop in a step ends the run as `run` ends it: its line on the
// console, the files closed, status 1; the stepper then only reports.
TEST(Stepper, AStopInAStepEndsTheRun) {
  Coast c = hybrid_coast("");
  SteppedModel sm(c);
  sm.s.update_steps(2);
  // A transport coefficient no beach survives.
  sm.s.set_value("K1", std::vector<double>(31, 1e30));
  try {
    sm.s.update_steps(100);
    ADD_FAILURE() << "no stop";
  } catch (const RunStopped& e) {
    EXPECT_EQ(e.error_line(), sm.s.error());
    EXPECT_EQ(std::string(e.what()), sm.s.error());
  }
  EXPECT_TRUE(sm.s.stopped());
  EXPECT_EQ(sm.s.status(), 1);
  EXPECT_EQ(sm.s.error().rfind("ERROR: ", 0), 0u) << sm.s.error();
  EXPECT_NE(sm.console.str().find(trimmed(sm.s.error())), std::string::npos);
  EXPECT_THROW(sm.s.update(), std::logic_error);
  EXPECT_THROW(sm.s.finalize(), std::logic_error);
  EXPECT_THROW(sm.s.save_state(), std::logic_error);
  EXPECT_EQ(sm.s.get_value("K1").size(), 31u);
}

// The interface's description of the variables and grids.
TEST(Stepper, DescribesItsVariablesGridsAndTime) {
  Coast c;
  c.nx = 12;
  c.dx = 25.0f;
  c.extra = "X0: 1000\nTRENDRATE: 1\n";
  SteppedModel sm(c);
  Stepper& s = sm.s;
  EXPECT_EQ(s.get_time_units(), "h");
  EXPECT_EQ(s.get_end_time(), 365.0 * 24.0);
  EXPECT_EQ(s.get_start_date(), 20010101);
  EXPECT_EQ(s.time_of_date(20010301), (31 + 28) * 24.0);
  EXPECT_EQ(s.time_of_date(20050301), (4 * 365 + 1 + 31 + 28) * 24.0);
  EXPECT_THROW(s.time_of_date(20010229), std::invalid_argument);
  EXPECT_THROW(s.update_until(365.0 * 24.0 + 1.0), std::invalid_argument);
  EXPECT_EQ(s.get_var_grid("shoreline"), 0);
  EXPECT_EQ(s.get_var_grid("K1"), 1);
  EXPECT_EQ(s.get_var_grid("sea_level"), 2);
  EXPECT_EQ(s.get_grid_size(0), 12);
  EXPECT_EQ(s.get_grid_size(1), 13);
  EXPECT_EQ(s.get_var_nbytes("K2"), 13 * 8);
  EXPECT_EQ(s.get_var_units("shoreline"), "m");
  EXPECT_EQ(s.get_var_units("TRENDRATE"), "m year-1");
  EXPECT_EQ(s.get_var_units("THETADEL"), "degree");
  const std::vector<double> walls = s.get_grid_x(1), cells = s.get_grid_x(0);
  EXPECT_EQ(walls.front(), 1000.0);
  EXPECT_EQ(walls.back(), 1300.0);
  EXPECT_EQ(cells.front(), 1012.5);
  EXPECT_EQ(s.get_value("shoreline"), std::vector<double>(12, 100.0));
  // A time reached takes no step.
  s.update_until(0.0);
  EXPECT_EQ(s.get_steps_taken(), 0);
  // One step of six hours: the trend of 1 m a year moved every cell.
  s.update();
  EXPECT_EQ(s.get_current_time(), 6.0);
  for (double y : s.get_value("trend_position")) EXPECT_NEAR(y, 6.0 / 8766.0, 1e-12);
  EXPECT_THROW(s.initialize(RunRequest{}), std::logic_error);
  s.update_to_end();
  EXPECT_THROW(s.update(), std::logic_error);
  s.finalize();
  EXPECT_TRUE(s.finalized());
}

}  // namespace
}  // namespace shoalix
