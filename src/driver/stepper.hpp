// A run taken step by step by a program: the set-up of `run`, then steps
// one at a time, by a number or up to a time, with the model's variables
// read and written between them, the whole state saved and taken up again,
// and the end-of-run reports at the end. `run` itself is this set-up, every
// step and the end (driver/run.cpp), so a run stepped to its end gives
// exactly what `run` gives. The names follow the Basic Model Interface
// (BMI 2.0) where it has one.
//
// A Stepper drives one Model and holds nothing else that a step reads: two
// steppers on two models run side by side in two threads as they would in
// two processes.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.hpp"
#include "driver/variables.hpp"

namespace shoalix {

struct Model;

// The run stopped: a stop of the model (its "ERROR: " line was written to
// the console, its files were closed) or a failure of the machine. The
// stepper can do nothing more but report it.
class RunStopped : public std::runtime_error {
 public:
  explicit RunStopped(const std::string& error_line);
  // The "ERROR: " line, or "" when the run stopped on a message of its own
  // without one (the console holds it).
  const std::string& error_line() const { return error_line_; }

 private:
  std::string error_line_;
};

class Stepper {
 public:
  // Steps `m`, a model made by the caller with its console stream; the
  // model keeps its state after the stepper is gone.
  explicit Stepper(Model& m);

  // Life cycle. Every call that runs the model throws RunStopped when the
  // run stops; a call out of order (a step before the set-up or after the
  // end, anything after a stop) throws std::logic_error.

  // The set-up of a run started by a program, as `run` sets it up (the
  // first console line, the configuration read and checked, the output
  // files, the set-up up to the first step).
  void initialize(const RunRequest& request);
  // The same with a set-up of the caller's (the command line's): `set_up`
  // returns false when the run ends quietly before its first step.
  void initialize(const std::function<bool()>& set_up);
  // One time step.
  void update();
  // `n` time steps, fewer when the run ends first.
  void update_steps(int n);
  // Steps until the time reached is `hours` after 00:00 of the start date
  // or later (the last one ends on or after it, where its step ends); no
  // step when it is already. Throws std::invalid_argument for a time past
  // the end of the run.
  void update_until(double hours);
  // Every step left, with the progress line of a long run in a terminal.
  void update_to_end();
  // At the end of the run: the end-of-run reports (the final snapshot, the
  // means, the budget, the console's closing lines), then the files closed.
  // Before the end: the files closed without those reports (the run was
  // left unfinished; its records so far stand). Nothing after a stop.
  void finalize();

  // Where the run stands.
  bool initialized() const { return phase_ != Phase::Created; }
  bool at_end() const { return phase_ == Phase::AtEnd; }
  bool finalized() const { return phase_ == Phase::Finalized; }
  bool stopped() const { return phase_ == Phase::Stopped; }
  // The exit status `run` would return: 1 after a stop, 0 otherwise.
  int status() const { return phase_ == Phase::Stopped ? 1 : 0; }
  // The "ERROR: " line after a stop (as `run` hands it back), else "".
  const std::string& error() const { return error_; }

  // What follows reads the model and needs a set-up that went through
  // (std::logic_error otherwise); it may follow a stop in the steps.

  // Time, in hours from 00:00 of the start date (BMI time: start, end,
  // current, step; units "h").
  double get_start_time() const { return 0.0; }
  double get_end_time() const;
  double get_current_time() const;
  // The length of the next step at the present time step (the adaptive
  // step may still change it in the step), hours.
  double get_time_step() const;
  std::string get_time_units() const { return "h"; }
  // The start date YYYYMMDD; the date of the time reached; the hours from
  // the start to 00:00 of a date of the model calendar (every fourth year
  // a leap year).
  int get_start_date() const;
  int get_current_date() const;
  double time_of_date(int date) const;
  // Steps taken.
  int get_steps_taken() const;

  // Variables (driver/variables.hpp): names, units, grids and values,
  // in the run's units. BMI "input" variables are those that can be
  // written, "output" ones every variable. Every value is a double.
  std::vector<std::string> get_input_var_names() const { return writable_variable_names(); }
  std::vector<std::string> get_output_var_names() const { return variable_names(); }
  std::string get_var_units(const std::string& name) const;
  int get_var_grid(const std::string& name) const;
  std::string get_var_type(const std::string& name) const;
  int get_var_itemsize(const std::string& name) const;
  int get_var_nbytes(const std::string& name) const;
  std::string get_var_location(const std::string& name) const;
  // Grids: 0 the cells, 1 the walls, 2 one value.
  int get_grid_rank(int grid) const;
  int get_grid_size(int grid) const;
  std::string get_grid_type(int grid) const;
  std::vector<double> get_grid_x(int grid) const;
  // The values of a variable: get_grid_size(get_var_grid(name)) of them.
  void get_value(const std::string& name, double* dest) const;
  std::vector<double> get_value(const std::string& name) const;
  // Writes them: acts from the next step on; a refused value throws
  // InvalidValue and changes nothing (driver/variables.hpp).
  void set_value(const std::string& name, const double* src);
  void set_value(const std::string& name, const std::vector<double>& values);

  // The whole state between two steps as bytes, and the state taken up
  // from such bytes into this stepper's model, set up from the same
  // configuration (model/state_blob.hpp); the run then goes on from the
  // time of the state. std::invalid_argument for bytes that do not fit.
  std::string save_state() const;
  void restore_state(std::string_view bytes);

  Model& model() { return m_; }
  const Model& model() const { return m_; }

 private:
  enum class Phase { Created, Running, AtEnd, Finalized, Stopped };

  // Runs f; a stop or failure in it writes its line to the console, closes
  // the files and throws RunStopped.
  template <class F>
  void guarded(F f);
  [[noreturn]] void fail(const std::string& error_line);
  void require(bool ok, const char* what) const;
  void require_state(const char* what) const;
  // After the step that ended the run (or stopped it early).
  void after_last_step(bool completed);

  Model& m_;
  Phase phase_ = Phase::Created;
  bool set_up_ = false;  // the set-up went through: the model's state can be read
  std::string error_;
};

}  // namespace shoalix
