// The network sign-in on the largest lists that are read: the form up and painted, and a click on a
// class answered with its students listed. Goals: up within 1 s, a click within 100 ms, whatever
// the files hold: garbage, or a class and a student in every slot.
#include "BenchSupport.h"

#include "platform/Program.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/SignIn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

std::string Garbage(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0xffu);
  return bytes;
}

// count records of length bytes, record i made by format from i and its number 1..99 (over and
// over): every slot a class, or every slot a student of class 1.
std::string Full(long long count, const char* format, int length) {
  std::string out;
  for (long long i = 0; i < count; ++i) {
    char rec[40];
    std::snprintf(rec, sizeof rec, format, i, 1 + i % 99);
    out.append(rec, static_cast<std::size_t>(length));
  }
  return out;
}
constexpr const char* kClassFormat = "Class %-19lld     %-2lld";
constexpr const char* kStudentFormat = "Student %-13lld%-2lld1       ";

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Arg 0: garbage lists; 1: a class in every slot and every student in the first class.
void BM_NetworkSignInLargestLists(benchmark::State& state) {
  kwbench::ScratchFolder dir("kwbench-signin");
  const long long count = records::kMaxListRecords;
  const bool full = state.range(0) == 1;
  Write(dir.path() + "/classes.dat",
        full ? Full(count, kClassFormat, 32) : Garbage(static_cast<std::size_t>(count) * 32, 1));
  Write(dir.path() + "/students.dat",
        full ? Full(count, kStudentFormat, 31) : Garbage(static_cast<std::size_t>(count) * 31, 2));
  records::gDataPath = dir.path() + "/";
  platform::SetMsgBoxHandler([](const platform::MessageBoxRequest&) { return platform::vbOK; });
  double upMs = 0, clickMs = 0;
  int classes = 0, students = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    records::FrmNetworkLogin f({});
    kwbench::PaintSeen painted(f.lstClasses->viewport());
    f.Form_Load();
    f.show();
    painted.Wait();
    upMs += static_cast<double>(t.nsecsElapsed()) / 1e6;
    classes = f.lstClasses->count();
    if (classes > 0) {
      kwbench::PaintSeen listed(f.lstStudents->viewport());
      const QRect first = f.lstClasses->visualItemRect(f.lstClasses->item(0));
      t.restart();
      QTest::mouseClick(f.lstClasses->viewport(), Qt::LeftButton, {}, first.center());
      listed.Wait();
      clickMs += static_cast<double>(t.nsecsElapsed()) / 1e6;
      students = f.lstStudents->count();
    }
    f.hide();
  }
  platform::SetMsgBoxHandler(nullptr);
  records::gDataPath.clear();
  const double n = static_cast<double>(state.iterations());
  state.counters["up_ms"] = upMs / n;
  state.counters["click_ms"] = clickMs / n;
  state.counters["classes"] = classes;
  state.counters["students"] = students;
  state.SetLabel(full ? "every slot an entry" : "garbage");
}
BENCHMARK(BM_NetworkSignInLargestLists)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The single-user sign-in on the largest roster that is read: the form up and painted. Goal: up
// within 50 ms. Arg 0: garbage; 1: a student in every slot, numbers 1..99 over and over.
constexpr const char* kRosterFormat = "Student %-13lld%-2lld99";

void BM_SingleUserSignInLargestRoster(benchmark::State& state) {
  kwbench::ScratchFolder dir("kwbench-signin");
  const long long count = records::kMaxListRecords;
  const bool full = state.range(0) == 1;
  Write(dir.path() + "/students.dat",
        full ? Full(count, kRosterFormat, 25) : Garbage(static_cast<std::size_t>(count) * 25, 3));
  records::gDataPath = dir.path() + "/";
  platform::SetMsgBoxHandler([](const platform::MessageBoxRequest&) { return platform::vbOK; });
  double upMs = 0;
  int entries = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    records::FrmLogin f({});
    kwbench::PaintSeen painted(f.lstStudents->viewport());
    f.Form_Load();
    f.show();
    painted.Wait();
    upMs += static_cast<double>(t.nsecsElapsed()) / 1e6;
    entries = f.lstStudents->count();
    f.hide();
  }
  platform::SetMsgBoxHandler(nullptr);
  records::gDataPath.clear();
  state.counters["up_ms"] = upMs / static_cast<double>(state.iterations());
  state.counters["entries"] = entries;
  state.SetLabel(full ? "every slot a student" : "garbage");
}
BENCHMARK(BM_SingleUserSignInLargestRoster)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
