#pragma once
// Fixture files of the records tests, made byte by byte.
#include "records/Files.h"
#include "records/ResultRecord.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace kwtest {

inline std::string Two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n % 100);
  return b;
}

inline std::string Three(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%03d", n % 1000);
  return b;
}

// A 25-byte result record from its fields.
inline std::string ResultRecordBytes(int cls, int student, const std::string& mmddyy, int mode, int type, int att,
                                     int cor, int mins, const std::string& title = "O4") {
  return title + Two(cls) + Two(student) + mmddyy + Two(mode) + Two(type) + Three(att) + Three(cor) + Three(mins);
}

// A result record from its text, field by field: a number field read as its digits, blanks
// skipped; a short text as if blank-filled.
inline records::ResultRecord ParseResultRecord(std::string_view text) {
  using R = records::ResultRecord;
  const auto number = [text](R::Field f) { return records::FieldValue(R::FieldText(text, f)); };
  const auto padded = [text](R::Field f) {
    return records::PadField(R::FieldText(text, f), static_cast<int>(f.width));
  };
  R r;
  r.title = padded(R::kTitle);
  r.classNumber = number(R::kClass);
  r.studentNumber = number(R::kStudent);
  r.date = padded(R::kDate);
  r.mode = number(R::kMode);
  r.problemType = number(R::kType);
  r.attempted = number(R::kAttempted);
  r.correct = number(R::kCorrect);
  r.minutes = number(R::kMinutes);
  return r;
}

// A roster record: the name blank-filled to 21, the number field as given (2 bytes), then "99".
inline std::string Stu(const std::string& name, const std::string& numberField) {
  std::string r = name;
  r.resize(21, ' ');
  return r + numberField + "99";
}

inline std::string ReadAll(const std::string& path) {
  // In one read: files at the size limits are tens of megabytes.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size <= 0) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace kwtest
