#pragma once
// Small helpers several problem modules draw or print with, kept in one place.
#include "platform/Random.h"

#include <cmath>
#include <string>

namespace problems {

// Int(k * Rnd): a whole number 0..k-1.
inline int Draw(int k) { return static_cast<int>(std::floor(k * static_cast<double>(platform::Rnd()))); }

inline const std::string kDot = "\xF8";       // the multiplication dot
inline const std::string kHardBlank = "\xFF";  // a blank that never breaks a line

}  // namespace problems
