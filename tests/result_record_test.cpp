// The result record as one value: written and read back field by field.
#include "records/ResultRecord.h"

#include <gtest/gtest.h>

namespace result_record_test {

namespace {

using records::ResultRecord;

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

TEST(ResultRecord, FormatWritesEachFieldInItsPlaceAndParseReadsItBack) {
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
    EXPECT_EQ(ResultRecord::Parse(c.text), c.record);
  }
}

TEST(ResultRecord, CountsTooLargeForTheirFieldsAreCapped) {
  const ResultRecord r = Practice(1, 2, "010100", 9, 32767, 1500, 100000);
  EXPECT_EQ(r.Format(), "O401020101009909999999999");
  EXPECT_EQ(ResultRecord::Parse(r.Format()).attempted, ResultRecord::kMaxCount);
}

TEST(ResultRecord, ParseReadsTheDigitsOfAFieldAndAShortRecordAsBlanks) {
  // A blank or a letter in a number field: the digits before it, blanks skipped.
  const ResultRecord r = ResultRecord::Parse("V7 3 40303119912 7x0004");
  EXPECT_EQ(r.title, "V7");
  EXPECT_EQ(r.classNumber, 3);
  EXPECT_EQ(r.studentNumber, 4);
  EXPECT_EQ(r.date, "030311");
  EXPECT_EQ(r.problemType, 12);
  EXPECT_EQ(r.attempted, 7);
  EXPECT_EQ(r.correct, 0);
  EXPECT_EQ(r.minutes, 4);
  const ResultRecord cut = ResultRecord::Parse("O40102");
  EXPECT_EQ(cut.studentNumber, 2);
  EXPECT_EQ(cut.date, "      ");
  EXPECT_EQ(cut.minutes, 0);
  EXPECT_EQ(ResultRecord::FieldText("O40102", ResultRecord::kDate), "");
}

}  // namespace

}  // namespace result_record_test
