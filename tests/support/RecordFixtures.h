#pragma once
// Fixture files of the records tests, made byte by byte.
#include "records/Files.h"
#include "records/ResultRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <sys/stat.h>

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

// ---- Journals of rewrites, as the program seals them (anyone can write one: the format is no secret) ----

// Which file a journal names: the inode number and birth time (ns since 1970, 0 where the file system
// gives none) of the file at path.
struct FileIdentity {
  std::uint64_t ino = 0, btime = 0;
};

inline FileIdentity IdentityOf(const std::string& path) {
  struct statx sx {};
  FileIdentity id;
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &sx) != 0) return id;
  id.ino = sx.stx_ino;
  if (sx.stx_mask & STATX_BTIME)
    id.btime = static_cast<std::uint64_t>(sx.stx_btime.tv_sec) * 1'000'000'000ull + sx.stx_btime.tv_nsec;
  return id;
}

// Numbers as a seal holds them: 8 bytes each, little-endian.
inline std::string SealNumbers(std::initializer_list<std::uint64_t> values) {
  std::string out;
  for (const std::uint64_t v : values)
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  return out;
}

// FNV-1a, the seal's checksum.
inline std::uint64_t SealChecksum(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

// A journal as the program seals it: the new tail (the file's bytes from offset from on, to its new
// length size), then "KWJ2", from, size, the file's inode number and birth time, a checksum of the tail
// and the four numbers, "KWJ2".
inline std::string BoundJournal(const std::string& tail, std::uint64_t from, std::uint64_t size,
                                const FileIdentity& id) {
  const std::string numbers = SealNumbers({from, size, id.ino, id.btime});
  return tail + "KWJ2" + numbers + SealNumbers({SealChecksum(tail + numbers)}) + "KWJ2";
}
// The same, naming the file at path as it is now.
inline std::string JournalOfFileAt(const std::string& path, const std::string& tail, std::uint64_t from,
                                   std::uint64_t size) {
  return BoundJournal(tail, from, size, IdentityOf(path));
}

// A journal as the program seals it now, for a change of the file at path as it is now: the new tail (the
// file's bytes from offset from on, to its new length after), then "KWJ3", from, the file's length now,
// after, FNV-1a sums of its bytes before from, of its first min(64, ...) bytes from from on and of the
// last min(64 KiB, length - after) bytes it would lose, a checksum of the tail and the six numbers, "KWJ3".
inline std::string JournalFor(const std::string& path, const std::string& tail, std::uint64_t from) {
  const std::string file = ReadAll(path);
  const std::uint64_t before = file.size(), after = from + tail.size();
  const std::uint64_t head = std::min<std::uint64_t>({64, before - from, after - from});
  const std::uint64_t cut = before > after ? std::min<std::uint64_t>(65536, before - after) : 0;
  const std::string numbers =
      SealNumbers({from, before, after, SealChecksum(file.substr(0, from)), SealChecksum(file.substr(from, head)),
                   SealChecksum(file.substr(before - cut, cut))});
  return tail + "KWJ3" + numbers + SealNumbers({SealChecksum(tail + numbers)}) + "KWJ3";
}

// A journal as an earlier version sealed it, naming no file: the tail, "KWJ1", from, size, a checksum of
// the tail and the two numbers, "KWJ1".
inline std::string OldFormatJournal(const std::string& tail, std::uint64_t from, std::uint64_t size) {
  const std::string numbers = SealNumbers({from, size});
  return tail + "KWJ1" + numbers + SealNumbers({SealChecksum(tail + numbers)}) + "KWJ1";
}

}  // namespace kwtest
