/*
 * Tests the set-up check INPUT on a configuration made of a fixed base plus each test's lines.
 * Every check writes a .cfg into a temporary directory and runs INPUT under test::capture. It then
 * inspects the stop, the console text, the returned status and the Model fields derived at set-up.
 * Rejected set-ups are checked for their ERROR text and their message lines. Accepted ones are
 * checked for run length, boundary movement per step, merged groin and tip lists, customary-unit
 * conversion and adaptive-step defaults. Values that depend on the clock are read only after
 * start_clock, begin_step or set_step_length has been called on the checked Model.
 */
#include "input/input_check.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "driver/calendar.hpp"
#include "test_support.hpp"

namespace shoalix {
namespace {

using test::TempDir;

// A metric configuration of 60 cells, one year at 3-hour steps, pinned
// boundaries and no structures; test lines are appended (a repeated scalar
// key overrides the base value).
std::string base_config(const TempDir& d) {
  // The base runs from 20000101 to 20010101, which is 366 days at DT 3, or 8 steps a day. Later
  // tests depend on these numbers, for example 366 * 8 = 2928 steps behind the whole-run movement
  // of 29.28 and the 8 steps a day behind QUIETSTEPS. The grid of NX 60 has walls 1 to 61, so 61
  // is the first wall off the grid in the stop cases.
  return "SHOALIX:\nINIFILE: " + d.file("shore.dat") + "\nWAVEID: 1 10.0 0 " + d.file("w.dat") +
         "\nPRFILE: " + d.file("run.prt") +
         "\nNX: 60\nDX: 100\nDT: 3\nDTSAVE: 24\nGENUNITS: (m)\nSIMDATS: 20000101\n"
         "SIMDATE: 20010101\nD50: 0.25\nDCLOS: 8\nBERMHT: 2\n";
}

// Holds one INPUT run. The Model is built over console, so the result is handed out through a
// unique_ptr and never moved, keeping console at one address for as long as the Model lives.
struct Checked {
  std::unique_ptr<Model> model;
  std::ostringstream console;
  test::Outcome outcome;
  // Only the lambda's assignment after INPUT returns changes this, so it stays -1 when INPUT stops
  // inside capture.
  int status = -1;
};

// Writes the base plus lines as run.cfg, runs INPUT under capture and returns the Model together
// with its console and outcome.
std::unique_ptr<Checked> check_input(const std::string& lines) {
  // The directory lives only for this call, so tests read the console and the Model but no files
  // afterwards.
  TempDir d;
  auto r = std::make_unique<Checked>();
  r->model = std::make_unique<Model>(r->console);
  // The final newline ends the last appended line, so the last key is read whole.
  const std::string path = d.write("run.cfg", base_config(d) + lines + "\n");
  r->outcome = test::capture(*r->model, r->console, [&](Model& m) { r->status = INPUT(m, path); });
  // Closes the Model's files before d is destroyed on return, so the directory is removed with
  // nothing still open in it.
  r->model->io.close_all();
  return r;
}

// n lines made by line(i), i = 1..n.
std::string repeated(int n, const std::function<std::string(int)>& line) {
  std::string out;
  // Every line ends in a newline, so the result can be appended after other lines directly; an n
  // of 0 or less gives an empty string.
  for (int i = 1; i <= n; ++i) out += line(i) + "\n";
  return out;
}

// The last n console lines.
std::vector<std::string> last_lines(const std::string& console, std::size_t n) {
  const auto all = test::lines_of(console);
  // min clamps the count, so asking for 3 lines of a 2-line console returns both lines rather than
  // reading before the start.
  return {all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end()};
}

// One rejected set-up. A second of "" skips the check of the second line.
struct StopCase {
  std::string lines;
  const char* first;   // first message line; also the text of the ERROR line
  const char* second;  // second message line, to tell left from right
};

TEST(InputCheck, EveryRejectedSetUpStopsWithItsMessage) {
  // Values i % 50 + 2 run from 2 to 51, so every breakwater tip is on the grid. The 126 lines are
  // one more than the maximum of 125, so the count limit is what stops the run.
  const std::string bw126 = repeated(126, [](int i) { return "DBI1: " + std::to_string(i % 50 + 2); });
  // Gated boundaries on both sides with diffracting groins on wall 1 and wall 61 (NX+1), so the
  // gated checks pass and a later breakwater is judged on its own.
  const std::string gated_both = "LBCTYPE: 1\nRBCTYPE: 1\nIXDG: 1\nYDG: 5\nDDG: 3\nIXDG: 61\nYDG: 5\nDDG: 3\n";
  const StopCase cases[] = {
      // Dates and counts.
      {"SIMDATS: 19991301", " ERROR. INCORRECT FORMAT ON SIMULATION START DATE.", " PLEASE CORRECT YOUR .cfg FILE."},
      {"SIMDATS: 19990132", " ERROR. INCORRECT FORMAT ON SIMULATION START DATE.", ""},
      // Month 0 would index the month lengths at 0.
      {"SIMDATS: 19990001", " ERROR. INCORRECT FORMAT ON SIMULATION START DATE.", ""},
      {"SIMDATE: 20011301", " ERROR. INCORRECT FORMAT ON SIMULATION ENDING DATE.", " PLEASE CORRECT YOUR .cfg FILE."},
      // Days that the calendar never reaches: year 0, day 0, 30 February,
      // 29 February outside a leap year.
      {"SIMDATS: 200", " ERROR. INCORRECT FORMAT ON SIMULATION START DATE.", ""},
      {"SIMDATS: 20000100", " ERROR. INCORRECT FORMAT ON SIMULATION START DATE.", ""},
      {"SIMDATS: 19990230", " ERROR. INCORRECT FORMAT ON SIMULATION START DATE.", ""},
      {"SIMDATS: 19990229", " ERROR. INCORRECT FORMAT ON SIMULATION START DATE.", ""},
      {"SIMDATE: 20010431", " ERROR. INCORRECT FORMAT ON SIMULATION ENDING DATE.", ""},
      // Physical parameters that divide the transport or the shoreline change.
      {"D50: 0", " ERROR. D50 MUST BE GREATER THAN ZERO (MEDIAN GRAIN SIZE IN MM).", " PLEASE CORRECT YOUR .cfg FILE."},
      {"D50: -0.25", " ERROR. D50 MUST BE GREATER THAN ZERO (MEDIAN GRAIN SIZE IN MM).", ""},
      {"GAMMA: 0", " ERROR. GAMMA MUST BE GREATER THAN ZERO (BREAKER INDEX).", ""},
      {"DCLOS: 8 -2\nIDCLOSEND: 40\nBERMHT: 2", " ERROR. DCLOS + BERMHT MUST BE GREATER THAN ZERO; CELL 41", ""},
      // Seawalls.
      {"ISWBEG: 20\nSWY1: 95", " ERROR. SEAWALL WITHOUT END CELL: NO ISWEND LINE FOLLOWS ITS ISWBEG.",
       " SEAWALL 1 ISWBEG = 20"},
      {"ISWBEG: 5\nISWEND: 10\nISWBEG: 20", " ERROR. SEAWALL WITHOUT END CELL: NO ISWEND LINE FOLLOWS ITS ISWBEG.",
       " SEAWALL 2 ISWBEG = 20"},
      {"ISWBEG: 5\nISWEND: 99999", " ERROR. SEAWALL IS OUTSIDE CALCULATION GRID.", " SEAWALL 1 ISWBEG = 5 ISWEND = 99999"},
      {"ISWBEG: 5\nISWEND: 61", " ERROR. SEAWALL IS OUTSIDE CALCULATION GRID.", " PLEASE CORRECT YOUR .cfg FILE."},
      {"ISWBEG: -1\nISWEND: 10", " ERROR. SEAWALL IS OUTSIDE CALCULATION GRID.", ""},
      {"ISWBEG: 0\nISWEND: 0", " ERROR. SEAWALL IS OUTSIDE CALCULATION GRID.", ""},
      {"ISWBEG: 30\nISWEND: 10", " ERROR. SEAWALL END CELL IS BEFORE ITS START CELL.",
       " SEAWALL 1 ISWBEG = 30 ISWEND = 10"},
      {"SIMDATE: 20000101", " ERROR. SIMULATION ENDING DATE MUST BE LATER THAN",
       " THE STARTING DATE. PLEASE CORRECT YOUR .cfg FILE."},
      {repeated(501, [](int) { return "PRDATE: 20000601"; }), " ERROR. TOO MANY INTERMEDIATE PRINT-OUTS REQUESTED.",
       " PLEASE CHANGE VALUE OF \"NOUT\" IN START FILE."},
      {"NX: 4001", " ERROR. TOO MANY SHORELINE CELLS.", " PLEASE CHANGE VALUE OF \"nx\" IN YOUR .spd FILE."},
      {"NX: 0", " ERROR. NUMBER OF SHORELINE CELLS MUST BE AT LEAST 1.", ""},
      // Groins.
      {repeated(251, [](int i) { return "IXNDG: " + std::to_string(i); }),
       " ERROR. TOO MANY NON-DIFFRACTING GROINS. PLEASE", " CHANGE VALUE OF \"NNDG\" IN YOUR .spd FILE."},
      {"IXNDG: 0", " ERROR. NON-DIFFRACTING GROIN OUTSIDE CALCULATION GRID.", ""},
      {"IXNDG: 30\nIXNDG: 62", " ERROR. NON-DIFFRACTING GROIN OUTSIDE CALCULATION GRID.", ""},
      {repeated(251, [](int i) { return "IXDG: " + std::to_string(i); }) + "DDG: 3",
       " ERROR. TOO MANY DIFFRACTING GROINS. PLEASE CHANGE", " VALUE OF \"NDG\" IN YOUR .spd FILE."},
      {"IXDG: 62\nDDG: 3", " ERROR. DIFFRACTING GROIN OUTSIDE CALCULATION", ""},
      {"IXNDG: 2", " ERROR. GROIN NEXT TO GRID BOUNDARY. ", " MOVE GROIN OR GRID ONE STEP IN EITHER DIRECTION."},
      {"IXDG: 60\nDDG: 3", " ERROR. GROIN NEXT TO GRID BOUNDARY. ", ""},
      {"IXNDG: 10\nIXNDG: 11", " ERROR. GROINS MUST BE SEPARATED BY AT LEAST", " TWO CALCULATION CELLS. PLEASE CHANGE."},
      {"IXNDG: 11\nIXDG: 10\nDDG: 3", " ERROR. GROINS MUST BE SEPARATED BY AT LEAST", ""},
      // A permeability is a share of the transport.
      {"IXNDG: 10\nPNDG: 0.2\nIXNDG: 20\nPNDG: 1.5", " ERROR. GROIN PERMEABILITY MUST LIE FROM 0 TO 1.",
       " GROIN 2 PNDG = 1.5"},
      {"IXDG: 10\nDDG: 3\nPDG: -0.1", " ERROR. GROIN PERMEABILITY MUST LIE FROM 0 TO 1.",
       " PLEASE CHANGE IN YOUR .spd FILE."},
      // Breakwaters.
      {bw126, " ERROR. TOO MANY DETACHED BREAKWATERS. PLEASE", " CHANGE VALUE OF \"NDB\" IN YOUR .spd FILE."},
      {"DBI1: 1\nDBI2: 10", " ERROR. DETACHED BREAKWATER ENDING ON OPEN ", " LEFT-HAND BOUNDARY NOT ALLOWED. "},
      {"LBCTYPE: 1\nIXDG: 1\nYDG: 50\nDDG: 3\nDBI1: 1\nDBY1: 60\nDBI2: 10\nDBY2: 60",
       " ERROR. DETACHED BREAKWATER AND DIFFRACTING  GROIN ON", " LEFT-HAND BOUNDARY MUST BE CONNECTED.  PLEASE CHANGE"},
      {"DBI1: 50\nDBI2: 61", " ERROR. DETACHED BREAKWATER ENDING ON OPEN ", " RIGHT-HAND BOUNDARY NOT ALLOWED. "},
      {"RBCTYPE: 1\nIXDG: 61\nYDG: 50\nDDG: 3\nDBI1: 50\nDBY1: 60\nDBI2: 61\nDBY2: 60",
       " ERROR. DETACHED BREAKWATER AND DIFFRACTING GROIN ON", " RIGHT-HAND BOUNDARY MUST BE CONNECTED.  PLEASE CHANGE"},
      {"DBI1: 0\nDBI2: 10", " ERROR. DETACHED BREAKWATER TIP OUTSIDE ", " CALCULATION GRID. PLEASE CHANGE IN YOUR .genFILE."},
      {"DBI1: 20\nDBI2: 62", " ERROR. DETACHED BREAKWATER TIP OUTSIDE ", ""},
      // Left boundary.
      {"IXNDG: 1", " ERROR. BOTH \"PINNED-BEACH\" BOUNDARY CONDITION AND A",
       " GROIN ARE SPECIFIED ON THE LEFT-HAND MODEL BOUNDARY."},
      {"LBCTYPE: 3\nLMOVPER: 2\nIXNDG: 1", " ERROR. BOTH \"MOVING-SHORELINE\" BOUNDARY CONDITION AND",
       " A GROIN ARE SPECIFIED ON THE LEFT-HAND MODEL BOUNDARY."},
      {"LBCTYPE: 3\nLMOVPER: 4", " ERROR. INVALID BOUNDARY MOVEMENT PERIOD SPECIFICATION",
       " ON LEFT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF"},
      {"LBCTYPE: 1", " ERROR. GATED BOUNDARY CONDITION SPECIFIED AT 1,", "BUT NO GROIN SPECIFIED AT 1"},
      {"LBCTYPE: 2\nRBCTYPE: 1\nIXNDG: 61", " ERROR. GATED BOUNDARY CONDITION SPECIFIED AT 1,", ""},
      {"LBCTYPE: 5", " ERROR. INVALID BOUNDARY CONDITION SPECIFICATION ON",
       " LEFT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUEOF"},
      // Right boundary.
      {"IXNDG: 61", " ERROR. BOTH \"PINNED-BEACH\" BOUNDARY CONDITION AND A",
       " GROIN ARE SPECIFIED ON THE RIGHT-HAND MODEL BOUNDARY."},
      {"RBCTYPE: 3\nRMOVPER: 3\nIXNDG: 61", " ERROR. BOTH \"MOVING-SHORELINE\" BOUNDARY CONDITION AND",
       " A GROIN ARE SPECIFIED ON THE RIGHT-HAND MODEL  BOUNDARY."},
      {"RBCTYPE: 3", " ERROR. INVALID BOUNDARY MOVEMENT PERIOD SPECIFICATION",
       " ON RIGHT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF"},
      {"RBCTYPE: 1\nIXNDG: 30", " ERROR. GATED BOUNDARY CONDITION SPECIFIED AT N+1,", "BUT NO GROIN SPECIFIED AT N+1"},
      {"RBCTYPE: -1", " ERROR. INVALID BOUNDARY CONDITION SPECIFICATION ON",
       " RIGHT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF"},
      // Breakwaters meeting groins, and overlaps.
      {"IXDG: 20\nYDG: 100\nDDG: 3\nDBI1: 20\nDBY1: 50\nDBI2: 30\nDBY2: 50",
       " ERROR. DETACHED BREAKWATER CAN ONLY", " CONNECT TO A GROIN AT THE GROIN TIP."},
      {"IXDG: 20\nYDG: 40\nDDG: 3\nDBI1: 20\nDBY1: 50\nDBI2: 20\nDBY2: 60",
       " ERROR. DETACHED BREAKWATER CAN ONLY", ""},
      {"IXDG: 30\nYDG: 100\nDDG: 3\nDBI1: 20\nDBY1: 50\nDBI2: 30\nDBY2: 50",
       " ERROR. DETACHED BREAKWATER CAN ONLY", " CONNECT TO A GROIN AT THE GROIN TIP."},
      {"IXDG: 25\nYDG: 10\nDDG: 3\nDBI1: 20\nDBI2: 30", " ERROR. DIFFRACTING STRUCTURES OVERLAP.",
       " PLEASE CONSULT YOUR MANUAL."},
      {"DBI1: 20\nDBI2: 30\nDBI1: 25\nDBI2: 40", " ERROR. DIFFRACTING STRUCTURES OVERLAP.", ""},
      {"DBI1: 30\nDBI2: 20", " ERROR. DIFFRACTING STRUCTURES OVERLAP.", ""},
      // A breakwater of no length would have a line of infinite slope.
      {"DBI1: 10\nDBI2: 15\nDBI1: 30\nDBI2: 30", " ERROR. BOTH TIPS OF A DETACHED BREAKWATER ON ONE WALL.",
       " BREAKWATER 2 DBI1 = DBI2 = 30"},
      // One breakwater between gated boundaries: no markers, two tips only.
      {gated_both + "DBI1: 30\nDBI2: 20", " ERROR. DIFFRACTING STRUCTURES OVERLAP.", ""},
      // Beach fills.
      {"BFDATS: 1\nIBFS: 0\nIBFE: 20", " ERROR. BEACH FILL IS OUTSIDE CALCULATION GRID.", " PLEASE CORRECT YOUR .spd FILE."},
      {"BFDATS: 1\nIBFS: 5\nIBFE: 61", " ERROR. BEACH FILL IS OUTSIDE CALCULATION GRID.", ""},
      {"BFDATS: 1\nIBFS: 20\nIBFE: 10", " START X-COORDINATE OF BEACH FILL IS .GT. END X-COORDINATE.", ""},
      // Physical ranges of the structures and the profile.
      {"DBI1: 20\nDBY1: 50\nDBI2: 30\nDBY2: 50\nDBDEP1: 3",
       " ERROR. BREAKWATER TIP DEPTH MUST LIE ABOVE 0 AND UP TO 100 M.",
       " (A BREAKWATER WITHOUT ITS DBDEP1 AND DBDEP2 LINES HAS DEPTH 0.)"},
      {"DBI1: 20\nDBY1: 50\nDBDEP1: 3\nDBI2: 30\nDBY2: 50\nDBDEP2: 3\nTRANDB: 1.5",
       " ERROR. BREAKWATER TRANSMISSION COEFFICIENT MUST LIE FROM 0 TO 1.", " BREAKWATER 1 TRANDB = 1.5"},
      {"IXNDG: 20\nYNDG: -2e6", " ERROR. A STRUCTURE TIP MUST LIE WITHIN 1000000 M OF THE X AXIS.", ""},
      {"BERMHT: 150", " ERROR. DCLOS AND BERMHT MUST NOT EXCEED 100 M IN SIZE.", ""},
      // Only a zero last DDG is caught by the reader (quietly).
      {"IXDG: 10\nYDG: 50\nDDG: 0\nIXDG: 20\nYDG: 50\nDDG: 3",
       " ERROR. DIFFRACTING GROIN TIP DEPTH MUST LIE ABOVE 0 AND UP TO 100 M.",
       " DIFFRACTING GROIN 1 DDG = 0.0"},
      // Transmission fixed or computed for every breakwater: the n-th line
      // belongs to the n-th breakwater, so the two kinds cannot be mixed.
      {"DBI1: 10\nDBY1: 50\nDBDEP1: 3\nDBI2: 15\nDBY2: 50\nDBDEP2: 3\nTRANDB: 0.3\n"
       "DBI1: 30\nDBY1: 50\nDBDEP1: 3\nDBI2: 35\nDBY2: 50\nDBDEP2: 3\n"
       "KTMETDB: 3\nHDB: 4\nBDB: 6\nSSDB: 0.5\nSHSDB: 0.5\nD50DB: 1",
       " ERROR. COMPUTED TRANSMISSION NEEDS ONE KTMETDB LINE PER BREAKWATER.",
       " BREAKWATERS 2 KTMETDB LINES 1"},
      {"DBI1: 10\nDBY1: 50\nDBDEP1: 3\nDBI2: 15\nDBY2: 50\nDBDEP2: 3\n"
       "KTMETDB: 3\nHDB: 4\nBDB: 6\nSSDB: 0.5\nSHSDB: 0.5\nD50DB: 1\n"
       "DBI1: 30\nDBY1: 50\nDBDEP1: 3\nDBI2: 35\nDBY2: 50\nDBDEP2: 3\nTRANDB: 0.3",
       " ERROR. FIXED TRANSMISSION NEEDS ONE TRANDB LINE PER BREAKWATER.",
       " BREAKWATERS 2 TRANDB LINES 1 KTMETDB LINES 1"},
      {"DBI1: 10\nDBY1: 50\nDBDEP1: 3\nDBI2: 15\nDBY2: 50\nDBDEP2: 3\n"
       "KTMETDB: 2\nHDB: 5\nBDB: 0\nSSDB: 0.5\nSHSDB: 0.5",
       " ERROR. COMPUTED TRANSMISSION NEEDS BREAKWATER CREST VALUES ABOVE 0.", ""},
      // Inlets keep a beach cell between them.
      {"IINLS: 20\nIINLE: 22\nIBYPL1: 15\nIBYPL2: 19\nIBYPR1: 25\nIBYPR2: 26\n"
       "IINLS: 22\nIINLE: 24\nIBYPL1: 15\nIBYPL2: 19\nIBYPR1: 25\nIBYPR2: 26",
       " ERROR. TWO INLETS OVERLAP OR TOUCH.",
       " INLET 2 IINLS = 22 IINLE = 24"},
  };
  // Each case is a fresh run on the base configuration with that case's lines appended.
  for (const auto& c : cases) {
    // Only the first 120 characters are traced, because the repeated cases run to hundreds of
    // lines.
    SCOPED_TRACE(c.lines.substr(0, 120));
    const auto r = check_input(c.lines);
    // An ASSERT here returns from the whole test, so the cases after a failing one are not run.
    ASSERT_TRUE(r->outcome.stopped);
    // The stop's error is "ERROR: " followed by the first message line. Some first lines end in a
    // space, and the expected text passes through trimmed, while the console search on the next
    // line keeps that space.
    EXPECT_EQ(r->outcome.error, trimmed(std::string("ERROR: ") + c.first));
    // The console indents each message by one more space than the text in the table, for example "
    // ERROR." on the console. The trailing newline makes the match end where the console line
    // ends.
    EXPECT_NE(r->outcome.console.find(std::string(" ") + c.first + "\n"), std::string::npos);
    // The test is that the C string is non-empty, meaning this case has a second line to find.
    if (*c.second) {
      EXPECT_NE(r->outcome.console.find(std::string(" ") + c.second + "\n"), std::string::npos);
    }
  }
}

TEST(InputCheck, ExactConsoleLinesOfCountLimits) {
  {
    // This is the same 126-breakwater input as bw126 in the table, so here the third line with the
    // limit of 125 is checked as well.
    const auto r = check_input(repeated(126, [](int i) { return "DBI1: " + std::to_string(i % 50 + 2); }));
    EXPECT_EQ(last_lines(r->outcome.console, 3),
              (std::vector<std::string>{"  ERROR. TOO MANY DETACHED BREAKWATERS. PLEASE",
                                        "  CHANGE VALUE OF \"NDB\" IN YOUR .spd FILE.", "  MAXIMUM NUMBER IS  125"}));
    // There are two spaces after "ERROR:" because the message itself begins with a space.
    EXPECT_EQ(r->outcome.error, "ERROR:  ERROR. TOO MANY DETACHED BREAKWATERS. PLEASE");
  }
  {
    // NX above the limit stops before a cell width is written.
    const auto r = check_input("NX: 4001\nDX: 10");
    // The last line gives the limit of 4000, which is the NX accepted in DerivedSettings.
    EXPECT_EQ(last_lines(r->outcome.console, 3),
              (std::vector<std::string>{"  ERROR. TOO MANY SHORELINE CELLS.",
                                        "  PLEASE CHANGE VALUE OF \"nx\" IN YOUR .spd FILE.",
                                        "  MAXIMUM NUMBER IS  4000"}));
    EXPECT_EQ(r->outcome.error, "ERROR:  ERROR. TOO MANY SHORELINE CELLS.");
  }
}

// One run length: the dates and DT given, then the expected day count and step count.
struct RunLength {
  int simdats, simdate;
  float dt;
  int ndays, nts;
};

TEST(InputCheck, RunLengthFromDates) {
  const RunLength cases[] = {
      {20000101, 20010101, 1, 366, 8784},  // 29 Feb 2000 inside
      {20000301, 20010301, 1, 365, 8760},  // 2001 is not a leap year
      {20000201, 20000301, 24, 29, 29},
      {19990201, 19990301, 24, 28, 28},
      {19000101, 19010101, 24, 366, 366},  // no century rule
      {20001101, 20010201, 24, 92, 92},    // end month before start month
      {20031101, 20040301, 24, 121, 121},  // crosses 29 Feb 2004
      {20000101, 20000102, 5, 1, 5},       // four steps and a last one of 4 hours
      {20000101, 20000102, 16, 1, 2},      // one step and a last one of 8 hours
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.simdats);
    // std::to_string of a float writes DT as, for example, "5.000000", and INPUT reads that line.
    const auto r = check_input("SIMDATS: " + std::to_string(c.simdats) + "\nSIMDATE: " + std::to_string(c.simdate) +
                               "\nDT: " + std::to_string(c.dt));
    // Status 1 is an accepted set-up; on failure the stop's text is printed.
    ASSERT_EQ(r->status, 1) << r->outcome.error;
    Model& m = *r->model;
    EXPECT_EQ(m.cfg.NDAYS, c.ndays);
    // TEND, NTS and NTSREAL are checked only after start_clock, while NDAYS is already set by
    // INPUT.
    start_clock(m);
    // The end time is a whole number of days in ticks, for example 366 * kTicksPerDay for the
    // first row.
    EXPECT_EQ(m.oth.TEND, c.ndays * kTicksPerDay);
    // NTS counts a shorter last step as a whole step. At DT 5 a day is 24 / 5 = 4.8 steps, so NTS
    // is 5; at DT 16 it is 1.5 steps, so NTS is 2.
    EXPECT_EQ(m.cfg.NTS, c.nts);
    // NTSREAL keeps the fraction, for example 1 * 24 / 5 = 4.8 at DT 5.
    EXPECT_FLOAT_EQ(m.oth.NTSREAL, static_cast<float>(c.ndays) * (24.0f / c.dt));
  }
}

// The movement per step follows the step: at set-up and when a step of
// half the length is taken.
TEST(InputCheck, BoundaryMovementPerStep) {
  // The lambda uses EXPECT rather than ASSERT, since it returns a value. The clock is started only
  // on an accepted set-up, so a failed check never reaches start_clock.
  auto set_up = [](const std::string& lines) {
    auto r = check_input(lines);
    EXPECT_EQ(r->status, 1) << r->outcome.error;
    if (r->status == 1) start_clock(*r->model);
    return r;
  };
  // set_step_length is called after begin_step, and the half-step expectations below depend on
  // RLMOV and RRMOV being recomputed for the new length.
  auto half_step = [](Model& m) {
    begin_step(m);
    set_step_length(m, m.oth.DTTICKS / 2);
  };

  // 10 ft per day at 8 steps a day.
  auto r = set_up("GENUNITS: (ft)\nLBCTYPE: 3\nLMOVY: 10\nLMOVPER: 2\nDT: 3");
  // 10 ft a day is 10 * 0.3048 = 3.048 m, spread over 8 steps a day, giving 0.381 m a step.
  EXPECT_FLOAT_EQ(r->model->cfg.RLMOV, 0.381f);
  half_step(*r->model);
  // Half the step length halves the movement: 0.381 / 2 = 0.1905.
  EXPECT_FLOAT_EQ(r->model->cfg.RLMOV, 0.1905f);

  // Whole run (366 days of 8 steps) on the right, per step on the left.
  r = set_up("RBCTYPE: 3\nRMOVY: 29.28\nRMOVPER: 1\nLBCTYPE: 3\nLMOVY: -0.5\nLMOVPER: 3");
  // 29.28 spread over 2928 steps gives 0.01 per step.
  EXPECT_FLOAT_EQ(r->model->cfg.RRMOV, 0.01f);
  // LMOVPER 3 takes LMOVY as a value per step, so -0.5 is kept as it is.
  EXPECT_FLOAT_EQ(r->model->cfg.RLMOV, -0.5f);
  half_step(*r->model);
  EXPECT_FLOAT_EQ(r->model->cfg.RRMOV, 0.005f);
  EXPECT_FLOAT_EQ(r->model->cfg.RLMOV, -0.25f);

  // A run given as a step count: the whole-run movement is spread over NTS steps.
  r = set_up("SIMDATS: 1201\nSIMDATE: 1201\nLBCTYPE: 3\nLMOVY: 12.01\nLMOVPER: 1");
  // Equal start and end values of 1201 make the run a count of 1201 steps.
  EXPECT_EQ(r->model->cfg.NTS, 1201);
  // 12.01 / 1201 = 0.01 per step.
  EXPECT_FLOAT_EQ(r->model->cfg.RLMOV, 0.01f);
}

TEST(InputCheck, WarningsCorrectAndContinue) {
  // With LBCTYPE left at its base value the left boundary is pinned, so a movement rate is reset
  // to 0 with a four-line warning and the run still continues.
  auto r = check_input("LMOVY: 5");
  ASSERT_EQ(r->status, 1) << r->outcome.error;
  EXPECT_EQ(last_lines(r->outcome.console, 4),
            (std::vector<std::string>{"  WARNING. \"PINNED-BEACH\" BOUNDARY CONDITION SPECIFIED",
                                      "  ON LEFT-HAND MODEL BOUNDARY AND A RATE OF SHORELINE",
                                      "  CHANGE WAS ALSO SPECIFIED.  RATE OF SHORELINE CHANGE",
                                      "  ON LEFT-HAND BOUNDARY REASSIGNED TO ZERO."}));
  EXPECT_EQ(r->model->cfg.LMOVY, 0.0f);

  // This mirrors the left case for the right boundary; only the last warning line and the zeroed
  // RMOVY are checked.
  r = check_input("RMOVY: 2");
  ASSERT_EQ(r->status, 1);
  EXPECT_NE(r->outcome.console.find("  ON RIGHT-HAND BOUNDARY REASSIGNED TO ZERO.\n"), std::string::npos);
  EXPECT_EQ(r->model->cfg.RMOVY, 0.0f);

  // Groins on both boundary walls with LGROINY and RGROINY not given. The set-up is accepted, but
  // warnings about the groin-tip distance are printed.
  r = check_input("LBCTYPE: 2\nRBCTYPE: 1\nIXNDG: 1\nIXNDG: 61");
  ASSERT_EQ(r->status, 1) << r->outcome.error;
  EXPECT_NE(r->outcome.console.find("  WARNING. DISTANCE FROM GROIN TIP ON LEFT-HAND BOUNDARY\n"), std::string::npos);
  EXPECT_NE(r->outcome.console.find("  VERIFY VALUE OF \"RGROINY\" IN YOUR .cfg FILE.\n"), std::string::npos);
}

TEST(InputCheck, BreakwaterBetweenPinnedBoundaries) {
  const auto r = check_input("DBI1: 20\nDBY1: 80\nDBDEP1: 4\nDBI2: 30\nDBY2: 90\nDBDEP2: 5");
  ASSERT_EQ(r->status, 1) << r->outcome.error;
  // The breakwater lists are read straight from the Model's spd structure.
  const A2Spd& s = r->model->spd;
  EXPECT_EQ(s.IFDB, 1);
  ASSERT_EQ(s.NTIP, 4);
  ASSERT_EQ(s.NTP, 4);
  EXPECT_EQ(s.NWIN, 2);
  // With pinned boundaries, markers -1 and -2 stand at both ends of the tip list around the two
  // tips at walls 20 and 30. The markers have zero distance and zero depth, which gives NTIP and
  // NTP of 4 and NWIN of 2.
  const int walls[] = {-1, 20, 30, -2};
  const float dist[] = {0, 80, 90, 0};
  const float depth[] = {0, 4, 5, 0};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(s.IXDB(i), walls[i - 1]);
    EXPECT_EQ(s.IXTP(i), walls[i - 1]);
    EXPECT_EQ(s.YTP(i), dist[i - 1]);
    EXPECT_EQ(s.DTP(i), depth[i - 1]);
  }
}

