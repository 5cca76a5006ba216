/*
 * Drives one Model through a life cycle held in phase_: Created, then Running after initialize,
 * AtEnd once the last step completes, and Finalized after finalize. Any guarded call that fails
 * moves to Stopped instead. guarded turns model and machine failures into a console line, and fail
 * records that line, closes the files and throws RunStopped. Model queries need only set_up_,
 * which stays true after a stop, so a stopped run can still be read. Writing values and saving or
 * restoring state need Running or AtEnd.
 */
#include "driver/stepper.hpp"

#include "core/errors.hpp"
#include "core/sim_time.hpp"
#include "driver/calendar.hpp"
#include "driver/time_loop.hpp"
#include "model/model.hpp"
#include "model/state_blob.hpp"

namespace shoalix {

// With an empty line, what() carries a generic text, but error_line_ stays "" so the caller can
// tell no "ERROR: " line exists.
RunStopped::RunStopped(const std::string& error_line)
    : std::runtime_error(error_line.empty() ? "the run stopped (its console says why)" : error_line),
      error_line_(error_line) {}

Stepper::Stepper(Model& m) : m_(m) {}

template <class F>
void Stepper::guarded(F f) {
  if (phase_ == Phase::Stopped) throw std::logic_error("the run has stopped");
  try {
    f();
  } catch (const RunStopped&) {
    throw;
  } catch (const FatalError& e) {
    m_.console_line(e.what());
    fail(e.what());
  } catch (const std::exception& e) {
    // Anything else (out of memory, a failing file system) still ends the
    // run with its reason, its files closed and a failure status.
    const std::string line = std::string("ERROR: ") + e.what();
    m_.console_line(line);
    fail(line);
  }
}

// Stopped is set before the files close, so every later call refuses; the function always ends by
// throwing.
void Stepper::fail(const std::string& error_line) {
  error_ = error_line;
  phase_ = Phase::Stopped;
  m_.io.close_all();
  throw RunStopped(error_line);
}

// The stop is checked first, so a call after a stop names the stop rather than the phase rule it
// broke.
void Stepper::require(bool ok, const char* what) const {
  if (phase_ == Phase::Stopped) throw std::logic_error(std::string("the run has stopped: ") + what);
  if (!ok) throw std::logic_error(what);
}

void Stepper::require_state(const char* what) const {
  // A run that stopped after its set-up can still be read.
  if (!set_up_) throw std::logic_error(what);
}

void Stepper::initialize(const RunRequest& request) {
  initialize([&] { return start_run(m_, request); });
}

void Stepper::initialize(const std::function<bool()>& set_up) {
  require(phase_ == Phase::Created, "the run is set up once");
  guarded([&] {
    // A set-up that returns false leaves no "ERROR: " line: fail("") stops the run with status 1
    // and error() empty.
    if (!set_up()) fail("");
    // Phase and set_up_ are set before after_last_step, so the model stays readable if it stops
    // the run.
    phase_ = Phase::Running;
    set_up_ = true;
    // A run whose set-up found the tidal currents short goes straight to
    // its end-of-run reports, and fails.
    if (m_.oth.NOLOOP == 1) after_last_step(false);
  });
}

// A completed run only changes phase; its reports wait for finalize. Otherwise the reports are
// written at once and stop, which does not return, ends the call inside guarded's handlers.
void Stepper::after_last_step(bool completed) {
  if (completed) {
    phase_ = Phase::AtEnd;
    return;
  }
  // A run that stopped early (the diffraction failed, the tidal currents
  // were short) fails with an "ERROR: " line once its end-of-run reports
  // are written.
  end_of_run(m_, true);
  stop(m_, Msg::RunStoppedEarly, {m_.cfg.IT});
}

void Stepper::update() {
  require(phase_ == Phase::Running, "a step needs a run that is set up and not at its end");
  guarded([&] {
    // time_step returns true on the step that ends the run; a nonzero KDERROR marks that end as
    // early.
    if (time_step(m_)) after_last_step(m_.dif.KDERROR == 0);
  });
}

void Stepper::update_steps(int n) {
  // Testing the phase ends the loop at the run's end instead of letting update throw
  // std::logic_error.
  for (int k = 0; k < n && phase_ == Phase::Running; ++k) update();
}

void Stepper::update_until(double hours) {
  require(phase_ == Phase::Running || phase_ == Phase::AtEnd, "the run is not set up or is over");
  // Written as a negation so a NaN time is refused as well.
  if (!(hours <= get_end_time()))
    throw std::invalid_argument("the time lies past the end of the run");
  if (hours <= get_current_time()) return;
  const Ticks t = ticks_of_hours(hours);
  while (phase_ == Phase::Running && m_.oth.ELAPSED < t) update();
}

void Stepper::update_to_end() {
  require(phase_ == Phase::Running || phase_ == Phase::AtEnd, "the run is not set up or is over");
  // An ended run has no steps left, so the time loop is not entered again.
  if (phase_ == Phase::AtEnd) return;
  guarded([&] { after_last_step(run_time_loop(m_)); });
}

void Stepper::finalize() {
  require(phase_ != Phase::Created, "the run is not set up");
  if (phase_ == Phase::Finalized) return;
  guarded([&] {
    // Only a run that reached its end gets the end-of-run reports; a Running one just closes its
    // files.
    if (phase_ == Phase::AtEnd) end_of_run(m_, false);
    m_.io.close_all();
    phase_ = Phase::Finalized;
  });
}

double Stepper::get_end_time() const {
  require_state("the run is not set up");
  return hours_of_ticks(m_.oth.TEND);
}

double Stepper::get_current_time() const {
  require_state("the run is not set up");
  return hours_of_ticks(m_.oth.ELAPSED);
}

double Stepper::get_time_step() const {
  require_state("the run is not set up");
  return hours_of_ticks(m_.oth.DTTICKS);
}

int Stepper::get_start_date() const {
  require_state("the run is not set up");
  return m_.cfg.SIMDATS;
}

int Stepper::get_current_date() const {
  require_state("the run is not set up");
  return date_at(m_.oth, m_.oth.ELAPSED);
}

double Stepper::time_of_date(int date) const {
  require_state("the run is not set up");
  if (!is_calendar_date(date))
    throw std::invalid_argument(std::to_string(date) + " is no date of the model calendar");
  // The result is the day difference from STARTDAY times 24, negative for a date before the start.
  return static_cast<double>(day_number(date) - m_.oth.STARTDAY) * 24.0;
}

int Stepper::get_steps_taken() const {
  require_state("the run is not set up");
  return m_.cfg.IT;
}

std::string Stepper::get_var_units(const std::string& name) const {
  require_state("the run is not set up");
  return variable_units(m_, name);
}

// Needs no set-up: a name's grid does not depend on the model.
int Stepper::get_var_grid(const std::string& name) const {
  return static_cast<int>(variable_grid(name));
}

std::string Stepper::get_var_type(const std::string& name) const {
  variable_grid(name);  // the name is known
  return "double";
}

int Stepper::get_var_itemsize(const std::string& name) const {
  variable_grid(name);
  return static_cast<int>(sizeof(double));
}

// Eight bytes per value times the grid size, which does need a set-up.
int Stepper::get_var_nbytes(const std::string& name) const {
  return get_var_itemsize(name) * get_grid_size(get_var_grid(name));
}

std::string Stepper::get_var_location(const std::string& name) const {
  variable_grid(name);
  return "node";
}

namespace {

// Only 0 to 2 name a grid; any other number throws before it is cast to Grid.
Grid grid_of(int grid) {
  if (grid < 0 || grid > 2) throw std::invalid_argument("no grid is numbered " + std::to_string(grid));
  return static_cast<Grid>(grid);
}

}  // namespace

int Stepper::get_grid_rank(int grid) const { return grid_of(grid) == Grid::Scalar ? 0 : 1; }

int Stepper::get_grid_size(int grid) const {
  require_state("the run is not set up");
  return grid_size(m_, grid_of(grid));
}

std::string Stepper::get_grid_type(int grid) const {
  return grid_of(grid) == Grid::Scalar ? "scalar" : "rectilinear";
}

std::vector<double> Stepper::get_grid_x(int grid) const {
  require_state("the run is not set up");
  return grid_x(m_, grid_of(grid));
}

void Stepper::get_value(const std::string& name, double* dest) const {
  require_state("the run is not set up");
  read_variable(m_, name, dest);
}

std::vector<double> Stepper::get_value(const std::string& name) const {
  require_state("the run is not set up");
  std::vector<double> v(static_cast<std::size_t>(grid_size(m_, variable_grid(name))));
  read_variable(m_, name, v.data());
  return v;
}

void Stepper::set_value(const std::string& name, const double* src) {
  require(phase_ == Phase::Running || phase_ == Phase::AtEnd,
          "values are written between the steps of a run that is set up");
  write_variable(m_, name, src);
}

void Stepper::set_value(const std::string& name, const std::vector<double>& values) {
  require(phase_ == Phase::Running || phase_ == Phase::AtEnd,
          "values are written between the steps of a run that is set up");
  // The length is checked before writing, so write_variable never reads past the vector's end.
  const int n = grid_size(m_, variable_grid(name));
  if (static_cast<int>(values.size()) != n)
    throw std::invalid_argument(name + " takes " + std::to_string(n) + " values, not " +
                                std::to_string(values.size()));
  write_variable(m_, name, values.data());
}

std::string Stepper::save_state() const {
  require(phase_ == Phase::Running || phase_ == Phase::AtEnd,
          "the state is saved between the steps of a run that is set up");
  return shoalix::save_state(m_);
}

void Stepper::restore_state(std::string_view bytes) {
  require(phase_ == Phase::Running || phase_ == Phase::AtEnd,
          "a state is taken up by a run that is set up and not finished");
  shoalix::restore_state(m_, bytes);
  // The phase follows the restored time, so an earlier state taken up by an ended run lets it step
  // again.
  phase_ = m_.oth.ELAPSED >= m_.oth.TEND ? Phase::AtEnd : Phase::Running;
}

}  // namespace shoalix
