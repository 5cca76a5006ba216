#include "driver/progress.hpp"

#include <unistd.h>

#include <cstdio>

namespace shoalix {

namespace {

constexpr double kShowAfter = 2.0;   // seconds before the line appears
constexpr double kRefresh = 0.25;    // seconds between updates

void clock_text(char* buf, std::size_t size, double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  std::snprintf(buf, size, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
}

}  // namespace

Progress::Progress() : enabled_(isatty(STDERR_FILENO) == 1) {}

void Progress::update(int step, int steps, int date) {
  if (!enabled_ || (++calls_ & 15) != 0) return;
  const auto now = Clock::now();
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  if (elapsed < kShowAfter || std::chrono::duration<double>(now - last_).count() < kRefresh)
    return;
  last_ = now;
  const double done = steps > 0 ? static_cast<double>(step) / steps : 0.0;
  char spent[32], left[32];
  clock_text(spent, sizeof spent, elapsed);
  if (done > 0.0) clock_text(left, sizeof left, elapsed * (1.0 - done) / done);
  else std::snprintf(left, sizeof left, "?");
  std::fprintf(stderr, "\r shoalix %5.1f%%  date %08d  elapsed %s  remaining %s ", 100.0 * done,
               date, spent, left);
  std::fflush(stderr);
  shown_ = true;
}

void Progress::finish() {
  if (!shown_) return;
  std::fprintf(stderr, "\r%*s\r", 72, "");
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace shoalix
