// The state of a run between two steps as bytes, so that a run can be
// copied, kept and taken up again, in this process or in another one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shoalix {

struct Model;

// The state of `m` as bytes: every member of every state group (the clock
// among them), the warnings tallied so far and the read positions of the
// wave files. The input series that the set-up reads whole and never
// changes (the wave record dates, the water levels, the tidal currents) are
// not copied: the bytes hold a fingerprint of them and of the shape of the
// set-up (cells, grid, structures, stations, the processes switched on),
// which the model the state goes into must match. Numbers are stored as
// this machine stores them. The open files are not state: a model that
// takes up a state writes on into its own files.
std::string save_state(const Model& m);

// Puts a state made by save_state into `m`, a model set up from the same
// configuration (its coefficients may differ: the state brings its own).
// Throws std::invalid_argument, leaving `m` as it was, when the bytes are
// not a saved state or were saved from a model of another set-up.
void restore_state(Model& m, std::string_view bytes);

// "group.MEMBER" of every state member that the bytes hold or fingerprint,
// in their order: what a check of the state groups' declarations reads.
std::vector<std::string> state_member_names();

}  // namespace shoalix
