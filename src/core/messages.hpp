// The message table: every stop and warning of the program, by name.
//
// A message is the lines it writes to the console, the lines it writes to
// the print file and, for a stop, the text of the "ERROR: " line. The code
// names a message (Msg::...) and gives its values; model/model.hpp writes
// it. docs/user-guide.md lists every stop and every warning, and
// tests/docs/message_table_test.cpp checks that list against this table.
//
// Texts are written as they appear, with {0}, {1}, ... for the values in the
// order given. A line is written as a free-format record (a leading blank,
// then the text; a number value is preceded by one blank, and text that
// follows a number starts after a blank) unless it is marked raw, which is
// written as it stands. The stop text is plain text with the values in it;
// kFirstLine makes it the first console line as written without the
// record's leading blank.
//
// Texts marked exact are the model's own, known to users and to the tools
// that read its files: they stay exactly as written, odd spelling and
// spacing included ("Cannot not open", "VALUEOF", "MODEL  BOUNDARY", the
// trailing blanks of the adaptive time-step blocks). The others are this
// program's wording and may be improved.
#pragma once

#include <string>
#include <vector>

namespace shoalix {

enum class Msg {
  // Command line (no "ERROR: " line).
  NoConfigArgument,
  ConfigNotFound,
  // Configuration reader.
  SpecifyConfigFile,
  CannotOpenConfig,
  CannotOpenShoreline,
  CannotOpenRegional,
  CannotOpenPrintFile,
  CannotOpenWaveFile,
  CannotOpenWaterLevelFile,
  CannotOpenTidalFile,
  CannotOpenBypassFile,
  InvalidConfigData,
  TooManyEntries,
  NotTargeted,
  NoShorelineFile,
  NoWaveFile,
  NoGroinDepth,
  SegmentConstant,
  ReservoirZero,
  NoPrintFile,
  BadGenUnits,
  BadWavUnits,
  EndBeforeStart,
  BadDt,
  BadDtSave,
  UnknownKeyNear,
  UnknownKey,
  BlankBeforeKey,
  LineCut,
  DefaultLengthUnit,
  // Input checks.
  BadStartDate,
  BadEndDate,
  EndNotLater,
  TooManyPrints,
  TooManyCells,
  TooFewCells,
  TooManyNonDiffracting,
  NonDiffractingOutside,
  TooManyDiffracting,
  DiffractingOutside,
  GroinNextToBoundary,
  GroinsTooClose,
  BadPermeability,
  TooManyBreakwaters,
  BreakwaterOpenLeft,
  BreakwaterGroinLeft,
  BreakwaterOpenRight,
  BreakwaterGroinRight,
  BreakwaterOutside,
  PinnedWithGroinLeft,
  PinnedWithGroinRight,
  PinnedMovesLeft,
  PinnedMovesRight,
  MovingWithGroinLeft,
  MovingWithGroinRight,
  BadMovementPeriodLeft,
  BadMovementPeriodRight,
  GatedWithoutGroinLeft,
  GatedWithoutGroinRight,
  GroinDistanceZeroLeft,
  GroinDistanceZeroRight,
  BadBoundaryLeft,
  BadBoundaryRight,
  BreakwaterGroinConnection,
  StructuresOverlap,
  BreakwaterWithoutLength,
  SeawallWithoutEnd,
  SeawallOutside,
  SeawallReversed,
  FillOutside,
  FillReversed,
  InletOutside,
  InletReleaseOutside,
  BadDredgeUnit,
  BudgetCellOutside,
  BudgetArrowOutside,
  BadD50,
  BadGamma,
  NoProfileHeight,
  CrossShoreSlope,
  CrossShoreRate,
  SeaLevelWidth,
  TipPositionTooFar,
  BreakwaterTipDepth,
  BadTransmission,
  FixedTransmissionLines,
  ComputedTransmissionLines,
  BadBreakwaterCrest,
  InletsTouch,
  BypassOnInlet,
  BreakwaterOverInlet,
  ProfileTooHigh,
  GroinTipDepth,
  // Set-up: files.
  OutputReplacesFile,
  FileNotFound,
  CellWidthsTooFew,
  CellWidthsInvalid,
  ShorelineTooFew,
  ShorelineInvalid,
  ContourTooFew,
  ContourInvalid,
  CannotOpenOutput,
  // Set-up: grid, time and waves.
  CellWidthZero,
  CellWidthTooLarge,
  RunTooLong,
  RunWithoutSteps,
  TooManySteps,
  DtSaveNotMultiple,
  BadNumWaves,
  BadStationCells,
  BadStationDepth,
  BadRecordCount,
  TooFewWaveRecords,
  BadRecordDate,
  WaveStepOverYear,
  WaveStepOverMonth,
  DtOverWaveStep,
  WaveStepNotMultiple,
  // Set-up: water levels and tidal currents.
  SeriesRecordCount,
  SeriesFileEnd,
  SeriesRecordInvalid,
  TidalStationCells,
  WaterLevelStepOver6h,
  DtOverWaterLevelStep,
  WaterLevelStepNotMultiple,
  TidalStepOver6h,
  DtOverTidalStep,
  TidalStepNotMultiple,
  NotEnoughTidalData,
  SeriesNotAtStart,
  WaterLevelNotUsed,
  PrintDateNotADate,
  PrintDateBeforeStart,
  PrintDateAfterEnd,
  PrintDateNotLater,
  NoWaveHeightFactor,
  SeawallSeaward,
  GroinAtBreakwater,
  InletNextToGroin,
  // Set-up: beach fills and bypassing.
  FillDateFormat,
  FillNotAfterStart,
  TooManyBypass,
  BypassStartsBefore,
  BypassStartsAfter,
  BypassEndsBefore,
  BypassEndsAfter,
  BypassOutside,
  BypassReversed,
  BypassDateFormat,
  BypassNotAfterStart,
  NotACalendarDate,
  FillOutsideRun,
  DredgingNotAfterStart,
  DredgingOutsideRun,
  BypassFileNotUsed,
  // Time loop: waves.
  WaveFileEnd,
  WaveRecordInvalid,
  WaveRecordShort,
  WaveRecordsBeyondCount,
  SteepWave,
  SteepWaveDate,
  SmoothingLimited,
  BadWaveBalance,
  MissingWaveSteps,
  // Time loop: stability and the state.
  Unstable,
  FixedStepOscillates,
  UnstableDetails,
  ReducingDt,
  NewDt,
  IncreasingDt,
  DtChanged,
  DtChangeCount,
  UnstableAtDtMin,
  RepeatsCounted,
  ShorelineBeyond,
  ShorelineNotFinite,
  TransportNotFinite,
  BreakingHeightNotFinite,
  BreakingHeightBeyond,
  ShorelineRunsAway,
  ShorelineOscillatesAway,
  // Time loop: diffraction and breakwater transmission.
  KdNotConverged,
  CrestNotSubmerged,
  KtAboveLimit,
  KtBelowZero,
  KtInputRange,
  // End of run.
  StoppedDuringStep,
  RunStoppedEarly,
  RunInterrupted,
  AnglesRejected,
  WarningSummary,
  WarningSummaryLine,
  Count
};

// One line of a message.
struct MsgLine {
  const char* text;
  bool raw = false;  // written as it stands, not as a free-format record
  MsgLine(const char* t) : text(t) {}  // NOLINT: a plain text is a record line
  MsgLine(const char* t, bool r) : text(t), raw(r) {}
};

// The stop text that is the first console line (compared by address).
extern const char* const kFirstLine;

struct Message {
  Msg id;
  std::vector<MsgLine> console;  // lines to the console, in order
  std::vector<MsgLine> print;    // lines to the print file, after the console lines
  const char* stop = nullptr;    // text of the "ERROR: " line; none for a warning or a quiet stop
  bool exact = false;            // the model's own text, kept exactly as written
  bool quiet_stop = false;       // the run stops after it without an "ERROR: " line
};

// The message of that name.
const Message& message(Msg id);
// A warning: a message that does not stop the run and says WARNING. The
// warnings of a run are counted and listed again at the end of its console
// output; the details of an instability and the blocks of a change of the
// time step are not counted on their own.
bool is_warning(Msg id);
// Every message, in the order of Msg.
const std::vector<Message>& messages();

// A value of a message: a number (written as the free-format record writes
// it) or a text (written as it stands).
struct MsgValue {
  enum class Kind { Integer, Float, Double, Text } kind;
  long long i = 0;
  float f = 0.0f;
  double d = 0.0;
  std::string s;
  MsgValue(int v) : kind(Kind::Integer), i(v) {}        // NOLINT
  MsgValue(long long v) : kind(Kind::Integer), i(v) {}  // NOLINT
  MsgValue(float v) : kind(Kind::Float), f(v) {}        // NOLINT
  MsgValue(double v) : kind(Kind::Double), d(v) {}      // NOLINT
  MsgValue(std::string v) : kind(Kind::Text), s(std::move(v)) {}  // NOLINT
  MsgValue(const char* v) : kind(Kind::Text), s(v) {}   // NOLINT
};

// A line of a message with its values, as it is written (a record line
// with its leading blank).
std::string message_line(const MsgLine& line, const std::vector<MsgValue>& values);
// The stop text of a message with its values ("" for none).
std::string stop_text(const Message& msg, const std::vector<MsgValue>& values);

}  // namespace shoalix