TEST(InputCheck, GroinsMergedAndSidesExpanded) {
  // Diffracting groins on both boundary walls (one side each) and on wall 20
  // (two sides); non-diffracting groins on 10 and 40; one breakwater 30-35.
  const auto r = check_input(
      "LBCTYPE: 1\nRBCTYPE: 2\nLGROINY: 7\nRGROINY: 8\n"
      "IXDG: 61\nYDG: 13\nDDG: 2\nPDG: 0.3\n"
      "IXDG: 20\nYDG: 12\nDDG: 2.5\nPDG: 0.2\n"
      "IXDG: 1\nYDG: 11\nDDG: 3\nPDG: 0.1\n"
      "IXNDG: 40\nYNDG: 140\nPNDG: 0.4\n"
      "IXNDG: 10\nYNDG: 110\nPNDG: 0.5\n"
      "DBI1: 30\nDBY1: 70\nDBDEP1: 4\nDBI2: 35\nDBY2: 75\nDBDEP2: 4.5");
  ASSERT_EQ(r->status, 1) << r->outcome.error;
  const A2Spd& s = r->model->spd;
  EXPECT_EQ(s.IFNDG, 1);
  EXPECT_EQ(s.IFDG, 1);

  // Both kinds of groin go into one list sorted by wall, although they were given as 61, 20, 1 and
  // 40, 10. Each groin keeps its own length and permeability.
  ASSERT_EQ(s.NGR, 5);
  const int gr[] = {1, 10, 20, 40, 61};
  const float ygr[] = {11, 110, 12, 140, 13};
  const float perm[] = {0.1f, 0.5f, 0.2f, 0.4f, 0.3f};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(s.IXGR(i), gr[i - 1]);
    EXPECT_EQ(s.YGR(i), ygr[i - 1]);
    EXPECT_EQ(s.PERM(i), perm[i - 1]);
  }

  // No boundary markers: diffracting groins close both ends.
  ASSERT_EQ(s.NDGS, 4);
  // The groin on wall 20 appears twice, once per side, while each boundary groin appears once.
  const int sides[] = {1, 20, 20, 61};
  const float ydg[] = {11, 12, 12, 13};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(s.IXDG(i), sides[i - 1]);
    EXPECT_EQ(s.YDG(i), ydg[i - 1]);
  }
  // There are no boundary markers, so the breakwater list holds only its own two tips.
  ASSERT_EQ(s.NTIP, 2);
  EXPECT_EQ(s.IXDB(1), 30);
  EXPECT_EQ(s.IXDB(2), 35);
  // The six tips are four groin sides and two breakwater tips, in coast order.
  ASSERT_EQ(s.NTP, 6);
  EXPECT_EQ(s.NWIN, 3);
  const int tp[] = {1, 20, 20, 30, 35, 61};
  const float ytp[] = {11, 12, 12, 70, 75, 13};
  // Groin tips take their DDG as depth, and breakwater tips take DBDEP1 and DBDEP2.
  const float dtp[] = {3, 2.5f, 2.5f, 4, 4.5f, 2};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(s.IXTP(i), tp[i - 1]);
    EXPECT_EQ(s.YTP(i), ytp[i - 1]);
    EXPECT_EQ(s.DTP(i), dtp[i - 1]);
  }
  // The boundary groin distances are kept as given in metres.
  EXPECT_EQ(r->model->cfg.LGROINY, 7.0f);
  EXPECT_EQ(r->model->cfg.RGROINY, 8.0f);
}

