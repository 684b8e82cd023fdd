#pragma once
#include <string>

namespace problems {
// Problem type 30, percent reductions: runs problems until the student leaves, or one test
// answer.
void GenerateProblemType30();
// An amount of cents as the boxes and facts show it: "$", two decimals, no leading zero
// ("$14.00", "$.75").
std::string CentsPriceText(long cents);
}  // namespace problems
