// The result record as one value: written field by field, and its fields read in place.
#include "records/ResultRecord.h"

#include <gtest/gtest.h>
#include <string>

namespace result_record_test {

namespace {

using records::ResultRecord;

// Builds a record from the given fields and leaves the mode at its default. The third Format case
// overrides the mode to kTest, which turns the two digits after the date from 99 to 98.
ResultRecord Practice(int cls, int student, const char* date, int type, int attempted, int correct, int minutes) {
  ResultRecord r;
  r.classNumber = cls;
  r.studentNumber = student;
  r.date = date;
  r.problemType = type;
  r.attempted = attempted;
  r.correct = correct;
  r.minutes = minutes;
  return r;
}

// Format lays every field out at a fixed width with zero padding: O4, class and student in two
// digits each, the date as given, two mode digits, the type in two, then attempted, correct and
// minutes in three each, 25 characters in all.
TEST(ResultRecord, FormatWritesEachFieldInItsPlace) {
  const struct {
    ResultRecord record;
    const char* text;
  } cases[] = {
      {Practice(99, 5, "030311", 7, 4, 3, 2), "O499050303119907004003002"},
      {Practice(1, 2, "010100", 35, 999, 999, 999), "O401020101009935999999999"},
      {[] {
         ResultRecord r = Practice(12, 7, "030311", 0, 35, 35, 1);
         r.mode = ResultRecord::kTest;
         return r;
       }(),
       "O412070303119800035035001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.record.Format(), c.text);
  }
}

// 32767, 1500 and 100000 all print as 999, so counts are clamped rather than cut to their low
// digits. AsStored carries the clamped value as well.
TEST(ResultRecord, CountsTooLargeForTheirFieldsAreCapped) {
  const ResultRecord r = Practice(1, 2, "010100", 9, 32767, 1500, 100000);
  EXPECT_EQ(r.Format(), "O401020101009909999999999");
  EXPECT_EQ(r.AsStored().attempted, ResultRecord::kMaxCount);
}

TEST(ResultRecord, FieldTextIsTheFieldInPlaceAndNothingPastTheEnd) {
  // Read against the layout: class at 2-3, student 4-5, date 6-11, mode 12-13, type 14-15, then
  // counts in threes from 16. FieldText returns the raw characters, blanks and letters included,
  // clipped at the text's end.
  const std::string text = "V7 3 40303119912 7x0004";
  EXPECT_EQ(ResultRecord::FieldText(text, ResultRecord::kTitle), "V7");
  EXPECT_EQ(ResultRecord::FieldText(text, ResultRecord::kClass), " 3");
  EXPECT_EQ(ResultRecord::FieldText(text, ResultRecord::kDate), "030311");
  EXPECT_EQ(ResultRecord::FieldText(text, ResultRecord::kType), "12");
  EXPECT_EQ(ResultRecord::FieldText(text, ResultRecord::kAttempted), " 7x");
  EXPECT_EQ(ResultRecord::FieldText(text, ResultRecord::kCorrect), "000");
  EXPECT_EQ(ResultRecord::FieldText(text, ResultRecord::kMinutes), "4");  // the record ends inside it
  EXPECT_EQ(ResultRecord::FieldText("O40102", ResultRecord::kStudent), "02");
  EXPECT_EQ(ResultRecord::FieldText("O40102", ResultRecord::kDate), "");
}

}  // namespace

}  // namespace result_record_test
