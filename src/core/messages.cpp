/*
 * Holds the model's table of console and print-file messages and turns a message line plus a list
 * of typed values into text. Each entry pairs an identifier with console lines, print-file lines,
 * an optional stop text and one or two flags. The helpers below build entries whose console and
 * print lines come from a single list. Lookup indexes the table by the numeric value of the
 * identifier, so entries must stand in exactly the order of the Msg enumeration. Lines and stop
 * texts hold numbered placeholders {k} that are filled from the value list, and a message counts
 * as a warning only by its stop settings and the word WARNING in its unfilled lines.
 */
#include "core/messages.hpp"

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "core/fixed_format.hpp"

namespace shoalix {

// Marker stop text: stop_text compares the pointer, not the characters, and replaces it with the
// message's first console line. So these words are never printed, and an entry must use this
// variable rather than a literal with the same words.
const char* const kFirstLine = "(the first console line)";

namespace {

// Lines of blanks, stars and dashes of the warning blocks.
const std::string kBlank40(40, ' ');
// kMessages stores the c_str() pointers of these strings. Namespace-scope objects of one
// translation unit are initialized in order of definition, so these strings must stay defined
// above kMessages. Moved below it, they would hand the table pointers into strings not yet
// constructed.
const std::string kBlank44(44, ' ');
const std::string kBlank63(63, ' ');
// kStars, kDashes and kBlank63 share the length 63, so the star, dash and blank lines that frame
// the print-file blocks of ReducingDt, NewDt and IncreasingDt have one width.
const std::string kStars(63, '*');
const std::string kDashes(63, '-');
// The warning of rejected wave angles: 71 blanks on the console, 65 in the
// print file, as the model has always written it.
const std::string kAngleConsole =
    "WARNING: Wave Angle is greater than 90 deg" + std::string(71, ' ') + "or less than -90 deg.";
// AnglesRejected passes both angle texts as raw lines. On the raw path the text is only
// concatenated, so these runs of blanks reach the output exactly as built here.
const std::string kAnglePrint =
    "WARNING: Wave Angle is greater than 90 deg" + std::string(65, ' ') + "or less than -90 deg.";

// An empty raw line: walk over "" emits no piece and no value, so message_line returns "". The
// entries append it to end a block with an empty line.
const MsgLine kRawBlank{"", true};

// The explanation of a shoreline-type file that stops the set-up: on the
// console, a blank console line, then in the print file.
Message file_stop(Msg id, std::vector<MsgLine> lines, const char* stop, bool exact) {
  // The console list is a copy of the lines plus the blank, while the print list keeps the lines
  // without it. A three-line explanation therefore takes four console lines and three print lines.
  std::vector<MsgLine> console = lines;
  console.push_back(kRawBlank);
  // Fields in order: identifier, console lines, print lines, stop text, and the flag these helpers
  // call exact.
  return Message{id, console, lines, stop, exact};
}

// Lines written to the console and then, the same, to the print file.
Message both(Msg id, std::vector<MsgLine> lines, const char* stop, bool exact) {
  // The same list serves as console and print lines, so any placeholder in it is filled from one
  // value list on both outputs.
  return Message{id, lines, lines, stop, exact};
}

// Lines written to the print file only.
Message in_print(Msg id, std::vector<MsgLine> lines, const char* stop, bool exact) {
  // An empty console list: if such an entry used kFirstLine, stop_text would return "". None of
  // the in_print entries below do.
  return Message{id, {}, lines, stop, exact};
}

// Shared by many entries. Like the other lines, it begins with a blank, which stop_text drops when
// a line of this kind is the first console line.
const char* const kCorrectCfg = " PLEASE CORRECT YOUR .cfg FILE.";
// The fill or bypass operation a set-up message is about: its number, the
// values of its schedule and, for the cell checks, its cells.
const char* const kFillNamed = " BEACH FILL{0} BFDATS ={1} BFDATE ={2}";
// Holds the same placeholders {0} to {2} as kFillNamed and kBypassCells. An entry that includes
// one of these lines takes the operation or fill number as value 0 and its two dates or cells as
// values 1 and 2. Any extra text of that entry must then use higher indices, or share these
// values, as the stop text "Beach fill {0}" of FillNotAfterStart does.
const char* const kBypassNamed = " BYPASS OPERATION{0} BPDATS ={1} BPDATE ={2}";
// The same three values as kBypassNamed, but spelled as the first and last cell of the placement.
const char* const kBypassCells = " BYPASS OPERATION{0} IBPS ={1} IBPE ={2}";
// The interval of a series' records and the time step, when the step does
// not fit the records.
const char* const kIntervalAndDt =
    " RECORDS EVERY{0} HOURS, DT ={1} HOURS: SET DT TO THE RECORD INTERVAL OR A WHOLE FRACTION OF IT.";
// Indented by ten blanks to sit under the PRDATE warning text. Every PRDATE warning shares this
// second line.
const char* const kNoReport = "          NO INTERMEDIATE REPORT IS WRITTEN FOR IT.";

// message() finds an entry by the numeric value of its Msg and checks that the entry found has
// that id. Adding, removing or moving an entry out of the enumeration's order makes that lookup
// throw std::logic_error. A stop text of nullptr means the message does not stop the run by text;
// kFirstLine means the stop text is the first console line, filled with the same values.
// Placeholders index one value list shared by all lines and the stop text of an entry. For
// example, SeriesFileEnd's stop text uses {0}, {2} and {1}, so indices may repeat, skip or appear
// out of order.
const std::vector<Message> kMessages = {
    // Command line.
    {Msg::NoConfigArgument,
     {"Please include a valid Shoalix configuration file on the command line."}, {}, nullptr, true,
     true},
    {Msg::ConfigNotFound, {" --> Cannot find the input file= {0}"}, {}, nullptr, true, true},

    // Configuration reader.
    {Msg::SpecifyConfigFile, {}, {}, "Specify a config file", true},
    {Msg::CannotOpenConfig, {}, {}, "Cannot not open config file", true},
    {Msg::CannotOpenShoreline, {}, {}, "Cannot not open initial shoreline file", true},
    {Msg::CannotOpenRegional, {}, {}, "Cannot not open regional shoreline file", true},
    {Msg::CannotOpenPrintFile, {}, {}, "Cannot not open prtfil file", true},
    {Msg::CannotOpenWaveFile, {}, {}, "Cannot not open wave file", true},
    {Msg::CannotOpenWaterLevelFile, {}, {}, "Cannot not open water level file", true},
    {Msg::CannotOpenTidalFile, {}, {}, "Cannot not open tidal current file", true},
    {Msg::CannotOpenBypassFile, {}, {}, "Cannot not open bypass event file", false},
    {Msg::InvalidConfigData, {}, {}, "Invalid config data: {0}", true},
    {Msg::TooManyEntries, {}, {}, "{0}: more than {1} entries in config file", false},
    {Msg::NotTargeted, {}, {}, "Configuration file not targeted for Shoalix", true},
    {Msg::NoShorelineFile, {}, {}, "Initial Shoreline filename omitted in config file", true},
    {Msg::NoWaveFile, {}, {}, "WAVEINFILE filename omitted in config file", true},
    {Msg::NoGroinDepth,
     {"Diffracting groin depth file DDG omitted or set to  zero in config file"}, {}, nullptr,
     true, true},
    both(Msg::SegmentConstant, {"No {0} specified. {1} is constant alongshore"}, nullptr, true),
    both(Msg::ReservoirZero, {"{0} cannot = 0; resetting to 0.00001"}, nullptr, true),
    {Msg::NoPrintFile, {}, {}, "PRTFILE filename omitted in config file", true},
    {Msg::BadGenUnits, {}, {}, "GENUNITS must be (ft) or (m)", true},
    {Msg::BadWavUnits, {}, {}, "WAVUNITS must be (ft) or (m)", true},
    {Msg::EndBeforeStart, {}, {}, "SIMDATE must be >= SIMDATS", true},
    {Msg::BadDt, {}, {}, "DT must be > 0.", true},
    {Msg::BadDtSave, {}, {}, "DTSAVE must be > 0.", true},
    // Lines the reader skips although they look like a setting: a word and a
    // colon that names no key, a key with a blank before it; a line too long
    // to be read whole. The line number {0} is given as text.
    both(Msg::UnknownKeyNear,
         {"WARNING: line {0}: {1} is not a key; did you mean {2}? The line is skipped."}, nullptr,
         false),
    both(Msg::UnknownKey,
         {"WARNING: line {0}: {1} is not a key; the line is skipped (a comment line starts with "
          "# or !)."},
         nullptr, false),
    both(Msg::BlankBeforeKey,
         {"WARNING: line {0}: a blank stands before the key {1}; the line is skipped (a key "
          "starts in the first column)."},
         nullptr, false),
    both(Msg::LineCut,
         {"WARNING: line {0} is longer than {1} characters; the characters after them are not "
          "read."},
         nullptr, false),
    both(Msg::DefaultLengthUnit,
         {"WARNING: no GENUNITS line: lengths are read and reported in feet (ft), the default.",
          "         Give GENUNITS: (m) for metres."},
         nullptr, false),

    // Input checks: the lines on the console, the first one on the ERROR line.
    {Msg::BadStartDate,
     {" ERROR. INCORRECT FORMAT ON SIMULATION START DATE.", kCorrectCfg}, {}, kFirstLine, true},
    {Msg::BadEndDate,
     {" ERROR. INCORRECT FORMAT ON SIMULATION ENDING DATE.", kCorrectCfg}, {}, kFirstLine, false},
    {Msg::EndNotLater,
     {" ERROR. SIMULATION ENDING DATE MUST BE LATER THAN",
      " THE STARTING DATE. PLEASE CORRECT YOUR .cfg FILE."},
     {}, kFirstLine, true},
    {Msg::TooManyPrints,
     {" ERROR. TOO MANY INTERMEDIATE PRINT-OUTS REQUESTED.",
      " PLEASE CHANGE VALUE OF \"NOUT\" IN START FILE.", " MAXIMUM NUMBER IS {0}"},
     {}, kFirstLine, true},
    {Msg::TooManyCells,
     {" ERROR. TOO MANY SHORELINE CELLS.", " PLEASE CHANGE VALUE OF \"nx\" IN YOUR .spd FILE.",
      " MAXIMUM NUMBER IS {0}"},
     {}, kFirstLine, true},
    {Msg::TooFewCells,
     {" ERROR. NUMBER OF SHORELINE CELLS MUST BE AT LEAST 1.",
      " PLEASE CHANGE VALUE OF \"nx\" IN YOUR .spd FILE."},
     {}, kFirstLine, false},
    {Msg::TooManyNonDiffracting,
     {" ERROR. TOO MANY NON-DIFFRACTING GROINS. PLEASE",
      " CHANGE VALUE OF \"NNDG\" IN YOUR .spd FILE.", " MAXIMUM NUMBER IS {0}"},
     {}, kFirstLine, true},
    {Msg::NonDiffractingOutside,
     {" ERROR. NON-DIFFRACTING GROIN OUTSIDE CALCULATION GRID.",
      " PLEASE CHANGE IN YOUR .spd FILE."},
     {}, kFirstLine, true},
    {Msg::TooManyDiffracting,
     {" ERROR. TOO MANY DIFFRACTING GROINS. PLEASE CHANGE",
      " VALUE OF \"NDG\" IN YOUR .spd FILE.", " MAXIMUM NUMBER IS {0}"},
     {}, kFirstLine, true},
    {Msg::DiffractingOutside,
     {" ERROR. DIFFRACTING GROIN OUTSIDE CALCULATION", " GRID. PLEASE CHANGE IN YOUR .spd FILE."},
     {}, kFirstLine, true},
    {Msg::GroinNextToBoundary,
     {" ERROR. GROIN NEXT TO GRID BOUNDARY. ",
      " MOVE GROIN OR GRID ONE STEP IN EITHER DIRECTION."},
     {}, kFirstLine, true},
    {Msg::GroinsTooClose,
     {" ERROR. GROINS MUST BE SEPARATED BY AT LEAST", " TWO CALCULATION CELLS. PLEASE CHANGE."},
     {}, kFirstLine, true},
    {Msg::BadPermeability,
     {" ERROR. GROIN PERMEABILITY MUST LIE FROM 0 TO 1.", " PLEASE CHANGE IN YOUR .spd FILE.",
      " GROIN{0}{1} ={2}"},
     {}, kFirstLine, false},
    {Msg::TooManyBreakwaters,
     {" ERROR. TOO MANY DETACHED BREAKWATERS. PLEASE",
      " CHANGE VALUE OF \"NDB\" IN YOUR .spd FILE.", " MAXIMUM NUMBER IS {0}"},
     {}, kFirstLine, true},
    {Msg::BreakwaterOpenLeft,
     {" ERROR. DETACHED BREAKWATER ENDING ON OPEN ", " LEFT-HAND BOUNDARY NOT ALLOWED. ",
      " PLEASE CHANGE IN YOUR .spd FILE."},
     {}, kFirstLine, true},
    {Msg::BreakwaterGroinLeft,
     {" ERROR. DETACHED BREAKWATER AND DIFFRACTING  GROIN ON",
      " LEFT-HAND BOUNDARY MUST BE CONNECTED.  PLEASE CHANGE", " IN YOUR .spd FILE."},
     {}, kFirstLine, true},
    {Msg::BreakwaterOpenRight,
     {" ERROR. DETACHED BREAKWATER ENDING ON OPEN ", " RIGHT-HAND BOUNDARY NOT ALLOWED. ",
      " PLEASE CHANGE IN YOUR .spd FILE."},
     {}, kFirstLine, true},
    {Msg::BreakwaterGroinRight,
     {" ERROR. DETACHED BREAKWATER AND DIFFRACTING GROIN ON",
      " RIGHT-HAND BOUNDARY MUST BE CONNECTED.  PLEASE CHANGE", " IN YOUR .spd FILE."},
     {}, kFirstLine, true},
    {Msg::BreakwaterOutside,
     {" ERROR. DETACHED BREAKWATER TIP OUTSIDE ",
      " CALCULATION GRID. PLEASE CHANGE IN YOUR .genFILE."},
     {}, kFirstLine, true},
    {Msg::PinnedWithGroinLeft,
     {" ERROR. BOTH \"PINNED-BEACH\" BOUNDARY CONDITION AND A",
      " GROIN ARE SPECIFIED ON THE LEFT-HAND MODEL BOUNDARY.",
      " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."},
     {}, kFirstLine, true},
    {Msg::PinnedWithGroinRight,
     {" ERROR. BOTH \"PINNED-BEACH\" BOUNDARY CONDITION AND A",
      " GROIN ARE SPECIFIED ON THE RIGHT-HAND MODEL BOUNDARY.",
      " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."},
     {}, kFirstLine, true},
    {Msg::PinnedMovesLeft,
     {" WARNING. \"PINNED-BEACH\" BOUNDARY CONDITION SPECIFIED",
      " ON LEFT-HAND MODEL BOUNDARY AND A RATE OF SHORELINE",
      " CHANGE WAS ALSO SPECIFIED.  RATE OF SHORELINE CHANGE",
      " ON LEFT-HAND BOUNDARY REASSIGNED TO ZERO."},
     {}, nullptr, true},
    {Msg::PinnedMovesRight,
     {" WARNING. \"PINNED-BEACH\" BOUNDARY CONDITION SPECIFIED",
      " ON RIGHT-HAND MODEL BOUNDARY AND A RATE OF SHORELINE",
      " CHANGE WAS ALSO SPECIFIED.  RATE OF SHORELINE CHANGE",
      " ON RIGHT-HAND BOUNDARY REASSIGNED TO ZERO."},
     {}, nullptr, true},
    {Msg::MovingWithGroinLeft,
     {" ERROR. BOTH \"MOVING-SHORELINE\" BOUNDARY CONDITION AND",
      " A GROIN ARE SPECIFIED ON THE LEFT-HAND MODEL BOUNDARY.",
      " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."},
     {}, kFirstLine, true},
    {Msg::MovingWithGroinRight,
     {" ERROR. BOTH \"MOVING-SHORELINE\" BOUNDARY CONDITION AND",
      " A GROIN ARE SPECIFIED ON THE RIGHT-HAND MODEL  BOUNDARY.",
      " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."},
     {}, kFirstLine, true},
    {Msg::BadMovementPeriodLeft,
     {" ERROR. INVALID BOUNDARY MOVEMENT PERIOD SPECIFICATION",
      " ON LEFT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF", " \"LMOVPER\" IN YOUR .cfg FILE."},
     {}, kFirstLine, true},
    {Msg::BadMovementPeriodRight,
     {" ERROR. INVALID BOUNDARY MOVEMENT PERIOD SPECIFICATION",
      " ON RIGHT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF", " \"RMOVPER\" IN YOUR .cfg FILE."},
     {}, kFirstLine, true},
    {Msg::GatedWithoutGroinLeft,
     {" ERROR. GATED BOUNDARY CONDITION SPECIFIED AT 1,", "BUT NO GROIN SPECIFIED AT 1"}, {},
     kFirstLine, false},
    {Msg::GatedWithoutGroinRight,
     {" ERROR. GATED BOUNDARY CONDITION SPECIFIED AT N+1,", "BUT NO GROIN SPECIFIED AT N+1"}, {},
     kFirstLine, true},
    {Msg::GroinDistanceZeroLeft,
     {" WARNING. DISTANCE FROM GROIN TIP ON LEFT-HAND BOUNDARY",
      " TO SHORELINE OUTSIDE GRID SPECIFIED AS ZERO. PLEASE",
      " VERIFY VALUE OF \"LGROINY\" IN YOUR .cfg FILE."},
     {}, nullptr, true},
    {Msg::GroinDistanceZeroRight,
     {" WARNING. DISTANCE FROM GROIN TIP ON RIGHT-HAND BOUNDARY",
      " TO SHORELINE OUTSIDE GRID SPECIFIED AS ZERO. PLEASE",
      " VERIFY VALUE OF \"RGROINY\" IN YOUR .cfg FILE."},
     {}, nullptr, true},
    {Msg::BadBoundaryLeft,
     {" ERROR. INVALID BOUNDARY CONDITION SPECIFICATION ON",
      " LEFT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUEOF", " \"LBCTYPE\" IN YOUR .cfg FILE."},
     {}, kFirstLine, true},
    {Msg::BadBoundaryRight,
     {" ERROR. INVALID BOUNDARY CONDITION SPECIFICATION ON",
      " RIGHT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF", " \"RBCTYPE\" IN YOUR .cfg FILE."},
     {}, kFirstLine, true},
    {Msg::BreakwaterGroinConnection,
     {" ERROR. DETACHED BREAKWATER CAN ONLY", " CONNECT TO A GROIN AT THE GROIN TIP.",
      " PLEASE CONSULT YOUR MANUAL."},
     {}, kFirstLine, true},
    {Msg::StructuresOverlap,
     {" ERROR. DIFFRACTING STRUCTURES OVERLAP.", " PLEASE CONSULT YOUR MANUAL."}, {}, kFirstLine,
     true},
    {Msg::BreakwaterWithoutLength,
     {" ERROR. BOTH TIPS OF A DETACHED BREAKWATER ON ONE WALL.",
      " PLEASE CHANGE IN YOUR .spd FILE.", " BREAKWATER{0} DBI1 = DBI2 ={1}"},
     {}, kFirstLine, false},
    {Msg::SeawallWithoutEnd,
     {" ERROR. SEAWALL WITHOUT END CELL: NO ISWEND LINE FOLLOWS ITS ISWBEG.", kCorrectCfg,
      " SEAWALL{0} ISWBEG ={1}"},
     {}, kFirstLine, false},
    {Msg::SeawallOutside,
     {" ERROR. SEAWALL IS OUTSIDE CALCULATION GRID.", kCorrectCfg,
      " SEAWALL{0} ISWBEG ={1} ISWEND ={2}"},
     {}, kFirstLine, false},
    {Msg::SeawallReversed,
     {" ERROR. SEAWALL END CELL IS BEFORE ITS START CELL.", kCorrectCfg,
      " SEAWALL{0} ISWBEG ={1} ISWEND ={2}"},
     {}, kFirstLine, false},
    {Msg::FillOutside,
     {" ERROR. BEACH FILL IS OUTSIDE CALCULATION GRID.", " PLEASE CORRECT YOUR .spd FILE."}, {},
     kFirstLine, true},
    {Msg::FillReversed,
     {" START X-COORDINATE OF BEACH FILL IS .GT. END X-COORDINATE.",
      " PLEASE CORRECT YOUR .spd FILE."},
     {}, kFirstLine, true},
    {Msg::InletOutside,
     {" ERROR. INLET CELLS MUST LIE FROM 2 TO NX-1, THE LAST NOT BEFORE THE FIRST.", kCorrectCfg,
      " INLET{0} IINLS ={1} IINLE ={2}"},
     {}, kFirstLine, false},
    {Msg::InletReleaseOutside,
     {" ERROR. CELLS THAT RECEIVE SAND FROM AN INLET MUST LIE FROM 1 TO NX,",
      " THE LAST NOT BEFORE THE FIRST.", kCorrectCfg,
      " INLET{0} IBYPL1 ={1} IBYPL2 ={2} IBYPR1 ={3} IBYPR2 ={4}"},
     {}, kFirstLine, false},
    {Msg::BadDredgeUnit,
     {" ERROR. IMOR MUST NAME AN INLET UNIT FROM 1 TO 6.", kCorrectCfg,
      " INLET{0} DREDGING EVENT{1} IMOR ={2}"},
     {}, kFirstLine, false},
    {Msg::BudgetCellOutside,
     {" ERROR. A SEDIMENT BUDGET CELL MUST LIE ON CELLS 1 TO NX, IN ORDER.", kCorrectCfg,
      " TORV CELL{0} ITORVV1 ={1} ITORVV2 ={2}"},
     {}, kFirstLine, false},
    {Msg::BudgetArrowOutside,
     {" ERROR. A SEDIMENT BUDGET FLUX ARROW MUST JOIN WALLS 1 TO NX+1.", kCorrectCfg,
      " TORV FLUX ARROW{0} ITORVQ1 ={1} ITORVQ2 ={2}"},
     {}, kFirstLine, false},
    {Msg::BadD50,
     {" ERROR. D50 MUST BE GREATER THAN ZERO (MEDIAN GRAIN SIZE IN MM).", kCorrectCfg}, {},
     kFirstLine, false},
    {Msg::BadGamma,
     {" ERROR. GAMMA MUST BE GREATER THAN ZERO (BREAKER INDEX).", kCorrectCfg}, {}, kFirstLine,
     false},
    {Msg::NoProfileHeight,
     {" ERROR. DCLOS + BERMHT MUST BE GREATER THAN ZERO; CELL{0}", kCorrectCfg}, {}, kFirstLine,
     false},
    {Msg::CrossShoreSlope,
     {" ERROR. CSA MUST BE LESS THAN ZERO (CROSS-SHORE RESPONSE); CELL{0}", kCorrectCfg}, {},
     kFirstLine, false},
    {Msg::CrossShoreRate,
     {" ERROR. CSCACC AND CSCERO MUST NOT BE GREATER THAN ZERO; CELL{0}", kCorrectCfg}, {},
     kFirstLine, false},
    {Msg::SeaLevelWidth,
     {" ERROR. SLRWIDTH OR SLRSLOPE MUST BE > 0 FOR SEA-LEVEL RISE; CELL{0}", kCorrectCfg}, {},
     kFirstLine, false},
    {Msg::TipPositionTooFar,
     {" ERROR. A STRUCTURE TIP MUST LIE WITHIN 1000000 M OF THE X AXIS.", kCorrectCfg,
      " {0} OF STRUCTURE{1} ={2}"},
     {}, kFirstLine, false},
    {Msg::BreakwaterTipDepth,
     {" ERROR. BREAKWATER TIP DEPTH MUST LIE ABOVE 0 AND UP TO 100 M.",
      " (A BREAKWATER WITHOUT ITS DBDEP1 AND DBDEP2 LINES HAS DEPTH 0.)", kCorrectCfg,
      " BREAKWATER{0}{1} ={2}"},
     {}, kFirstLine, false},
    {Msg::BadTransmission,
     {" ERROR. BREAKWATER TRANSMISSION COEFFICIENT MUST LIE FROM 0 TO 1.", kCorrectCfg,
      " BREAKWATER{0} TRANDB ={1}"},
     {}, kFirstLine, false},
    {Msg::FixedTransmissionLines,
     {" ERROR. FIXED TRANSMISSION NEEDS ONE TRANDB LINE PER BREAKWATER.",
      " A TRANDB LINE AFTER THE LAST KTMETDB LINE FIXES EVERY BREAKWATER'S",
      " TRANSMISSION; THE N-TH TRANDB LINE BELONGS TO THE N-TH BREAKWATER.",
      " FIXED AND COMPUTED TRANSMISSION CANNOT BE MIXED IN ONE RUN.", kCorrectCfg,
      " BREAKWATERS{0} TRANDB LINES{1} KTMETDB LINES{2}"},
     {}, kFirstLine, false},
    {Msg::ComputedTransmissionLines,
     {" ERROR. COMPUTED TRANSMISSION NEEDS ONE KTMETDB LINE PER BREAKWATER.",
      " A KTMETDB LINE AFTER THE LAST TRANDB LINE COMPUTES EVERY BREAKWATER'S",
      " TRANSMISSION; THE N-TH KTMETDB LINE BELONGS TO THE N-TH BREAKWATER.",
      " FIXED AND COMPUTED TRANSMISSION CANNOT BE MIXED IN ONE RUN.", kCorrectCfg,
      " BREAKWATERS{0} KTMETDB LINES{1}"},
     {}, kFirstLine, false},
    {Msg::BadBreakwaterCrest,
     {" ERROR. COMPUTED TRANSMISSION NEEDS BREAKWATER CREST VALUES ABOVE 0.",
      " HDB, SSDB, SHSDB, BDB (0 ALLOWED FOR THE RUBBLE-MOUND FORMULA)",
      " AND D50DB (NOT USED BY METHOD 2).", kCorrectCfg,
      " BREAKWATER{0} KTMETDB ={1}{2} ={3}"},
     {}, kFirstLine, false},
    {Msg::InletsTouch,
     {" ERROR. TWO INLETS OVERLAP OR TOUCH.",
      " AT LEAST ONE BEACH CELL MUST LIE BETWEEN TWO INLETS.", kCorrectCfg,
      " INLET{0} IINLS ={1} IINLE ={2}", " INLET{3} IINLS ={4} IINLE ={5}"},
     {}, kFirstLine, false},
    {Msg::BypassOnInlet,
     {" ERROR. A BYPASS OPERATION PLACES OR TAKES SAND ON INLET CELLS.",
      " INLET CELLS HAVE NO BEACH: THE SAND WOULD BE LOST.", kCorrectCfg,
      " BYPASS OPERATION{0} IBPS ={1} IBPE ={2}", " INLET{3} IINLS ={4} IINLE ={5}"},
     {}, kFirstLine, false},
    {Msg::BreakwaterOverInlet,
     {" ERROR. A DETACHED BREAKWATER STANDS IN FRONT OF INLET CELLS.",
      " INLET CELLS HAVE NO BEACH: THE SAND OF ITS LEE WOULD BE LOST.", kCorrectCfg,
      " BREAKWATER{0} DBI1 ={1} DBI2 ={2}", " INLET{3} IINLS ={4} IINLE ={5}"},
     {}, kFirstLine, false},
    {Msg::ProfileTooHigh,
     {" ERROR. DCLOS AND BERMHT MUST NOT EXCEED 100 M IN SIZE.", kCorrectCfg,
      " CELL{0} DCLOS ={1} BERMHT ={2} LIMIT ={3}"},
     {}, kFirstLine, false},
    {Msg::GroinTipDepth,
     {" ERROR. DIFFRACTING GROIN TIP DEPTH MUST LIE ABOVE 0 AND UP TO 100 M.", kCorrectCfg,
      " DIFFRACTING GROIN{0} DDG ={1}"},
     {}, kFirstLine, false},

    // Set-up: files.
    {Msg::OutputReplacesFile,
     {" ERROR. {0} WOULD OVERWRITE {1}.", " OUTPUT FILE: {2}", " SAME FILE:   {3}",
      " PLEASE CHOOSE OTHER FILE NAMES IN YOUR .cfg FILE."},
     {}, kFirstLine, false},
    both(Msg::FileNotFound, {" FILE NOT FOUND: {0}"}, nullptr, false),
    file_stop(Msg::CellWidthsTooFew,
              {" ERROR FOUND IN \"DXIN\".", " FILE \"DXDAT\" CONTAINS TOO FEW VALUES",
               " PLEASE CHANGE IN DATA FILE"},
              "VARIABLE DX FILE CONTAINS TOO FEW VALUES", true),
    file_stop(Msg::CellWidthsInvalid,
              {" ERROR FOUND IN \"DXIN\".", " FILE {0}, CELL {1}: VALUE {2}",
               " VALUES MUST BE NUMBERS NOT LARGER THAN 1000000 IN SIZE",
               " PLEASE CHANGE IN DATA FILE"},
              "VARIABLE DX FILE HOLDS AN INVALID VALUE: {2}", false),
    file_stop(Msg::ShorelineTooFew,
              {" ERROR FOUND IN \"SHOIN\".", " FILE \"SHORL\" CONTAINS TOO FEW VALUES",
               " PLEASE CHANGE IN DATA FILE(S)"},
              "INITIAL SHORELINE FILE CONTAINS TOO FEW VALUES", true),
    file_stop(Msg::ShorelineInvalid,
              {" ERROR FOUND IN \"SHOIN\".", " FILE {0}, CELL {1}: VALUE {2}",
               " VALUES MUST BE NUMBERS NOT LARGER THAN 1000000 IN SIZE",
               " PLEASE CHANGE IN DATA FILE(S)"},
              "INITIAL SHORELINE FILE HOLDS AN INVALID VALUE: {2}", false),
    file_stop(Msg::ContourTooFew,
              {" ERROR FOUND IN \"SHOIN\".", " FILE \"SHORM\" CONTAINS TOO FEW VALUES",
               " PLEASE CHANGE IN DATA FILE(S)"},
              "REGIONAL CONTOUR FILE CONTAINS TOO FEW VALUES", true),
    file_stop(Msg::ContourInvalid,
              {" ERROR FOUND IN \"SHOIN\".", " FILE {0}, CELL {1}: VALUE {2}",
               " VALUES MUST BE NUMBERS NOT LARGER THAN 1000000 IN SIZE",
               " PLEASE CHANGE IN DATA FILE(S)"},
              "REGIONAL CONTOUR FILE HOLDS AN INVALID VALUE: {2}", false),
    {Msg::CannotOpenOutput, {}, {}, "Cannot open output file {0}", false},

    // Set-up: grid, time and waves.
    {Msg::CellWidthZero,
     {" ERROR. CELL WIDTHS MUST BE GREATER THAN ZERO.",
      " PLEASE CHECK DX IN YOUR .cfg FILE OR THE CELL WIDTH FILE."},
     {}, kFirstLine, false},
    {Msg::CellWidthTooLarge,
     {" ERROR. CELL WIDTHS MUST NOT BE LARGER THAN 1000000.",
      " PLEASE CHECK DX IN YOUR .cfg FILE OR THE CELL WIDTH FILE."},
     {}, kFirstLine, false},
    {Msg::RunTooLong,
     {" ERROR. THE SIMULATION IS TOO LONG.",
      " PLEASE CORRECT SIMDATS, SIMDATE OR DT IN YOUR .cfg FILE."},
     {}, kFirstLine, false},
    {Msg::RunWithoutSteps,
     {" ERROR. THE SIMULATION HAS NO TIME STEPS.",
      " PLEASE CORRECT SIMDATS AND SIMDATE IN YOUR .cfg FILE."},
     {}, kFirstLine, false},
    {Msg::TooManySteps,
     {},
     {" ERROR. {0} / DT IS TOO MANY TIME STEPS (ABOVE 2147483520).",
      " PLEASE  REVIEW AND REVISE YOUR .cfg FILE."},
     "ERROR. {0} / DT is above 2147483520 time steps.", false},
    {Msg::DtSaveNotMultiple,
     {},
     {" ERROR. DTSAVE MUST BE A MULTIPLE OF SIMULATION TIME STEP.",
      " PLEASE  REVIEW AND REVISE YOUR .cfg FILE."},
     "ERROR. DTSAVE not a multiple of simulation time step.", true},
    {Msg::BadNumWaves, {}, {}, "NUMWAVES must be from 1 to the number of WAVEID lines", false},
    {Msg::BadStationCells, {}, {}, "WAVEID cells must lie from 1 to NX+1 in ascending order", false},
    {Msg::BadStationDepth, {}, {}, "WAVEID depth must be > 0 (station {0})", false},
    {Msg::BadRecordCount, {}, {}, "Wave record count must be from 0 to {0}", false},
    {Msg::TooFewWaveRecords, {}, {},
     "At least two dated wave records are needed for the wave interval", false},
    {Msg::BadRecordDate, {}, {}, "Invalid date or time in wave record {0} of file {1}", false},
    {Msg::WaveStepOverYear,
     {},
     {" ERROR.  Time step in WAVEFILE exceeds one year.  Please",
      " review and revise your input wave files."},
     "ERROR. Wave time step exceeds one year.", true},
    {Msg::WaveStepOverMonth,
     {},
     {" ERROR.  Time step in WAVEFILE exceeds one month.  Please",
      " review and revise your input wave files."},
     "ERROR. Wave time step exceeds one month.", true},
    {Msg::DtOverWaveStep,
     {kIntervalAndDt},
     {" ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN WAVE FILE.",
      " PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT WAVE FILES AS APPROPRIATE.", kIntervalAndDt},
     "ERROR. Simulation time step greater than wave time step", true},
    {Msg::WaveStepNotMultiple,
     {kIntervalAndDt},
     {" ERROR. TIME STEP IN WAVE FILE MUST BE A MULTIPLE OF SIMULATION TIME STEP.",
      " PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT WAVE FILES AS APPROPRIATE.", kIntervalAndDt},
     "ERROR. Wave time step not a multiple of simulation time step", true},

    // Set-up: water levels and tidal currents. {0} names the series ("WATER
    // LEVEL" or "TIDAL CURRENT"), the file lines name the file and, for a
    // tidal current file, its station.
    {Msg::SeriesRecordCount, {},
     {" ERROR. THE {0} SERIES NEEDS FROM 2 TO{1} RECORDS; {2} GIVES{3}.", kCorrectCfg},
     "{0} series needs 2 to {1} records; {2} gives {3}", false},
    {Msg::SeriesFileEnd, {},
     {" ERROR. {0} FILE {1} ENDS BEFORE RECORD{2} OF THE{3} ANNOUNCED.",
      " PLEASE CORRECT THE FILE OR THE RECORD COUNT IN YOUR .cfg FILE."},
     "{0} file ends before record {2}: {1}", false},
    {Msg::SeriesRecordInvalid, {},
     {" ERROR. {0} FILE {1}, RECORD{2} (LINE{3}): {4}",
      " A RECORD HOLDS A DATE YYYYMMDD, A TIME HHMM AND A NUMBER."},
     "Invalid data in record {2} of {0} file {1}", false},
    {Msg::TidalStationCells, {},
     {" ERROR. TIDAL CURRENT STATIONS MUST STAND ON CELLS FROM 1 TO NX+1,",
      " EACH ON A LATER CELL THAN THE ONE BEFORE.", " TIDEFILE STATION{0} CELL{1}", kCorrectCfg},
     "Tidal current station {0} at cell {1}: cells must ascend within 1..NX+1", false},
    {Msg::WaterLevelStepOver6h, {},
     {" ERROR.  Time step in water level file exceeds 6 hours.  Please",
      " review and revise your input water level file."},
     "ERROR. Water level time step exceeds 6 hours.", true},
    {Msg::DtOverWaterLevelStep,
     {kIntervalAndDt},
     {" ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN WATER LEVEL FILE.",
      " PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT WATER LEVEL FILE AS APPROPRIATE.", kIntervalAndDt},
     "ERROR. Simulation time step greater than water level time step.", true},
    {Msg::WaterLevelStepNotMultiple,
     {kIntervalAndDt},
     {" ERROR. TIME STEP IN WATER LEVEL FILE MUST BE A MULTIPLE OF SIMULATION TIME STEP.",
      " PLEASE REVIEW AND REVISE YOUR WATER LEVEL FILE.", kIntervalAndDt},
     "ERROR. Water level time step not a multiple of simulation time step.", true},
    {Msg::TidalStepOver6h, {},
     {" ERROR.  Time step in tidal current file exceeds 6 hours.  Please",
      " review and revise your input tidal current file."},
     "ERROR. Tidal current time step exceeds 6 hours.", true},
    {Msg::DtOverTidalStep,
     {kIntervalAndDt},
     {" ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN TIDAL CURRENT FILE.",
      " PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT TIDAL CURRENT FILE AS APPROPRIATE.", kIntervalAndDt},
     "ERROR. Simulation time step greater than tidal current time step.", true},
    {Msg::TidalStepNotMultiple,
     {kIntervalAndDt},
     {" ERROR. TIME STEP IN TIDAL CURRENT FILE MUST BE A MULTIPLE OF SIMULATION TIME STEP.",
      " PLEASE REVIEW AND REVISE YOUR TIDAL CURRENT FILE.", kIntervalAndDt},
     "ERROR. Tidal current time step not a multiple of simulation time step.", true},
    {Msg::NotEnoughTidalData, {},
     {" Not enough tidal current data{0} points provided{1} points needed"}, nullptr, true},
    {Msg::SeriesNotAtStart, {},
     {" WARNING. THE FIRST {0} RECORD IS DATED{1} AT {2}; THE RUN STARTS ON{3} AT 0000.",
      "          THE SERIES IS APPLIED FROM THE START OF THE RUN, ONE RECORD",
      "          AFTER ANOTHER, AND STARTS AGAIN AFTER ITS LAST RECORD.",
      kRawBlank},
     nullptr, false},
    {Msg::WaterLevelNotUsed, {},
     {" NOTE. THE WATER LEVEL FILE (WLFILE) IS READ ONLY FOR BREAKWATERS WITH",
      "       COMPUTED TRANSMISSION (KTMETDB); IT IS NOT USED IN THIS RUN.", kRawBlank},
     nullptr, false},
    {Msg::PrintDateNotADate, {},
     {" WARNING. PRDATE{0} IS NEITHER A STEP NUMBER OF THE RUN NOR A DATE.", kNoReport}, nullptr,
     false},
    {Msg::PrintDateBeforeStart, {},
     {" WARNING. PRDATE{0} LIES BEFORE THE START OF THE RUN.", kNoReport}, nullptr, false},
    {Msg::PrintDateAfterEnd, {},
     {" WARNING. PRDATE{0} LIES AFTER THE END OF THE RUN.", kNoReport}, nullptr, false},
    {Msg::PrintDateNotLater, {},
     {" WARNING. PRDATE{0} IS NOT LATER THAN THE PRINT DATE BEFORE IT.", kNoReport}, nullptr,
     false},
    {Msg::NoWaveHeightFactor, {},
     {" WARNING. THE WAVE HEIGHT FACTOR (HAMP) IS 0 ALONG THE WHOLE COAST:",
      "          EVERY WAVE IS CALM. GIVE HAMP: 1 FOR THE HEIGHTS AS RECORDED."},
     nullptr, false},
    {Msg::SeawallSeaward, {},
     {" WARNING. SEAWALL SEAWARD OF THE INITIAL SHORELINE; TAKEN AT THE",
      " SHORELINE IN THESE CELLS:"},
     nullptr, false},
    {Msg::GroinAtBreakwater,
     {},
     {" ERROR. GROIN CONNECTED TO DETACHED BREAKWATER MUST BE",
      " CLASSIFIED AS A DIFFRACTING GROIN. PLEASE CHANGE YOUR .spd FILE."},
     "ERROR.  Non-Diffracting groin connected to breakwater", true},
    {Msg::InletNextToGroin, {},
     {" WARNING: Unstructured inlet is next to groin",
      " Setting virtual shoreline equal to shoreline at inlet{0}"},
     nullptr, true},

    // Set-up: beach fills and bypassing. The model's own lines first; the
    // line that names the fill or operation follows them.
    {Msg::FillDateFormat, {},
     {" ERROR. INCORRECT FORMAT ON BEACH FILL DATES.", " PLEASE CORRECT YOUR .spd FILE.",
      kFillNamed},
     "ERROR. Incorrect format on beach fill dates.", true},
    {Msg::FillNotAfterStart, {},
     {" ERROR. BEACH FILL DOES NOT END AFTER ITS START.", kFillNamed, kCorrectCfg},
     "ERROR. Beach fill {0} does not end after its start.", false},
    {Msg::TooManyBypass, {},
     {" ERROR. TOO MANY BYPASSING OPERATIONS.",
      " PLEASE CHANGE VALUE OF \"NBP\" IN YOUR SPATIAL DOMAIN FILE.", " MAXIMUM NUMBER IS {0}",
      kRawBlank},
     "ERROR. Too many bypassing operations.", true},
    {Msg::BypassStartsBefore, {},
     {" WARNING. BYPASS OPERATION STARTS BEFORE THE", " SIMULATION HAS STARTED.", kBypassNamed,
      kRawBlank},
     nullptr, true},
    {Msg::BypassStartsAfter, {},
     {" WARNING. BYPASS OPERATION STARTS AFTER THE", " SIMULATION HAS ENDED.", kBypassNamed,
      kRawBlank},
     nullptr, true},
    {Msg::BypassEndsBefore, {},
     {" WARNING. BYPASS OPERATION ENDS BEFORE THE", " SIMULATION HAS STARTED.", kBypassNamed,
      kRawBlank},
     nullptr, true},
    {Msg::BypassEndsAfter, {},
     {" WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED.", kBypassNamed,
      kRawBlank},
     nullptr, true},
    {Msg::BypassOutside, {},
     {" ERROR. BYPASSED MATERIAL IS PLACED OUTSIDE ", " CALCULATION GRID. PLEASE CORRECT YOUR ",
      " SPATIAL DOMAIN FILE.", kBypassCells, kRawBlank},
     "ERROR. Bypassed material placed outside calculation grid.", true},
    {Msg::BypassReversed, {},
     {" ERROR. START X-COORDINATE OF PLACEMENT OF ",
      " BYPASS MATERIAL IS .GT. THE END X-COORDINATE.",
      " PLEASE CORRECT YOUR SPATIAL DOMAIN FILE.", kBypassCells, kRawBlank},
     "ERROR. Bypass start coordinate is greater than end coordinate.", true},
    {Msg::BypassDateFormat, {},
     {" ERROR. INCORRECT FORMAT ON BYPASS OPERATION DATES.", kBypassNamed, kCorrectCfg},
     "ERROR. Incorrect format on bypass operation dates.", false},
    {Msg::BypassNotAfterStart, {},
     {" ERROR. BYPASS OPERATION DOES NOT END AFTER ITS START.", kBypassNamed, kCorrectCfg},
     "ERROR. Bypass operation {0} does not end after its start.", false},
    // A schedule date that is no day of the model calendar (31 February,
    // month 13): the key, its value and the fill, operation or event.
    both(Msg::NotACalendarDate,
         {" ERROR. {0} ={1} IS NOT A DAY OF THE CALENDAR.",
          " {2}: A DATE IS YYYYMMDD, WITH A DAY THAT EXISTS IN ITS MONTH.", kCorrectCfg},
         kFirstLine, false),
    {Msg::FillOutsideRun, {},
     {" WARNING. BEACH FILL{0} BFDATS ={1} BFDATE ={2} LIES WHOLLY OUTSIDE THE RUN:",
      "          IT PLACES NO SAND."},
     nullptr, false},
    {Msg::DredgingNotAfterStart,
     {" ERROR. DREDGING EVENT ENDS BEFORE ITS START.",
      " INLET{0} DREDGING EVENT{1} IDREDS ={2} IDREDE ={3}", kCorrectCfg},
     {}, kFirstLine, false},
    {Msg::DredgingOutsideRun, {},
     {" WARNING. INLET{0} DREDGING EVENT{1} IDREDS ={2} IDREDE ={3} LIES WHOLLY",
      "          OUTSIDE THE RUN: IT DREDGES NOTHING."},
     nullptr, false},
    {Msg::BypassFileNotUsed, {},
     {" NOTE. NON-UNIFORM BYPASS EVENTS (BYPFILE) ARE NOT USED IN THIS VERSION:",
      "       THE BYPASS OPERATIONS OF BPDATS, BPDATE, IBPS, IBPE AND QBP APPLY."},
     nullptr, false},

    // Time loop: waves.
    {Msg::WaveFileEnd, {}, {}, "End of wave file reached: {0}", false},
    both(Msg::WaveRecordInvalid, {" WAVE FILE {0}, record {1}: {2}"},
         "Invalid data in wave record {1} of file {0}", false),
    both(Msg::WaveRecordShort, {" WAVE FILE {0}, record {1}: {2}"},
         "Wave record {1} holds fewer than {3} values: {0}", false),
    {Msg::WaveRecordsBeyondCount, {},
     {" NOTE. THE WAVE RECORDS ARE READ ON PAST THE{0} COUNTED ON THE WAVEID LINE:",
      "       THE FILE IS READ IN ORDER AND NO RECORD IS USED TWICE."},
     nullptr, false},
    {Msg::SteepWave, {},
     {"WARNING. UNPHYSICAL DEEPWATER WAVE STEEPNESS.", " WAVE HEIGHT REDUCED TO MATCH HZ/LZ = 0.142",
      " GIVING HZ = {0}", kRawBlank},
     nullptr, true},
    {Msg::SteepWaveDate, {}, {" DATE IS {0}.  TIME STEP IS {1}"}, nullptr, true},
    {Msg::SmoothingLimited, {}, {" SMOOTHING WINDOW ISMOOTH LIMITED TO NX = {0}"}, nullptr, false},
    {Msg::BadWaveBalance, {},
     {" ERROR. BAD BALANCE IN WAVE INPUT PARAMETERS", " CAUSING DLTZ TO BE ZERO OR NEGATIVE.",
      " PLEASE CHECK YOUR WAVE INPUT PARAMETERS.", " CURRENT TIME STEP:{0}", " CURRENT INDEX:{1}",
      " HRF:{2}", " TRF:{3}", " ZRFPRTOUT:{4}"},
     "ERROR. DLTZ is negative. Please check input wave parameters.", true},
    {Msg::MissingWaveSteps, {},
     {" WARNING.{0} TIME STEPS HAD NO TRANSPORT ALONG THE WHOLE COAST: A WAVE STATION'S",
      "          RECORD WAS MISSING (HEIGHT OR PERIOD ABOVE 98), WHICH MAKES THE STEP CALM."},
     nullptr, false},

    // Time loop: stability and the state.
    {Msg::Unstable, {"WARNING!  Solution is unstable.", "Check printable output file for details."},
     {}, nullptr, true},
    // Said once, at the first unstable step of a run with a fixed step.
    both(Msg::FixedStepOscillates,
         {"NOTE. With the fixed time step DT of{0} h the results will oscillate.",
          "      The stability parameter is{1} in step{2} (above 0.5): set DTADAPT: 1 for the",
          "      adaptive time step, or a DT of at most{3} h for the waves of that step (a stormier",
          "      step needs less)."},
         nullptr, false),
    {Msg::UnstableDetails, {},
     {" WARNING!  CALCULATION SCHEME UNSTABLE.", " STABILITY PARAMETER ={0}",
      " PLEASE CONSULT YOUR MANUAL.", "date is{1} wave date is{2}hours is{3}",
      "hz is{4}zzdeg is{5}t is{6}"},
     nullptr, true},
    in_print(Msg::ReducingDt,
         {kBlank44.c_str(), kStars.c_str(),
          " WARNING: Solution is unstable.......................          ",
          "          Current simulation STABILITY PARAMETER is: {0}",
          "          Current simulation date is:                {1}",
          "          Current wave event date is:           {2}",
          "          Current wave event hour is:            {3}",
          "          Current wave Height (HZ)is:            {4}",
          "          Current wave Period (T)is:             {5}",
          "          Current wave Direction(zzdeg) is:      {6}",
          " ACTION:  Commence adaptive time-step (DT) reduction!!!        ", kDashes.c_str()},
         nullptr, true),
    in_print(Msg::NewDt,
         {kBlank40.c_str(), "          ..................................NEW DT = {0}", " ",
          "          .................NEW STABILITY PARAMETER = {1}", kStars.c_str(),
          kBlank63.c_str()},
         nullptr, true),
    in_print(Msg::IncreasingDt,
         {kBlank40.c_str(), kStars.c_str(),
          " NOTICE: Computational efficiency can be improved...           ", kDashes.c_str(),
          " ACTION:  Commence adaptive time-step (DT) increase!!!         ",
          "          Current simulation date is:                {0}",
          "          ..................................NEW DT = {1}", " ",
          "          .................NEW STABILITY PARAMETER = {2}", kStars.c_str(),
          kBlank63.c_str()},
         nullptr, true),
    // The console's one line for each change of the time step (the print
    // file holds the blocks above) and their count at the end.
    {Msg::DtChanged, {{" DT {0} h -> {1} h on {2}, stability parameter {3}", true}}, {}, nullptr,
     false},
    {Msg::DtChangeCount,
     {{" DT changed {0} times ({1} reductions, {2} increases); the print file describes each.",
       true}},
     {}, nullptr, false},
    both(Msg::UnstableAtDtMin,
         {" ERROR. SOLUTION STILL UNSTABLE AFTER ONE DAY AT THE SMALLEST TIME STEP.",
          " DATE IS{0} STABILITY PARAMETER ={1} DTMIN ={2}",
          " THE EXPLICIT SCHEME CANNOT BE MADE STABLE WITH THESE SETTINGS.",
          " PLEASE REVIEW K1, K2, THE CELL WIDTHS AND DTMIN IN YOUR .cfg FILE."},
         "ERROR. Solution unstable at the smallest time step DTMIN", false),
    both(Msg::RepeatsCounted,
         {" WARNING. THE SOLUTION STAYED UNSTABLE AT DTMIN:{0}FURTHER INSTABILITY WARNINGS WERE "
          "COUNTED, NOT WRITTEN."},
         nullptr, false),
    {Msg::ShorelineBeyond, {},
     {" ERROR. THE SHORELINE POSITION IS BEYOND 1000000 M.",
      " TIME STEP {0}, DATE {1}, CELL {2}, VALUE{3}",
      " THE MODEL IS UNSTABLE OR AN INPUT VALUE IS UNREALISTIC.",
      " EXECUTION STOPPED DURING TIME STEP{4}"},
     "Shoreline beyond 1E6 m at step {0}, date {1}, cell {2}", false},
    {Msg::ShorelineNotFinite, {},
     {" ERROR. THE SHORELINE POSITION IS NOT A FINITE NUMBER.", " TIME STEP {0}, DATE {1}, CELL {2}",
      " THE MODEL IS UNSTABLE OR AN INPUT VALUE IS UNREALISTIC.",
      " EXECUTION STOPPED DURING TIME STEP{3}"},
     "Shoreline not finite at step {0}, date {1}, cell {2}", false},
    {Msg::TransportNotFinite, {},
     {" ERROR. THE LONGSHORE TRANSPORT IS NOT A FINITE NUMBER.", " TIME STEP {0}, DATE {1}, WALL {2}",
      " THE MODEL IS UNSTABLE OR AN INPUT VALUE IS UNREALISTIC.",
      " EXECUTION STOPPED DURING TIME STEP{3}"},
     "Transport not finite at step {0}, date {1}, wall {2}", false},
    {Msg::BreakingHeightNotFinite, {},
     {" ERROR. THE BREAKING WAVE HEIGHT IS NOT A FINITE NUMBER.",
      " TIME STEP {0}, DATE {1}, WALL {2}",
      " THE MODEL IS UNSTABLE OR AN INPUT VALUE IS UNREALISTIC.",
      " EXECUTION STOPPED DURING TIME STEP{3}"},
     "Breaking height not finite at step {0}, date {1}, wall {2}", false},
    {Msg::BreakingHeightBeyond, {},
     {" ERROR. THE BREAKING WAVE HEIGHT EXCEEDS WHAT THE WAVES OF THE STEP CAN BRING.",
      " TIME STEP {0}, DATE {1}, WALL {2}: {3} M, LIMIT {4} M",
      " THE DIFFRACTED WAVES HAVE GAINED ENERGY: THE RUN WOULD RUN AWAY.",
      " EXECUTION STOPPED DURING TIME STEP{5}"},
     "Breaking height beyond the waves at step {0}, date {1}, wall {2}", false},
    {Msg::ShorelineRunsAway, {},
     {" ERROR. THE SHORELINE RUNS AWAY AT CELL {2}: IT LIES {3} M {4} OF CELL {5}",
      " (MORE THAN {6} CELL WIDTHS) AND THE TRANSPORT STILL CARRIES SAND TO IT.",
      " TIME STEP {0}, DATE {1}. THE ONE-LINE MODEL NO LONGER HOLDS THERE.",
      " REDUCE K2 (A HEIGHT-GRADIENT TERM STRONGER THAN K1 DRIVES SAND INTO THE SHADOW OF",
      " A STRUCTURE FASTER THAN THE WAVES SPREAD IT), OR REVIEW THE STRUCTURES AND THE",
      " WAVE ANGLES NEAR THAT CELL.",
      " EXECUTION STOPPED DURING TIME STEP{7}"},
     "Shoreline runs away at cell {2} in step {0}: reduce K2 (print file)", false},
    // The same after steps that were unstable with a fixed time step.
    {Msg::ShorelineOscillatesAway, {},
     {" ERROR. THE SHORELINE RUNS AWAY AT CELL {2}: IT LIES {3} M {4} OF CELL {5}",
      " (MORE THAN {6} CELL WIDTHS) AND THE TRANSPORT STILL CARRIES SAND TO IT.",
      " TIME STEP {0}, DATE {1}. EARLIER STEPS WERE UNSTABLE WITH THE FIXED TIME STEP,",
      " AND THE SHORELINE HAS BEEN OSCILLATING FROM CELL TO CELL SINCE.",
      " SET DTADAPT: 1 FOR THE ADAPTIVE TIME STEP, OR SHORTEN DT.",
      " EXECUTION STOPPED DURING TIME STEP{7}"},
     "Shoreline runs away at cell {2} in step {0}: set DTADAPT 1 or shorten DT", false},

    // Time loop: diffraction and breakwater transmission.
    {Msg::KdNotConverged, {}, {" ERROR IN \"KDGODA\".", " KD CALCULATION DID NOT CONVERGE"},
     nullptr, true},
    {Msg::CrestNotSubmerged, {},
     {" ERROR! SEABROOK & HALL ONLY APPLICABLE FOR SUBMERGED BREAKWATER"},
     "ERROR! Transmission method 1 needs a submerged breakwater (crest below the water level)",
     true},
    {Msg::KtAboveLimit, {}, {" !!WARNING-COMPUTED KT GREATER THAN 1.5, SET TO 1.5"}, nullptr, true},
    {Msg::KtBelowZero, {}, {" !!WARNING-COMPUTED KT LESS THAN 0, SET TO 0"}, nullptr, true},
    {Msg::KtInputRange, {}, {" !!WARNING-INPUT VALUES OUTSIDE VARIABLE RANGE"}, nullptr, true},

    // End of run.
    {Msg::StoppedDuringStep, {}, {" EXECUTION STOPPED DURING TIME STEP{0}"}, nullptr, true},
    {Msg::RunStoppedEarly, {}, {}, "Execution stopped during time step {0}: see the print file",
     false},
    {Msg::RunInterrupted, {}, {}, "Run interrupted after time step {0}", false},
    {Msg::AnglesRejected,
     {MsgLine{kAngleConsole.c_str(), true}, "Number of Occurrences : {0}"},
     {MsgLine{kAnglePrint.c_str(), true}, "Number of Occurrences : {0}"}, nullptr, true},
    // The warnings of the run again at the end of the console output: each
    // message's first line with the number of times it was written.
    {Msg::WarningSummary,
     {{" Warnings of this run (each in full above or in the print file):", true}}, {}, nullptr,
     false},
    {Msg::WarningSummaryLine, {{" {0} x {1}", true}}, {}, nullptr, false},
};

// Text of value k.
std::string value_text(const std::vector<MsgValue>& values, std::size_t k) {
  // The same check as in message_line: a placeholder whose index exceeds the caller's values is a
  // programming error and throws, rather than printing an empty field.
  if (k >= values.size()) throw std::logic_error("message value missing");
  const MsgValue& v = values[k];
  // Integers use std::to_string, so 42 becomes "42" with no padding. Float and double values go
  // through real_text, and text is inserted as is.
  switch (v.kind) {
    case MsgValue::Kind::Integer: return std::to_string(v.i);
    case MsgValue::Kind::Float: return real_text(v.f);
    case MsgValue::Kind::Double: return real_text(v.d);
    case MsgValue::Kind::Text: return v.s;
  }
  // Reached only when kind matches none of the four cases above; the placeholder then becomes
  // empty.
  return "";
}

// Calls piece(text) for each stretch of text and value(k) for each {k}.
template <class Piece, class Value>
void walk(const char* text, Piece piece, Value value) {
  // Copied into a std::string for find and substr. The pointer must not be null, which is why
  // stop_text returns before walking a null stop text.
  const std::string t = text;
  std::size_t from = 0;
  for (;;) {
    // The closing brace is searched only after the opening one. A '}' standing before any '{' is
    // therefore plain text.
    const std::size_t open = t.find('{', from);
    // With no '{' left, close is set to npos, so the single test below ends both the "no brace"
    // and the "no closing brace" cases.
    const std::size_t close = open == std::string::npos ? open : t.find('}', open);
    // No complete placeholder remains. The rest, including a lone '{', goes out as one piece, and
    // nothing is emitted when the text ended exactly at the last placeholder.
    if (close == std::string::npos) {
      if (from < t.size()) piece(t.substr(from));
      return;
    }
    // Text between two placeholders is emitted only when not empty. For " GROIN{0}{1} ={2}" the
    // calls are piece(" GROIN"), value(0), value(1), piece(" =") and value(2).
    if (open > from) piece(t.substr(from, open - from));
    // std::stoul parses the braces' contents as a decimal index and throws std::invalid_argument
    // when no digits lead it, as in "{}". Braces in message text must therefore hold a number.
    value(static_cast<std::size_t>(std::stoul(t.substr(open + 1, close - open - 1))));
    // Scanning resumes after the closing brace. A text ending in "{3}" then has from equal to its
    // size, and the loop emits nothing more.
    from = close + 1;
  }
}

}  // namespace

// Gives the whole table, in enumeration order, to code that walks every message rather than
// looking one up.
const std::vector<Message>& messages() { return kMessages; }

// A message counts as a warning only when it stops nothing and one of its unfilled lines holds the
// upper-case word WARNING. PinnedMovesLeft (" WARNING. ...", stop nullptr) and KtAboveLimit ("
// !!WARNING-...") count. WaterLevelNotUsed (" NOTE. ...") does not, nor does WarningSummary, whose
// "Warnings" is not upper case. Values filled into lines are never scanned, so a file name
// containing WARNING changes nothing.
bool is_warning(Msg id) {
  // Both hold the word WARNING but are named here to be kept out of the count. UnstableDetails and
  // ReducingDt give details in the print file of an instability that the Unstable message, itself
  // a warning, already reports.
  if (id == Msg::UnstableDetails || id == Msg::ReducingDt) return false;
  const Message& msg = message(id);
  // Any entry with a stop text, including kFirstLine entries such as the boundary ERROR blocks, or
  // with quiet_stop set, is excluded before its lines are read. The exclusion holds even if such
  // an entry's text contained WARNING.
  if (msg.stop != nullptr || msg.quiet_stop) return false;
  // Console lines are scanned first and then print lines. The first match returns, so an entry
  // with WARNING on both outputs, such as AnglesRejected, is decided by its console line.
  for (const auto* lines : {&msg.console, &msg.print})
    for (const MsgLine& l : *lines)
      if (std::string_view(l.text).find("WARNING") != std::string_view::npos) return true;
  return false;
}

// Reaches an entry by position, not by search. That costs one index and one comparison, and it
// relies on the table's order matching the enumeration.
const Message& message(Msg id) {
  // The enumeration's numeric value is the table position. This holds only while the enumerators
  // count up from 0 in table order.
  const auto k = static_cast<std::size_t>(id);
  // Guards both an id beyond the table and an entry listed at the wrong position. Either is a
  // programming error in the table, raised as std::logic_error on the first lookup that meets it.
  if (k >= kMessages.size() || kMessages[k].id != id) throw std::logic_error("message table out of order");
  return kMessages[k];
}

// Fills one line's placeholders from values. The index k of a placeholder {k} picks values[k]; an
// index with no value throws std::logic_error.
std::string message_line(const MsgLine& line, const std::vector<MsgValue>& values) {
  // Raw lines are concatenated directly, each value spelled by value_text, so blanks and widths in
  // the text reach the output unchanged. kRawBlank, the angle warnings, the DT change lines and
  // the summary lines take this path.
  if (line.raw) {
    std::string out;
    walk(line.text, [&](const std::string& s) { out += s; },
         [&](std::size_t k) { out += value_text(values, k); });
    return out;
  }
  // Non-raw lines are built piece by piece in a FreeRecord. Text and values go to it through
  // operator<<, so its rules, not value_text, decide how each number is written.
  FreeRecord rec;
  walk(line.text, [&](const std::string& s) { rec << s; },
       [&](std::size_t k) {
         // The raw path checks the index inside value_text. This path reads values directly and so
         // repeats the check.
         if (k >= values.size()) throw std::logic_error("message value missing");
         const MsgValue& v = values[k];
         switch (v.kind) {
           // Each kind goes to its own FreeRecord operator<<, keeping int, float and double apart
           // rather than converting all values to one type first.
           case MsgValue::Kind::Integer: rec << v.i; break;
           case MsgValue::Kind::Float: rec << v.f; break;
           case MsgValue::Kind::Double: rec << v.d; break;
           case MsgValue::Kind::Text: rec << v.s; break;
         }
       });
  // The record's text is the finished line. A line without placeholders, such as " PLEASE CONSULT
  // YOUR MANUAL.", is written to the record as one piece.
  return rec.str();
}

// Returns the text a stopping message stops with, filled from the same values as its lines, or ""
// when the message has no stop text.
std::string stop_text(const Message& msg, const std::vector<MsgValue>& values) {
  // Messages that only inform, such as the WARNING and NOTE blocks, have a null stop and end here.
  // This also keeps walk from receiving a null pointer.
  if (msg.stop == nullptr) return "";
  // A pointer comparison with the marker: only entries that use kFirstLine itself take this
  // branch.
  if (msg.stop == kFirstLine) {
    if (msg.console.empty()) return "";
    const std::string line = message_line(msg.console.front(), values);
    // A non-raw line loses its first character. The kFirstLine entries' first console lines all
    // begin with a blank, as in " ERROR. TOO MANY SHORELINE CELLS.", so that character is the
    // blank. A raw first line is returned whole.
    return msg.console.front().raw ? line : line.substr(1);
  }
  // A stop text of its own is filled like a raw line, with each value spelled by value_text. In
  // DtSaveNotMultiple's stop text, which has no placeholder, the text comes back unchanged.
  std::string out;
  walk(msg.stop, [&](const std::string& s) { out += s; },
       [&](std::size_t k) { out += value_text(values, k); });
  return out;
}

}  // namespace shoalix
