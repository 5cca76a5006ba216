// The running calendar of the time loop.
#pragma once

namespace shoalix {

struct A2Cfg;
struct A2Other;

// Advances the calendar by one step of DT hours: step number IT, the day
// with its fraction, month and year (years divisible by 4 are leap years),
// the year-change bookkeeping, the current date CURDAT and the date at the
// end of the step NXTDAT.
void advance_calendar(A2Cfg& c, A2Other& o);

// Days in month (February 28; leap days are handled by the calendar rules).
float days_in_month(const A2Cfg& c, int month);

}  // namespace shoalix