TEST(InputCheck, BreakwaterMeetsGroinAtItsTip) {
  // Equal walls: the sources follow the coast, a breakwater's end tip before
  // the groin sides and its first tip after them, so that the list read from
  // the other end of the coast is the same. A groin as long as the tip
  // distance, or shorter with the next tip elsewhere, is accepted.
  struct Case {
    const char* breakwater;
    int tp[6];
    float ytp[6];  // -1: the groin's length
    float dtp[6];
  };
  const Case cases[] = {
      {"DBI1: 20\nDBY1: 50\nDBDEP1: 4\nDBI2: 30\nDBY2: 60\nDBDEP2: 5",
       {-1, 20, 20, 20, 30, -2}, {0, -1, -1, 50, 60, 0}, {0, 3, 3, 4, 5, 0}},
      {"DBI1: 10\nDBY1: 60\nDBDEP1: 5\nDBI2: 20\nDBY2: 50\nDBDEP2: 4",
       {-1, 10, 20, 20, 20, -2}, {0, 60, 50, -1, -1, 0}, {0, 5, 4, 3, 3, 0}},
  };
  for (const Case& k : cases) {
    // A groin length of 50 equals the breakwater tip distance at wall 20; a length of 40 is
    // shorter. Both must give the same tip order.
    for (const char* length : {"50", "40"}) {
      SCOPED_TRACE(std::string(k.breakwater) + " groin " + length);
      const auto r = check_input(std::string("IXDG: 20\nYDG: ") + length + "\nDDG: 3\n" + k.breakwater);
      ASSERT_EQ(r->status, 1) << r->outcome.error;
      const A2Spd& s = r->model->spd;
      const float g = std::stof(length);
      ASSERT_EQ(s.NTP, 6);
      for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(s.IXTP(i), k.tp[i - 1]) << i;
        // Entries of -1 stand for the groin's own length, g, in this run.
        EXPECT_EQ(s.YTP(i), k.ytp[i - 1] < 0.0f ? g : k.ytp[i - 1]) << i;
        EXPECT_EQ(s.DTP(i), k.dtp[i - 1]) << i;
      }
    }
  }
}

