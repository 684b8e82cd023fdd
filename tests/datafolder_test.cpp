// The data folder follows the real executable: a copy in another folder uses that folder, and the
// network edition uses its parent.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include "platform/Printer.h"
#include "platform/Program.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/RecordsFile.h"
#include "shell/StartUp.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace datafolder_test {

namespace {

// Runs inside the copied test executable: writes what the data folder resolves to.
[[maybe_unused]] const bool probeRegistered = kwtest::RegisterChildEntry("data-folder-probe", [] {
  const char* out = std::getenv("KW_DATA_FOLDER_PROBE");
  if (!out) return 2;
  std::ofstream f(out);
  f << shell::DataFolder(1) << "\n" << shell::DataFolder(3) << "\n";
  return f ? 0 : 1;
});

constexpr const char* kStoredRecord = "O499050303119907004003002";

// Runs inside the copied test executable: stores what an edition stores in its data folder (a
// result, a student, a printout, and the printout of a machine without a printer), and writes
// the messages it shows to its output.
[[maybe_unused]] const bool storeRegistered = kwtest::RegisterChildEntry("data-folder-store", [] {
  const int edition = std::atoi(std::getenv("KW_EDITION") ? std::getenv("KW_EDITION") : "2");
  platform::SetMsgBoxHandler([](const platform::MessageBoxRequest& m) {
    std::printf("message: %s\n", m.text.c_str());
    return platform::vbOK;
  });
  records::gDataPath = shell::DataFolder(edition);
  if (records::gDataPath.empty()) return 3;
  // A wrong folder fails the test without writing there (the root, when run as the superuser).
  const char* tree = std::getenv("KW_TREE");
  if (!tree || !records::gDataPath.starts_with(std::string(tree) + "/")) {
    std::printf("data folder outside the test's folder: %s\n", records::gDataPath.c_str());
    return 8;
  }
  if (!records::AppendRecord(kStoredRecord).ok) return 4;
  if (edition == 2 && !records::FileAddStudent("Ann").ok) return 5;
  if (edition == 2 && records::ReadStudentRecords().size() != 1) return 6;
  try {
    auto job = platform::MakePdfPrintJob(records::gDataPath + "report.pdf");
    job->BeginDoc("report");
    job->PrintAt(1, 1, "report");
    job->EndDoc();
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
      platform::SetPrintFallbackFolder(records::gDataPath);
      auto fallback = platform::OpenPrintJob();
      fallback->BeginDoc("fallback");
      fallback->PrintAt(1, 1, "fallback");
      fallback->EndDoc();
    }
  } catch (const platform::PrintError& e) {
    std::printf("print error: %s\n", e.what());
    return 7;
  }
  return 0;
});

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Folder names that are no valid UTF-8 (as any byte but "/" and NUL may be): the program's folder
// is read from the executable itself as bytes, so results, roster and printouts land there (the
// network edition: in its parent), never in the root or the working folder.
TEST(DataFolder, FolderNamesThatAreNotValidTextHoldTheRecordsRosterAndPrintouts) {
  namespace fs = std::filesystem;
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const fs::path tree = tmp.path().toStdString();
  const fs::path parent = tree / "class-\xe9";
  const fs::path program = parent / "prog-\xff\xfe";
  // The temporary folder cannot name what it holds; the bytes can.
  struct RemoveTree {
    fs::path path;
    ~RemoveTree() { fs::remove_all(path); }
  } removeTree{parent};
  ASSERT_TRUE(fs::create_directories(program));
  // A copy, not a link: the folder is read from the running file itself.
  fs::copy_file("/proc/self/exe", program / "kwtests-copy");
  fs::permissions(program / "kwtests-copy", fs::perms::owner_all);
  const bool rootHadRecords = fs::exists("/records.dat");
  const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();

  for (const int edition : {2, 3}) {
    SCOPED_TRACE(edition);
    for (const auto& e : fs::recursive_directory_iterator(tree))
      if (e.is_regular_file() && e.path().filename() != "kwtests-copy") fs::remove(e.path());
    // Started by a shell by its real name, bytes and all: the toolkit cannot even name it.
    const kwtest::ProgramOutcome run =
        kwtest::RunProgram("/bin/sh",
                           {{"KW_CHILD_ENTRY", "data-folder-store"},
                            {"KW_EDITION", std::to_string(edition)},
                            {"KW_TREE", tree.string()},
                            {"QT_QPA_PLATFORM", "offscreen"}},
                           {"-c", "cd \"$0\" && exec ./*/*/kwtests-copy", tree.string()});
    ASSERT_TRUE(run.exited && run.code == 0) << run.code << "\n" << run.out << run.err;

    const fs::path data = edition == 3 ? parent : program;
    EXPECT_EQ(FileBytes(data / "records.dat"), kStoredRecord);
    std::set<std::string> want = {"records.dat", "report.pdf"};
    if (edition == 2) {
      want.insert("students.dat");
      EXPECT_EQ(FileBytes(data / "students.dat").substr(0, 3), "Ann");
    }
    EXPECT_EQ(FileBytes(data / "report.pdf").substr(0, 5), "%PDF-");
    std::set<std::string> found, printouts;
    for (const auto& e : fs::directory_iterator(data)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("printout-") && name.ends_with(".pdf")) {
        printouts.insert(name);
        EXPECT_EQ(FileBytes(e.path()).substr(0, 5), "%PDF-");
      } else if (e.is_regular_file() && name != "kwtests-copy") {
        found.insert(name);
      }
    }
    EXPECT_EQ(found, want);
    if (noPrinter) {
      ASSERT_EQ(printouts.size(), 1u);
      // The message names the file where it lies, the bytes that are no text as their codes.
      const std::string where = (data / *printouts.begin()).string();
      const std::string shown = data == parent ? tree.string() + "/class-\\xE9/" + *printouts.begin()
                                               : tree.string() + "/class-\\xE9/prog-\\xFF\\xFE/" + *printouts.begin();
      EXPECT_EQ(platform::PathText(where), shown);
      EXPECT_NE(run.out.find("saved as a PDF file:\r\n" + shown), std::string::npos) << run.out;
    }
    // Nothing anywhere else: not in the other folder of the tree, not in the root.
    const fs::path other = edition == 3 ? program : parent;
    for (const auto& e : fs::directory_iterator(other))
      EXPECT_TRUE(e.is_directory() || e.path().filename() == "kwtests-copy") << e.path();
    EXPECT_EQ(fs::exists("/records.dat"), rootHadRecords);
  }
}

