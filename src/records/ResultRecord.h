#pragma once
// The result record: what one practice run or one test leaves, 25 characters without separators,
// every number in decimal padded with zeros to its field.
#include <cstddef>
#include <string>
#include <string_view>

namespace records {

struct ResultRecord {
  // Where a field stands in the record (0-based) and how wide it is.
  struct Field {
    std::size_t at, width;
  };
  static constexpr Field kTitle{0, 2}, kClass{2, 2}, kStudent{4, 2}, kDate{6, 6}, kMode{12, 2}, kType{14, 2},
      kAttempted{16, 3}, kCorrect{19, 3}, kMinutes{22, 3};
  static constexpr std::size_t kLength = 25;
  static constexpr int kPractice = 99, kTest = 98;
  // The largest count a three-digit field holds; a larger one is written as this.
  static constexpr int kMaxCount = 999;

  std::string title = "O4";
  int classNumber = 0, studentNumber = 0;
  std::string date = "000000";  // "mmddyy"
  int mode = kPractice;
  int problemType = 0;  // 0 in a test record
  int attempted = 0, correct = 0, minutes = 0;

  std::string Format() const;
  // The record as its text holds it: counts capped at kMaxCount.
  ResultRecord AsStored() const;
  // The text of one field of a record ("" past its end).
  static std::string_view FieldText(std::string_view record, Field f);

  bool operator==(const ResultRecord&) const = default;
};

}  // namespace records