TEST(InputCheck, CustomaryUnitsConverted) {
  const auto r = check_input(
      "GENUNITS: (ft)\nBERMHT: 10\nDCLOS: 20\n"
      "LBCTYPE: 1\nLGROINY: 100\nRBCTYPE: 1\nRGROINY: 50\n"
      "IXNDG: 1\nYNDG: 100\nIXDG: 61\nYDG: 200\nDDG: 10\n"
      "BFDATS: 1\nBFDATE: 10\nIBFS: 5\nIBFE: 15\nYADD: 30\n"
      "IINLS: 20\nIINLE: 25\nIBYPL1: 10\nIBYPL2: 19\nIBYPR1: 26\nIBYPR2: 30\n"
      "VVSE: 1000\nVVSEQ: 2000\n"
      "IMOR: 1\nIDREDS: 20000201\nIDREDE: 20000301\nDRDAY: 10\nDREDV: 3000");
  ASSERT_EQ(r->status, 1) << r->outcome.error;
  const Model& m = *r->model;
  // A cubic yard in cubic metres; volumes given in cubic yards are multiplied by it.
  const float cy = 0.9144f * 0.9144f * 0.9144f;
  // LENFAC converts feet to metres and YDFAC converts yards to metres.
  EXPECT_EQ(m.cfg.LENFAC, 0.3048f);
  EXPECT_EQ(m.cfg.YDFAC, 0.9144f);
  // 100 ft cells become 30.48 m on both the first and the last cell.
  EXPECT_FLOAT_EQ(m.cfg.DX(1), 30.48f);
  EXPECT_FLOAT_EQ(m.cfg.DX(60), 30.48f);
  // A BERMHT of 10 ft gives 3.048 m; a DCLOS of 20 ft gives 6.096 m, checked at wall 61 (NX+1).
  EXPECT_FLOAT_EQ(m.cfg.ABH(1), 3.048f);
  EXPECT_FLOAT_EQ(m.cfg.DCLOS(61), 6.096f);
  EXPECT_FLOAT_EQ(m.cfg.LGROINY, 30.48f);
  EXPECT_FLOAT_EQ(m.cfg.RGROINY, 15.24f);
  EXPECT_FLOAT_EQ(m.spd.YNDG(1), 30.48f);
  EXPECT_FLOAT_EQ(m.spd.YGR(1), 30.48f);
  EXPECT_FLOAT_EQ(m.spd.YDG(1), 60.96f);
  EXPECT_FLOAT_EQ(m.spd.DDG(1), 3.048f);
  // A YADD of 30 ft gives 9.144 m.
  EXPECT_FLOAT_EQ(m.spd.YADD(1), 9.144f);
  // VVSE of 1000 and VVSEQ of 2000 are treated as cubic yards.
  EXPECT_FLOAT_EQ(m.spd.VVSE(1), 1000.0f * cy);
  EXPECT_FLOAT_EQ(m.spd.VVSEQ(1), 2000.0f * cy);
  ASSERT_EQ(m.spd.dredge_events.size(), 1u);
  EXPECT_FLOAT_EQ(m.spd.dredge_events[0].DREDVDAY, 300.0f * cy);  // 3000 / 10 days
  EXPECT_EQ(m.spd.IFBF, 1);
}

