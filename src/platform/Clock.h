#pragma once
// The clock and the date, behind seams that tests fix.
#include <functional>
#include <string>

namespace platform {

// Seconds since midnight, with fractions.
double SecondsSinceMidnight();
// Today's date as month, day and two-digit year: "mmddyy".
std::string DateMMDDYY();

void SetClockOverride(std::function<double()> clock);
void SetDateOverride(std::function<std::string()> date);

}  // namespace platform
