// A progress line on standard error for long runs: percent done, simulated
// date, elapsed and remaining time. Shown only when standard error is a
// terminal and the run has lasted a couple of seconds; it never touches
// standard output or any file of the run.
#pragma once

#include <chrono>

namespace shoalix {

class Progress {
 public:
  // Enabled when standard error is a terminal.
  Progress();
  explicit Progress(bool enabled) : enabled_(enabled) {}
  ~Progress() { finish(); }

  // Called once per time step.
  void update(int step, int steps, int date);
  // Clears the line.
  void finish();

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_ = false;
  bool shown_ = false;
  int calls_ = 0;
  Clock::time_point start_ = Clock::now();
  Clock::time_point last_ = start_;
};

}  // namespace shoalix
