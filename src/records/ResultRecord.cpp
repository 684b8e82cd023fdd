/*
 * Writes a result record as its fixed 25-character text, with each number zero-padded to its
 * field's width and each count capped at 999, and cuts one field's text back out of a record's
 * text.
 */
#include "records/ResultRecord.h"

#include "platform/Numbers.h"
#include "records/Files.h"

#include <algorithm>

namespace records {

namespace {
std::string Zeros(int v, const ResultRecord::Field& f) { return platform::FormatZeros(v, static_cast<int>(f.width)); }
// A long run or a long practice session must not lose the record: its counts are capped.
int Capped(int count) { return std::min(count, ResultRecord::kMaxCount); }
std::string Count(int v, const ResultRecord::Field& f) { return Zeros(Capped(v), f); }
std::string Padded(std::string_view text, const ResultRecord::Field& f) {
  return PadField(text, static_cast<int>(f.width));
}
}  // namespace

// Fields are joined in record order, so their widths add up to kLength, 25.
std::string ResultRecord::Format() const {
  return Padded(title, kTitle) + Zeros(classNumber, kClass) + Zeros(studentNumber, kStudent) + Padded(date, kDate) +
         Zeros(mode, kMode) + Zeros(problemType, kType) + Count(attempted, kAttempted) + Count(correct, kCorrect) +
         Count(minutes, kMinutes);
}

ResultRecord ResultRecord::AsStored() const {
  ResultRecord r = *this;
  r.attempted = Capped(attempted);
  r.correct = Capped(correct);
  r.minutes = Capped(minutes);
  return r;
}

std::string_view ResultRecord::FieldText(std::string_view record, Field f) {
  // A field that starts past the end gives an empty view, and a short record gives a shorter field
  // because substr stops at the end.
  if (f.at >= record.size()) return {};
  return record.substr(f.at, f.width);
}

}  // namespace records
