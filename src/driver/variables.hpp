// The variables of a run that a program reads and writes between two steps
// (driver/stepper.hpp): the shoreline and its parts, the coefficients per
// cell or wall, the sea level. Values are in the run's units (the length
// unit of GENUNITS, the volume unit, degrees), cell by cell or wall by wall
// from cell or wall 1.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace shoalix {

struct Model;

// The grids the variables lie on, numbered as a program knows them.
enum class Grid {
  Cells = 0,   // cells 1..NX
  Walls = 1,   // walls 1..NX+1 (wall i is the left edge of cell i)
  Scalar = 2,  // one value
};

// A value that a variable refuses. what() is the "ERROR: " line the input
// checks write for it when they check it (the same text), otherwise a
// sentence that names the variable, the cell or wall and the value.
class InvalidValue : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The names of every variable, and of those that can be written, in the
// order of the table.
std::vector<std::string> variable_names();
std::vector<std::string> writable_variable_names();

// A variable's grid, its unit in the run's units (UDUNITS spelling) and
// whether it can be written in this run (a coefficient of a process that
// the configuration left off cannot). Unknown names throw
// std::invalid_argument.
Grid variable_grid(const std::string& name);
std::string variable_units(const Model& m, const std::string& name);
bool variable_writable(const Model& m, const std::string& name);

// The number of values of a grid, and the x of its points along the model
// x axis in the length unit (cell centres; walls from X0).
int grid_size(const Model& m, Grid grid);
std::vector<double> grid_x(const Model& m, Grid grid);

// The values of a variable, grid_size of them, into `out`.
void read_variable(const Model& m, const std::string& name, double* out);

// Writes the values of a variable (grid_size of them) and re-derives what
// the model derives from it, so that it acts from the next step on. Values
// equal to those read are left as they are. Every value is checked before
// any is taken: a refused one throws InvalidValue and changes nothing. The
// shoreline and the cross-shore position of an inlet cell are not taken
// (inlet cells do not move).
void write_variable(Model& m, const std::string& name, const double* values);

}  // namespace shoalix
