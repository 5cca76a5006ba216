// The run taken step by step in Python: the class `shoalix._core.Stepper`
// on the library's Stepper (driver/stepper.hpp), with the GIL released
// while it steps, Ctrl-C and a cancel flag asked between steps, the records
// collected as they are made, and the state as bytes.
#pragma once

#include <pybind11/pybind11.h>

namespace shoalix {

void bind_stepped_model(pybind11::module_& mod);

}  // namespace shoalix
