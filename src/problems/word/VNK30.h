#pragma once
#include <string>

namespace problems {
// An amount of cents as the boxes and facts show it: "$", two decimals, no leading zero
// ("$14.00", "$.75").
std::string CentsPriceText(long cents);
}  // namespace problems