TEST(InputCheck, DerivedSettings) {
  // Adaptive time step: defaults for the zero values; the quiet days in
  // steps once the clock is set up.
  auto r = check_input("DTADAPT: 1");
  ASSERT_EQ(r->status, 1) << r->outcome.error;
  // DTMIN, DTMAX and NSTABDTMIN are left out, so the defaults apply: 0.0001, the DT of 3, and 28.
  EXPECT_EQ(r->model->adapt.DTMIN, 0.0001);
  EXPECT_EQ(r->model->adapt.DTMAX, 3.0f);
  EXPECT_EQ(r->model->adapt.NSTABDTMIN, 28.0f);
  start_clock(*r->model);
  EXPECT_EQ(r->model->cfg.STPDAY, 8.0f);
  // QUIETSTEPS is NSTABDTMIN times steps a day: 28 * 8 = 224. It is set only after start_clock.
  EXPECT_EQ(r->model->adapt.QUIETSTEPS, 224.0f);

  r = check_input("DTADAPT: 1\nDTMIN: 0.5\nDTMAX: 6\nNSTABDTMIN: 10");
  ASSERT_EQ(r->status, 1);
  EXPECT_EQ(r->model->adapt.DTMIN, 0.5);
  EXPECT_EQ(r->model->adapt.DTMAX, 6.0f);
  start_clock(*r->model);
  // 10 * 8 = 80 steps.
  EXPECT_EQ(r->model->adapt.QUIETSTEPS, 80.0f);

  // Seawalls, variable cell widths, transmission preset, the largest grid.
  r = check_input("NX: 4000\nDX: -1\nISWBEG: 5\nISWEND: 10\nKTMETDB: 1\nDBI1: 100\nDBI2: 120\n"
                  "DBDEP1: 3\nDBDEP2: 3\nHDB: 2\nBDB: 4\nSSDB: 0.5\nSHSDB: 0.5\nD50DB: 1");
  ASSERT_EQ(r->status, 1) << r->outcome.error;
  const Model& m = *r->model;
  EXPECT_EQ(m.spd.IFSW, 1);
  // The stored seawall span is 1 to 4000, not the 5 to 10 given on the lines.
  EXPECT_EQ(m.spd.ISWBEG, 1);
  EXPECT_EQ(m.spd.ISWEND, 4000);
  EXPECT_EQ(m.cfg.DX(1), -1.0f);
  // KTMETDB 1 gives the breakwater a transmission of 0.5.
  EXPECT_EQ(m.spd.TRANDB(1), 0.5f);
  EXPECT_EQ(m.cfg.ISSTART, 1);
  // No groin or beach-fill flag is raised by this input.
  EXPECT_EQ(m.spd.IFNDG + m.spd.IFDG + m.spd.IFBF, 0);
}

}  // namespace
}  // namespace shoalix
