#include "input/getcfg.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "driver/output_paths.hpp"
#include "input/config_keys.hpp"
#include "test_support.hpp"

namespace shoalix {
namespace {

using test::TempDir;

// A configuration that passes every closing check.
std::string base_config(const TempDir& d) {
  return "SHOALIX:\nINIFILE: " + d.file("shore.dat") + "\nWAVEID: 1 10.0 0 " + d.file("w.dat") +
         "\nNX: 60\nDT: 3\nDTSAVE: 24\nGENUNITS: (m)\nPRFILE: " + d.file("run.prt") + "\n";
}

struct Reading {
  std::unique_ptr<Model> model;
  std::ostringstream console;
  test::Outcome outcome;
  int status = -1;
};

std::unique_ptr<Reading> read_config(const TempDir& d, const std::string& text) {
  auto r = std::make_unique<Reading>();
  r->model = std::make_unique<Model>(r->console);
  const std::string path = d.write("run.cfg", text);
  r->outcome = test::capture(*r->model, r->console, [&](Model& m) {
    r->status = GETCFG(m, path);
    if (r->status == 1) open_print_file(m, path);
  });
  r->model->io.close_all();
  return r;
}

struct ValueCase {
  const char* lines;
  std::function<void(const Model&)> check;
};

TEST(ConfigReader, ValueFormsAndKeyRules) {
  const ValueCase cases[] = {
      {"nx: 120", [](const Model& m) { EXPECT_EQ(m.cfg.NX, 120); }},
      {"NX  : 120", [](const Model& m) { EXPECT_EQ(m.cfg.NX, 120); }},
      {" NX: 120", [](const Model& m) { EXPECT_EQ(m.cfg.NX, 60); }},  // leading blank: no key
      {"K1:", [](const Model& m) { EXPECT_FLOAT_EQ(m.cfg.K1VARIN(1), 0.0f); }},
      {"DX: 100 100, 120", [](const Model& m) {
         EXPECT_FLOAT_EQ(m.cfg.DX(1), 100.0f);
         EXPECT_FLOAT_EQ(m.cfg.DX(3), 120.0f);
         EXPECT_FLOAT_EQ(m.cfg.DX(4), 0.0f);
       }},
      {"DX: 5 / 7", [](const Model& m) { EXPECT_FLOAT_EQ(m.cfg.DX(2), 0.0f); }},
      {"SIMDATS: 200001019\nSIMDATE: 20010101", [](const Model& m) { EXPECT_EQ(m.cfg.SIMDATS, 20000101); }},
      // Blanks inside the 8-character field are ignored; what lies beyond is not read.
      {"SIMDATS: 2000 0101\nSIMDATE: 20010101", [](const Model& m) { EXPECT_EQ(m.cfg.SIMDATS, 2000010); }},
      {"PRTOUT: F", [](const Model& m) { EXPECT_FALSE(m.cfg.PRTOUT); }},
      {"PRWARN: .false.", [](const Model& m) { EXPECT_EQ(m.cfg.PRWARNI, 0); }},
      {"PRTOUT: .true.", [](const Model& m) { EXPECT_TRUE(m.cfg.PRTOUT); }},
      {"TITLE: 12345678901234567890123456789012345678901234567890123456789012345678",
       [](const Model& m) { EXPECT_EQ(m.cfg.TITLE.size(), 64u); EXPECT_EQ(m.cfg.TITLE.back(), '4'); }},
      {"DXFILE: \"my cells.dat\" ignored", [](const Model& m) { EXPECT_EQ(m.cfg.DXFIL, "my cells.dat  ignored"); }},
      {"DXFILE: \"no closing quote", [](const Model& m) { EXPECT_EQ(m.cfg.DXFIL, "no closing quote"); }},
      {"AZIMUTH: 135", [](const Model& m) { EXPECT_FLOAT_EQ(m.cfg.AZIMREF, 45.0f); }},
      {"GENUNITS:   (FT)", [](const Model& m) {
         EXPECT_EQ(m.cfg.IUNITS, 2);
         EXPECT_EQ(m.cfg.VOLUNIT, "CY");
         EXPECT_EQ(m.cfg.GENUNITS, "(ft)  ");
       }},
      {"WAVUNITS: (ft)", [](const Model& m) { EXPECT_FLOAT_EQ(m.cfg.WAVFAC, 0.3048f); }},
      {"THISKEYISWAYTOOLONG: 5\nUNKNOWN: 3\njust a comment", [](const Model& m) { EXPECT_EQ(m.cfg.NX, 60); }},
      // Groin lists are sorted by wall with their companions.
      {"IXNDG: 40\nYNDG: 100\nIXNDG: 12\nYNDG: 50", [](const Model& m) {
         EXPECT_EQ(m.spd.IXNDG(1), 12);
         EXPECT_EQ(m.spd.IXNDG(2), 40);
         EXPECT_FLOAT_EQ(m.spd.YNDG(1), 50.0f);
         EXPECT_FLOAT_EQ(m.spd.YNDG(2), 100.0f);
       }},
      {"IXDG: 30\nYDG: 1\nDDG: 3\nPDG: 0.1\nIXDG: 20\nYDG: 2\nDDG: 4\nPDG: 0.2", [](const Model& m) {
         EXPECT_EQ(m.spd.IXDG(1), 20);
         EXPECT_FLOAT_EQ(m.spd.YDG(1), 2.0f);
         EXPECT_FLOAT_EQ(m.spd.DDG(1), 4.0f);
         EXPECT_FLOAT_EQ(m.spd.PDG(2), 0.1f);
       }},
      // Segments of alongshore-varying parameters.
      {"K1: 0.5 0.7\nIK1END: 30", [](const Model& m) {
         EXPECT_FLOAT_EQ(m.cfg.K1N(30), 0.5f);
         EXPECT_FLOAT_EQ(m.cfg.K1N(31), 0.7f);
         EXPECT_FLOAT_EQ(m.cfg.K1N(61), 0.7f);
       }},
      {"K1: 0.5 0.7", [](const Model& m) { EXPECT_FLOAT_EQ(m.cfg.K1N(61), 0.5f); }},
      {"THETADEL: 180", [](const Model& m) { EXPECT_NEAR(m.xrw.ZCNGA(1), 3.141593f, 1e-6); }},
      // Breakwater method presets and the switch between methods.
      {"TRANDB: 0.5\nKTMETDB: 2\nPDB: 0.3", [](const Model& m) {
         EXPECT_EQ(m.spd.KTVAR, 1);
         EXPECT_FLOAT_EQ(m.spd.PDB(1), 0.3f);
       }},
      {"KTMETDB: 1\nTRANDB: 0.5", [](const Model& m) {
         EXPECT_EQ(m.spd.KTVAR, 0);
         EXPECT_FLOAT_EQ(m.spd.PDB(1), 1.0f);
       }},
      {"VVSEQ: 0", [](const Model& m) { EXPECT_FLOAT_EQ(m.spd.VVSEQ(1), 0.00001f); }},
      {"IINLS: 10\nIMOR: 3\nDRDAY: 10\nDREDV: 3000", [](const Model& m) {
         ASSERT_EQ(m.spd.dredge_events.size(), 1u);
         EXPECT_FLOAT_EQ(m.spd.dredge_events[0].DREDVDAY, 300.0f);  // per day
         EXPECT_EQ(m.spd.NDREDT(1), 1);
       }},
      {"ITORVV1: 3\nITORVV2: 9", [](const Model& m) { EXPECT_EQ(m.budget.ITORVV2(1), 9); }},
      {"HAMP: 1.5,2*0.5\nIHAMPEND: 10 20", [](const Model& m) {
         EXPECT_FLOAT_EQ(m.xrw.HCNGF(10), 1.5f);
         EXPECT_FLOAT_EQ(m.xrw.HCNGF(11), 0.5f);
         EXPECT_FLOAT_EQ(m.xrw.HCNGF(61), 0.5f);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    TempDir d;
    auto r = read_config(d, base_config(d) + c.lines + "\n");
    ASSERT_FALSE(r->outcome.stopped) << r->outcome.error;
    EXPECT_EQ(r->status, 1);
    c.check(*r->model);
  }
}

TEST(ConfigReader, MessagesWrittenWhileReading) {
  TempDir d;
  auto r = read_config(d, base_config(d) + "TITLE: Test run\nVVSEQ: 0\nK1: 0.5\n");
  EXPECT_NE(r->console.str().find(" Simulation Title: Test run\n"), std::string::npos);
  EXPECT_NE(r->console.str().find(" VVSEQ cannot = 0; resetting to 0.00001\n"), std::string::npos);
  EXPECT_NE(r->console.str().find(" No IK1END specified. K1 is constant alongshore\n"), std::string::npos);
  // The print file, opened once every input is known, gets the reset line
  // and the segment messages too, even though the reset came before the
  // print file was named.
  const std::string prt = d.read("run.prt");
  EXPECT_NE(prt.find(" VVSEQ cannot = 0; resetting to 0.00001\n"), std::string::npos);
  EXPECT_NE(prt.find(" No IDCLOSEND specified. DCLOS is constant alongshore\n"), std::string::npos);
}

// Lines that look like a setting but are skipped are named, on the console
// and in the print file, with the key meant when one is close; comment
// lines (# or !) and lines of other shapes stay silent. The line under
// test is line 9, after the eight of the base configuration.
TEST(ConfigReader, SkippedSettingsAreNamed) {
  struct Case {
    const char* line;
    const char* warning;  // "" for none
  };
  const Case cases[] = {
      {"DCLOSE: 8.5", "WARNING: line 9: DCLOSE is not a key; did you mean DCLOS? The line is skipped."},
      {"YNGD: 100", "WARNING: line 9: YNGD is not a key; did you mean YNDG? The line is skipped."},
      {"dclose   : 1", "WARNING: line 9: DCLOSE is not a key; did you mean DCLOS? The line is skipped."},
      {"DCLOSE:", "WARNING: line 9: DCLOSE is not a key; did you mean DCLOS? The line is skipped."},
      {"GENUNIT: (m)",
       "WARNING: line 9: GENUNIT is not a key; did you mean GENUNITS? The line is skipped."},
      {" K1: 0.6",
       "WARNING: line 9: a blank stands before the key K1; the line is skipped (a key starts in the "
       "first column)."},
      {"\tdclos: 8",
       "WARNING: line 9: a blank stands before the key DCLOS; the line is skipped (a key starts in "
       "the first column)."},
      {"  DCLOSE: 1", "WARNING: line 9: DCLOSE is not a key; did you mean DCLOS? The line is skipped."},
      {"Shoreline: the bulge",
       "WARNING: line 9: SHORELINE is not a key; the line is skipped (a comment line starts with # "
       "or !)."},
      {"THISKEYISWAYTOOLONG: 5",
       "WARNING: line 9: THISKEYISWAYTOOLONG is not a key; the line is skipped (a comment line "
       "starts with # or !)."},
      {"# DCLOSE: 8.5", ""},
      {"! K1: 0.6", ""},
      {"   see: below", ""},
      {"Note that the groin: is long", ""},
      {"just a comment", ""},
      {"", ""},
      {"NX  : 60", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TempDir d;
    auto r = read_config(d, base_config(d) + c.line + "\n");
    ASSERT_FALSE(r->outcome.stopped) << r->outcome.error;
    // Nothing was read from the line: the profile keeps its default depth.
    EXPECT_FLOAT_EQ(r->model->cfg.DCLOS(1), 0.0f);
    EXPECT_FLOAT_EQ(r->model->cfg.K1VARIN(1), 0.0f);
    const std::string console = r->console.str();
    const std::string prt = d.read("run.prt");
    if (*c.warning == '\0') {
      EXPECT_EQ(console.find("WARNING"), std::string::npos) << console;
      EXPECT_EQ(prt.find("WARNING"), std::string::npos);
      continue;
    }
    const std::string line = std::string(" ") + c.warning + "\n";
    EXPECT_NE(console.find(line), std::string::npos) << console;
    EXPECT_NE(prt.find(line), std::string::npos);
  }
}

// A line is read up to 65536 characters: an alongshore list with a value
// on each of 61 walls (600 characters) is read whole; a longer line is cut
// with a warning that names it.
TEST(ConfigReader, LongLinesAreReadOrNamed) {
  TempDir d;
  std::string values, ends;
  for (int i = 1; i <= 60; ++i) {
    values += "0." + std::to_string(100000 + i) + ", ";
    ends += std::to_string(i) + " ";
  }
  auto r = read_config(d, base_config(d) + "K1: " + values + "\nIK1END: " + ends + "\n");
  ASSERT_FALSE(r->outcome.stopped) << r->outcome.error;
  EXPECT_FLOAT_EQ(r->model->cfg.K1N(1), 0.100001f);
  EXPECT_FLOAT_EQ(r->model->cfg.K1N(59), 0.100059f);
  EXPECT_FLOAT_EQ(r->model->cfg.K1N(61), 0.100060f);
  EXPECT_EQ(r->console.str().find("longer than"), std::string::npos);

  // The tenth line holds 70000 characters; the value after them is lost.
  auto cut = read_config(d, base_config(d) + "TITLE: x\nK1: 0.5" + std::string(70000, ' ') +
                                "0.7\n");
  ASSERT_FALSE(cut->outcome.stopped) << cut->outcome.error;
  EXPECT_FLOAT_EQ(cut->model->cfg.K1VARIN(2), 0.0f);
  const std::string warning =
      " WARNING: line 10 is longer than 65536 characters; the characters after them are not "
      "read.\n";
  EXPECT_NE(cut->console.str().find(warning), std::string::npos);
  EXPECT_NE(d.read("run.prt").find(warning), std::string::npos);
}

// Without a GENUNITS line the lengths are feet, and the run says so; a
// GENUNITS line of either unit is silent.
TEST(ConfigReader, DefaultLengthUnitIsNamed) {
  const std::string warning =
      " WARNING: no GENUNITS line: lengths are read and reported in feet (ft), the default.\n"
      "          Give GENUNITS: (m) for metres.\n";
  struct Case {
    const char* units_line;
    int iunits;
    bool warned;
  };
  for (const Case& c : {Case{"", 2, true}, Case{"GENUNITS: (ft)\n", 2, false},
                        Case{"GENUNITS: (m)\n", 1, false}, Case{"GENUNITS:\n", 2, true}}) {
    SCOPED_TRACE(c.units_line);
    TempDir d;
    std::string cfg = base_config(d);
    cfg.replace(cfg.find("GENUNITS: (m)\n"), 14, c.units_line);
    auto r = read_config(d, cfg);
    ASSERT_FALSE(r->outcome.stopped) << r->outcome.error;
    EXPECT_EQ(r->model->cfg.IUNITS, c.iunits);
    EXPECT_EQ(r->console.str().find(warning) != std::string::npos, c.warned);
    EXPECT_EQ(d.read("run.prt").find(warning) != std::string::npos, c.warned);
  }
}

TEST(ConfigReader, FatalMessages) {
  struct Case {
    std::string text;
    std::string message;
  };
  TempDir d;
  const std::string ok = base_config(d);
  const std::string wave = "WAVEID: 1 10.0 0 " + d.file("w.dat") + "\n";
  const std::string ini =
      "INIFILE: " + d.file("shore.dat") + "\nPRFILE: " + d.file("run.prt") + "\n";
  const Case cases[] = {
      {ok + "NX: 12.5", "ERROR: Invalid config data: NX: 12.5"},
      {ok + "PRTOUT: maybe", "ERROR: Invalid config data: PRTOUT: maybe"},
      {ok + "SIMDATS: 2000x101", "ERROR: Invalid config data: SIMDATS: 2000x101"},
      {ok + "DT: 1e999", "ERROR: Invalid config data: DT: 1e999"},
      {ok + "NUMWAVES: two", "ERROR: Invalid config data: NUMWAVES: two"},
      {ok + "KTIDE: fast", "ERROR: Invalid config data: KTIDE: fast"},
      {ok + "WAVEID: 1 10.0", "ERROR: Invalid config data: WAVEID: 1 10.0"},
      {ok + "ISWEND: 12", "ERROR: Invalid config data: ISWEND: 12"},
      {ok + "D50DB: 0.3", "ERROR: Invalid config data: D50DB: 0.3"},
      {ok + "IINLS: 5\nIMOR: 1\nDREDV: 100", "ERROR: Invalid config data: DREDV: 100"},
      {ok + "IINLS: 5\nIMOR: 1\nDRDAY: 0\nDREDV: 100", "ERROR: Invalid config data: DREDV: 100"},
      // The second inlet has no dredging event yet: its date line has no event.
      {ok + "IINLS: 5\nIMOR: 1\nIINLS: 20\nIDREDS: 20000101",
       "ERROR: Invalid config data: IDREDS: 20000101"},
      {ok + "NX: " + std::string(300, '9'),
       "ERROR: Invalid config data: NX: " + std::string(48, '9')},
      {ini + wave + "DT: 1\nDTSAVE: 1\nGENUNITS: (m)", "ERROR: Configuration file not targeted for Shoalix"},
      {"SHOALIX:\n" + wave, "ERROR: Initial Shoreline filename omitted in config file"},
      {"SHOALIX:\n" + ini, "ERROR: WAVEINFILE filename omitted in config file"},
      {"SHOALIX:\n" + ini + wave + "GENUNITS: m", "ERROR: GENUNITS must be (ft) or (m)"},
      {"SHOALIX:\n" + ini + wave + "WAVUNITS: yd", "ERROR: WAVUNITS must be (ft) or (m)"},
      {"SHOALIX:\n" + ini + wave + "SIMDATS: 20000102\nSIMDATE: 20000101",
       "ERROR: SIMDATE must be >= SIMDATS"},
      {"SHOALIX:\n" + ini + wave, "ERROR: DT must be > 0."},
      {"SHOALIX:\n" + ini + wave + "DT: 1", "ERROR: DTSAVE must be > 0."},
      {"SHOALIX:\nINIFILE: x\n" + wave + "DT: 1\nDTSAVE: 1\nPRTOUT: T",
       "ERROR: PRTFILE filename omitted in config file"},
      {ok + "BFDATS: 1\n" + [] {
         std::string s;
         for (int i = 0; i < 250; ++i) s += "BFDATS: 1\n";
         return s;
       }(),
       "ERROR: BFDATS: more than 250 entries in config file"},
      // The marker check comes first, after every line was read.
      {ini + wave, "ERROR: Configuration file not targeted for Shoalix"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(c.text.rfind('\n', c.text.size() - 2) + 1));
    auto r = read_config(d, c.text + "\n");
    EXPECT_TRUE(r->outcome.stopped);
    EXPECT_EQ(r->outcome.error, c.message);
  }
}

TEST(ConfigReader, MissingGroinDepthEndsSilently) {
  TempDir d;
  auto r = read_config(d, base_config(d) + "IXDG: 10\nYDG: 20\nDDG: 3\nIXDG: 20\nYDG: 20\nDDG: 0\n");
  EXPECT_FALSE(r->outcome.stopped);
  EXPECT_EQ(r->status, 0);
  EXPECT_NE(r->console.str().find(
                " Diffracting groin depth file DDG omitted or set to  zero in config file"),
            std::string::npos);
}

TEST(ConfigReader, MissingConfigFileReadsAsEmpty) {
  TempDir d;
  std::ostringstream console;
  Model model(console);
  auto o = test::capture(model, console, [&](Model& mm) { GETCFG(mm, d.file("nothing.cfg")); });
  EXPECT_EQ(o.error, "ERROR: Configuration file not targeted for Shoalix");
  EXPECT_FALSE(std::filesystem::exists(d.file("nothing.cfg")));
}

// Hostile lines never crash the reader or read past a buffer: each ends in a
// message or is skipped.
TEST(ConfigReader, HostileLinesEndInMessages) {
  TempDir d;
  std::string junk;
  for (int c = 1; c < 256; ++c) junk += static_cast<char>(c);
  const std::string lines[] = {
      "DX: " + std::string(5000, '1'),
      "K1:" + std::string(100000, ' ') + "0.5",
      std::string(100000, 'x') + ": 5",
      "NX:" + junk,
      "TITLE:" + junk,
      "IK1END: 99999 -5 3",
      "IK1END: 2147483647 5",
      "NX: 2147483647",
      "NX: 99999999999999999999",
      "SIMDATS: -",
      "WAVEID: 'unterminated",
      "PRDATE: " + std::string(20, '9'),
      "DX: 1*",
      "DX: 2000000000*1.5",
      std::string("NX: 1\0002", 8),
  };
  for (const auto& l : lines) {
    auto r = read_config(d, base_config(d) + l + "\n");
    if (r->outcome.stopped) {
      EXPECT_EQ(r->outcome.error.rfind("ERROR: ", 0), 0u);
    }
  }
}

// The lines the reader took, as it hands them to a program: skipped lines
// are not there, values are as the handler received them, and a line that
// names a file carries the name the run opens.
TEST(ConfigReader, TakenLinesAreThoseApplied) {
  TempDir d;
  auto r = read_config(d, base_config(d) +
                              " Y0: 7\n"                      // indented: skipped
                              "AZIMUTH\t: 30\n"              // a tab before the colon: no key
                              "azimuth:   12.5   \n"
                              "WAVEID: 2 12.0 0 'w 2.dat' more\n"
                              "WLFILE: 4, \"levels.dat\"\n"
                              "REGFILE: \"contour file.dat\" tail\n");
  ASSERT_EQ(r->status, 1) << r->outcome.error;
  const auto& taken = r->model->io.taken;
  ASSERT_EQ(taken.size(), 12u);
  EXPECT_TRUE(r->model->io.all_lines_taken);
  const auto find = [&](const std::string& key) -> const Io::TakenLine& {
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
      if (it->key == key) return *it;
    ADD_FAILURE() << key;
    return taken.front();
  };
  const Io::TakenLine& az = find("AZIMUTH");
  EXPECT_EQ(az.line, 11);
  EXPECT_EQ(az.value, "12.5");
  EXPECT_FLOAT_EQ(r->model->cfg.AZIMUTH, 12.5f);
  EXPECT_FLOAT_EQ(r->model->cfg.Y0, 0.0f);
  const Io::TakenLine& w = find("WAVEID");
  EXPECT_EQ(w.file, "w 2.dat");
  EXPECT_EQ(w.items, (std::vector<std::string>{"2", "12.0", "0", "w 2.dat"}));
  EXPECT_EQ(find("WLFILE").file, "levels.dat");
  EXPECT_EQ(find("REGFILE").file, "contour file.dat  tail");
  EXPECT_EQ(find("INIFILE").file, d.file("shore.dat"));
  EXPECT_EQ(find("PRFILE").file, d.file("run.prt"));
  EXPECT_EQ(find("NX").file, "");
  for (const auto& t : taken) EXPECT_NE(t.key, "Y0");
}

// Extra lines follow the configuration's own, numbered on from its last;
// the lines of a replaced key in the configuration are passed over, so
// that the extra lines give the key anew (a list key among them).
TEST(ConfigReader, ExtraLinesAndReplacedKeys) {
  TempDir d;
  auto r = std::make_unique<Reading>();
  r->model = std::make_unique<Model>(r->console);
  Io& io = r->model->io;
  io.extra_lines = "IXNDG: 30\nIXNDG: 10\nNX: 80\n";
  io.replaced_keys = {"IXNDG"};
  const std::string path = d.write("run.cfg", base_config(d) + "IXNDG: 20\nIXNDG: 25\nIXNDG: 40\n");
  r->outcome = test::capture(*r->model, r->console, [&](Model& m) { r->status = GETCFG(m, path); });
  ASSERT_EQ(r->status, 1) << r->outcome.error;
  const A2Spd& s = r->model->spd;
  ASSERT_EQ(s.NNDG, 2);
  EXPECT_EQ(s.IXNDG(1), 10);
  EXPECT_EQ(s.IXNDG(2), 30);
  EXPECT_EQ(r->model->cfg.NX, 80);
  std::vector<long> lines;
  for (const auto& t : io.taken)
    if (t.key == "IXNDG" || t.key == "NX") lines.push_back(t.line);
  // The configuration has 11 lines: NX on its line 4, the extra lines 12 to 14.
  EXPECT_EQ(lines, (std::vector<long>{4, 12, 13, 14}));
}

TEST(ConfigKeys, EveryKeyIsUniqueAndUpperCase) {
  std::set<std::string> seen;
  for (const auto& k : config_keys()) {
    EXPECT_TRUE(seen.insert(k.name).second) << k.name;
    std::string up = k.name;
    UPCASE(up, static_cast<int>(up.size()));
    EXPECT_EQ(up, k.name);
    EXPECT_LE(up.size(), 15u);
  }
}

// The keys that name files: the input files a run needs (which an ensemble
// ships to its workers) and the files it writes, with where the name stands.
TEST(ConfigKeys, FileKeysAndWhereTheNameStands) {
  std::map<std::string, std::pair<FileUse, int>> files;
  for (const auto& k : config_keys())
    if (k.file != FileUse::None) files[k.name] = {k.file, k.file_item};
  const std::map<std::string, std::pair<FileUse, int>> expected = {
      {"INIFILE", {FileUse::Input, 0}}, {"REGFILE", {FileUse::Input, 0}},
      {"DXFILE", {FileUse::Input, 0}},  {"BYPFILE", {FileUse::Input, 0}},
      {"WAVEID", {FileUse::Input, 4}},  {"WLFILE", {FileUse::Input, 2}},
      {"TIDEFILE", {FileUse::Input, 3}}, {"PRFILE", {FileUse::Output, 0}},
      {"INLNAME", {FileUse::Output, 0}}};
  EXPECT_EQ(files, expected);
  for (const auto& k : config_keys()) {
    if (k.file == FileUse::None) continue;
    EXPECT_EQ(k.form, k.file_item == 0 ? ValueForm::FileName : ValueForm::Record) << k.name;
  }
}

}  // namespace
}  // namespace shoalix
