// How long the records display takes to open on a large records file: read, name, key, sort and
// list every record, for each sort order and direction.
#include "BenchSupport.h"

#include "platform/Program.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/ProblemTypes.h"
#include "records/RecordsDisplay.h"
#include "records/frmDisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A records file as a class builds it: appended day after day, 30 students, practice runs of
// every type and some tests; dates run forward, so a decreasing date sort meets its worst case.
void WriteFixture(const std::string& folder, int count) {
  std::string roster;
  for (int n = 1; n <= 30; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "Student %02d", 31 - n);
    roster += records::MakeStudentRecord(name, n);
  }
  std::ofstream(folder + "/students.dat", std::ios::binary) << roster;
  std::mt19937 gen(11);
  std::string file;
  file.reserve(static_cast<std::size_t>(count) * 25);
  for (int i = 0; i < count; ++i) {
    const int day = i * 3650 / count;
    const int year = (day / 365 + 15) % 100, month = day % 365 / 31 % 12 + 1, date = day % 31 + 1;
    const bool test = gen() % 8 == 0;
    const int att = 1 + static_cast<int>(gen() % 30);
    const int cor = static_cast<int>(gen() % static_cast<unsigned>(att + 1));
    char rec[32];
    std::snprintf(rec, sizeof rec, "O499%02d%02d%02d%02d%02d%02d%03d%03d%03d", 1 + static_cast<int>(gen() % 30), month,
                  date, year, test ? 98 : 99, test ? 0 : 1 + static_cast<int>(gen() % records::kProblemTypeCount), att,
                  cor, 1 + static_cast<int>(gen() % 40));
    file.append(rec, 25);
  }
  std::ofstream(folder + "/records.dat", std::ios::binary) << file;
}

// One opening of the display for all students, sorted by args: records, sort type, direction.
void BM_RecordsDisplayOpen(benchmark::State& state) {
  kwbench::ScratchFolder dir("kwbench-display");
  const int count = static_cast<int>(state.range(0));
  WriteFixture(dir.path(), count);
  records::gDataPath = dir.path() + "/";
  records::LoadLessonNames();
  for (auto _ : state) {
    records::gSortType = static_cast<int>(state.range(1));
    records::gSortDirection = static_cast<int>(state.range(2));
    records::FillRecordDisplay(-1);
    if (records::gRecordCount != count) state.SkipWithError("records missing");
  }
  records::UnloadFrmDisplay();
  records::gDataPath.clear();
  state.SetLabel(std::string("sort ") + "?NPDL"[state.range(1)] + (state.range(2) == 1 ? " up" : " down"));
}
BENCHMARK(BM_RecordsDisplayOpen)->ArgsProduct({{5000}, {1, 2, 3, 4}, {1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsDisplayOpen)->ArgsProduct({{1000, 10000}, {1, 3}, {1, 2}})->Unit(benchmark::kMillisecond);
// The goal: under a second in every order and direction.
BENCHMARK(BM_RecordsDisplayOpen)
    ->ArgsProduct({{100000}, {1, 2, 3, 4}, {1, 2}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The exchange sort's order alone on the ranks of 100,000 keys with many equal ones: arg 0 every
// key alike, 1 two keys taking turns (one group of 50,000 that the other interleaves), 2 a thousand
// keys in a row each, 3 50,000 pairs, decreasing, which the exchange sort passes over hardest.
void BM_SortEqualKeys(benchmark::State& state) {
  constexpr int kCount = 100000;
  std::vector<std::uint32_t> ranks(kCount);
  for (int i = 1; i <= kCount; ++i) {
    const int v = state.range(0) == 0   ? 0
                  : state.range(0) == 1 ? i % 2
                  : state.range(0) == 2 ? i % 1000
                                        : kCount - i / 2;
    ranks[static_cast<std::size_t>(i - 1)] = static_cast<std::uint32_t>(v);
  }
  for (auto _ : state) {
    const std::vector<std::uint32_t> order = records::ExchangeSortOrder(ranks, kCount, 1);
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_SortEqualKeys)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A /proc/self/status figure in kB.
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string k;
  long kb = 0;
  while (in >> k) {
    if (k == key) {
      in >> kb;
      return kb;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

// The display as the teacher meets it, for all students: opened (read, sorted, shown and painted),
// then sorted by date with a click on "Date" (read again, sorted, painted). The peak memory is the
// process's growth from the moment before the opening (VmHWM reset there), so run one size per
// process (bench/records_display_memory.sh) for a clean figure. A file at its limit of records
// brings the notice that it is full; the teacher's OK to it is given at once, so the figures are
// the program's time, not the teacher's reading.
void BM_RecordsDisplayShown(benchmark::State& state) {
  kwbench::ScratchFolder dir("kwbench-display");
  const int count = static_cast<int>(state.range(0));
  WriteFixture(dir.path(), count);
  records::gDataPath = dir.path() + "/";
  records::LoadLessonNames();
  int messages = 0;
  platform::SetMsgBoxHandler([&messages](const platform::MessageBoxRequest&) {
    ++messages;
    return platform::vbOK;
  });
  double openMs = 0, resortMs = 0;
  long baseKb = 0, peakKb = 0;
  for (auto _ : state) {
    records::gSortType = 1;
    records::gSortDirection = 1;
    std::ofstream("/proc/self/clear_refs") << "5";
    baseKb = StatusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    records::FillRecordDisplay(-1);
    records::FrmDisplay& d = records::frmDisplay();
    {
      kwbench::PaintSeen painted(d.lstRecords->viewport());
      d.show();
      if (!painted.Wait(600000)) state.SkipWithError("never painted");
    }
    openMs += static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (records::gRecordCount != count) state.SkipWithError("records missing");
    {
      kwbench::PaintSeen painted(d.lstRecords->viewport());
      QRadioButton* date = d.optSort[3];
      t.restart();
      QTest::mouseClick(date, Qt::LeftButton, {}, date->rect().center());
      if (!painted.Wait(600000)) state.SkipWithError("never painted again");
      resortMs += static_cast<double>(t.nsecsElapsed()) / 1e6;
    }
    if (records::gSortType != 3) state.SkipWithError("the click did not sort by date");
    peakKb = std::max(peakKb, StatusKb("VmHWM:") - baseKb);
    d.hide();
    records::UnloadFrmDisplay();
  }
  platform::SetMsgBoxHandler(nullptr);
  records::gDataPath.clear();
  const double n = static_cast<double>(state.iterations());
  state.counters["messages"] = messages;
  state.counters["open_ms"] = openMs / n;
  state.counters["resort_ms"] = resortMs / n;
  state.counters["peak_over_kB"] = static_cast<double>(peakKb);
  state.counters["base_kB"] = static_cast<double>(baseKb);
}
BENCHMARK(BM_RecordsDisplayShown)->Arg(1000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsDisplayShown)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsDisplayShown)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
