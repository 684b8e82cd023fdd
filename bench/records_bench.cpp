// How long an append of one result record takes, and how long it keeps other copies of the
// program out of the records file.
#include "BenchSupport.h"

#include "platform/RecordFile.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/RecordsFile.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kRecord = "O499050303119907004003002";

// The whole append as the drivers call it: resolve, open, lock, write, unlock, flush, close.
void BM_AppendRecord(benchmark::State& state) {
  kwbench::ScratchFolder dir("kwbench-records");
  records::gDataPath = dir.path() + "/";
  for (auto _ : state) {
    const auto r = records::AppendRecord(kRecord);
    if (!r.ok) state.SkipWithError(r.message.c_str());
  }
  records::gDataPath.clear();
}
BENCHMARK(BM_AppendRecord)->Unit(benchmark::kMicrosecond);

// Only the span in which the append holds the exclusive lock (the same calls, in the same order,
// on a freshly opened file): what another copy waiting for the file sees.
void BM_AppendLockHeld(benchmark::State& state) {
  kwbench::ScratchFolder dir("kwbench-records");
  const std::string path = records::ResolveDataFile(dir.path(), "records.dat");
  const std::string scratch = records::ResolveDataFile(dir.path(), "records.tmp");
  long long appended = 0;
  for (auto _ : state) {
    platform::RecordFile file(records::kRecordLength);
    if (!file.Open(path)) {
      state.SkipWithError("cannot open");
      break;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const bool locked = file.Lock(platform::LockKind::Exclusive, 5000);
    const bool written = locked && file.RollForward(scratch) && file.WriteAfterLast(kRecord) != 0;
    file.Unlock();
    const auto t1 = std::chrono::steady_clock::now();
    if (!written) state.SkipWithError("append failed");
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    // Keep the file small; the cut is outside the measured span.
    if (++appended % 4000 == 0) std::filesystem::resize_file(path, 0);
  }
}
BENCHMARK(BM_AppendLockHeld)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Erasing one student's records from a file of 20,000 (40 students, interleaved) through the
// journal: read, keep, journal, sync, rewrite from the first erased record, sync, clear.
void BM_EraseOneStudent(benchmark::State& state) {
  kwbench::ScratchFolder dir("kwbench-erase");
  records::gDataPath = dir.path() + "/";
  std::string file;
  for (int i = 0; i < 20000; ++i) {
    char rec[32];
    std::snprintf(rec, sizeof rec, "O499%02d0303119907%03d%03d001", 1 + i % 40, i % 1000, i / 1000);
    file.append(rec, 25);
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(dir.path() + "/records.dat", std::ios::binary | std::ios::trunc) << file;
    state.ResumeTiming();
    const auto r = records::FileEraseRecords(static_cast<int>(state.range(0)), 1);
    if (!r.ok) state.SkipWithError(r.message.c_str());
  }
  records::gDataPath.clear();
}
// The first student's records start the file (all of it rewritten); the last one's end it.
BENCHMARK(BM_EraseOneStudent)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

// A file of count records of 40 students, interleaved.
std::string Records(int count) {
  std::string file;
  for (int i = 0; i < count; ++i) {
    char rec[32];
    std::snprintf(rec, sizeof rec, "O499%02d0303119907%03d%03d001", 1 + i % 40, i % 1000, i % 997);
    file.append(rec, 25);
  }
  return file;
}

// Leaves in the folder at path the sealed working copy of an erase of student 1's records from its
// records.dat, ended by a forked copy just before it changes the file.
bool EraseCutShort(const std::string& path) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    records::gDataPath = path + "/";
    records::SetFileStepHook([](const char* step) {
      if (std::string_view(step) == "live-write") std::_Exit(0);
    });
    records::FileEraseRecords(1, 1);
    std::_Exit(1);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A result stored beside a large working copy that stays where it lies (a second name keeps any copy from
// moving it): 0 none; 1 a 16.7 MB change of a records.dat since moved out, which is passed; 2 a 25 MB
// change of this records.dat that users who may not change it could have written, which keeps the result
// out. The span of the store that holds the lock: the look at the working copy, and the write.
void BM_StoreBesideAWorkingCopyThatStays(benchmark::State& state) {
  kwbench::ScratchFolder dir("kwbench-stays");
  const std::string path = dir.path() + "/records.dat", scratch = dir.path() + "/records.tmp";
  const int kind = static_cast<int>(state.range(0));
  std::ofstream(path, std::ios::binary | std::ios::trunc) << Records(kind == 0 ? 1000 : 1'000'000);
  if (kind != 0) {
    if (!EraseCutShort(dir.path())) return state.SkipWithError("the erase was not cut short");
    if (kind == 1) {
      std::filesystem::rename(path, dir.path() + "/records-spring.dat");
      std::ofstream(path, std::ios::binary | std::ios::trunc) << Records(1000);
    } else {
      std::filesystem::permissions(path, std::filesystem::perms(0644));
      std::filesystem::permissions(scratch, std::filesystem::perms(0666));
    }
    std::filesystem::create_hard_link(scratch, dir.path() + "/records.tmp.other-name");
  }
  for (auto _ : state) {
    platform::RecordFile file(records::kRecordLength);
    if (!file.Open(path) || !file.Lock(platform::LockKind::Exclusive, 5000)) return state.SkipWithError("no lock");
    if (file.RollForward(scratch, nullptr, true)) file.WriteAfterLast(kRecord);
    benchmark::DoNotOptimize(file.Journal().waits);
  }
}
BENCHMARK(BM_StoreBesideAWorkingCopyThatStays)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
