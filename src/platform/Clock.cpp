#include "platform/Clock.h"

#include <QDate>
#include <QTime>

namespace platform {

namespace {
std::function<double()> gClock;
std::function<std::string()> gDate;
}  // namespace

double SecondsSinceMidnight() {
  if (gClock) return gClock();
  return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::string DateMMDDYY() {
  if (gDate) return gDate();
  return QDate::currentDate().toString("MMddyy").toStdString();
}

void SetClockOverride(std::function<double()> clock) { gClock = std::move(clock); }
void SetDateOverride(std::function<std::string()> date) { gDate = std::move(date); }

}  // namespace platform
