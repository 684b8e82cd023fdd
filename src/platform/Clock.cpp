/*
 * Gives the time of day and the date from the system clock, unless a test has set an override in
 * the shared platform state.
 */
#include "platform/Clock.h"

#include "platform/PlatformState.h"

#include <QDate>
#include <QTime>

namespace platform {

double SecondsSinceMidnight() {
  if (gPlatformState.clock) return gPlatformState.clock();
  // Milliseconds over 1000.0 keep the fraction: 45296789 ms gives 45296.789 seconds.
  return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::string DateMMDDYY() {
  if (gPlatformState.date) return gPlatformState.date();
  return QDate::currentDate().toString("MMddyy").toStdString();
}

void SetClockOverride(std::function<double()> clock) { gPlatformState.clock = std::move(clock); }
void SetDateOverride(std::function<std::string()> date) { gPlatformState.date = std::move(date); }

}  // namespace platform
