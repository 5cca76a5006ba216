// The configuration reader.
#pragma once

#include <string>

#include "core/array.hpp"

namespace shoalix {

struct Model;
struct A2Xrw;

// Reads the configuration file at `path` into the model: stores every
// recognised key, opens the named input files (the print file is only
// named: it is opened once every input is known, driver/output_paths),
// sorts the groin lists, applies the closing checks and expands the
// alongshore-varying parameters. Returns 1 on success and 0 when the run
// ends quietly after the console line of its message (diffracting groins
// without their tip depth). Fatal errors end the run through ERRGEN.
int GETCFG(Model& m, const std::string& path);

// Expands one alongshore-varying parameter (values VARIN over segments that
// end at the cells in NE) into OUT(1..NX+1), each value times `factor`.
// When the whole coast is one segment, says so on the console and in the
// print file, naming the keys of the end cells and of the values.
void expand_segments(Model& m, const Array1<float>& VARIN, const Array1<int>& NE,
                     Array1<float>& OUT, float factor, const char* end_key,
                     const char* values_key);

// The angles added to the wave angles, ZCNGA (radians), from the angles
// as given, ZCNGADEG (degrees), at every wall.
void set_angle_offsets(A2Xrw& x);

// The same for the coefficients of the cross-shore response, the profile
// width of the sea-level recession and the rate of the residual trend, when
// their process is on.
void expand_hybrid_segments(Model& m);

}  // namespace shoalix
