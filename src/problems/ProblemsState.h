#pragma once
// What problem modules keep from one call to the next, for the whole program run, in one
// ProblemsState, each member with its start value. Everything else a module holds lives for one
// call only. ResetRunState puts it all back by
// assigning a fresh ProblemsState.
#include "shell/Frames.h"

namespace problems {

struct ProblemsState {
  // VNK01: the given dimension of the last type-1 problem, so that two problems in a row never
  // give the same one; 0: none yet.
  double previousGivenDimension = 0;
  // VNK22 (shared by its types 20 and 22) and VNK28: the letter frame's draws and tables.
  shell::KeptValues vnk22;
  shell::KeptValues vnk28;
};

inline ProblemsState gProblemsState;

}  // namespace problems
