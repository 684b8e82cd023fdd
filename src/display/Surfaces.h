#pragma once
// Short names for the problem form's drawing surfaces that the engine addresses.
#include "display/frmVNK.h"

namespace display {

inline platform::Surface& Lesson() { return *frmVNK().pnlLesson; }
inline platform::Surface& Page() { return *frmVNK().picExpWindowScrolling; }
inline platform::Surface& AnswerBox(int i) { return *frmVNK().picAnswer.at(static_cast<size_t>(i)); }

}  // namespace display