TEST(DataFolder, CopiedExecutableUsesItsOwnFolderAndTheNetworkEditionItsParent) {
  QTemporaryDir tree;
  ASSERT_TRUE(tree.isValid());
  ASSERT_TRUE(QDir(tree.path()).mkpath("shared/program"));
  const QString copy = tree.path() + "/shared/program/kwtests-copy";
  // A copy, not a link: the folder is read from the running file itself.
  ASSERT_TRUE(QFile::copy("/proc/self/exe", copy));
  QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString out = tree.path() + "/probe.txt";
  const kwtest::ProgramOutcome probe =
      kwtest::RunProgram(copy.toStdString(), {{"KW_CHILD_ENTRY", "data-folder-probe"},
                                              {"KW_DATA_FOLDER_PROBE", out.toStdString()},
                                              {"QT_QPA_PLATFORM", "offscreen"}});
  ASSERT_TRUE(probe.exited && probe.code == 0) << probe.code << " " << probe.err;
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
  ASSERT_GE(lines.size(), 2);
  const QString program = QDir(tree.path() + "/shared/program").canonicalPath();
  EXPECT_EQ(lines[0], program + "/");
  EXPECT_EQ(lines[1], program + "/../");
  EXPECT_EQ(QDir(lines[1]).canonicalPath(), QDir(tree.path() + "/shared").canonicalPath());
}

}  // namespace

}  // namespace datafolder_test
