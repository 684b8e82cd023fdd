// A data folder on a small file system of the test's own, full or read-only: a printout that
// cannot be saved leaves no file and says why in plain words, naming the folder; a result is kept
// back and said so; once there is room again a fresh process reads, stores and lists the records.
#include "platform/Printer.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/RecordsDisplay.h"
#include "records/RecordsFile.h"
#include "records/frmRecords.h"
#include "support/ChildProcess.h"
#include "support/RecordFixtures.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace small_disk_test {

namespace {

namespace fs = std::filesystem;
using kwtest::ReadAll;
using kwtest::Stu;
using kwtest::WriteAll;

const std::string kResult = kwtest::ResultRecordBytes(99, 1, "031524", 99, 13, 10, 9, 4, "O4");
// Records that end 17 bytes short of a memory page: the next one needs a page of its own.
constexpr int kStored = 327;

std::string StoredRecords() {
  std::string all;
  for (int i = 0; i < kStored; ++i) all += kResult;
  return all;
}

class SmallDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    disk_ = tmp_.path().toStdString() + "/disk";
    fs::create_directory(disk_);
    if (::mount("kwtest", disk_.c_str(), "tmpfs", 0, "size=256k") != 0)
      GTEST_SKIP() << "a small file system cannot be mounted here (" << std::strerror(errno)
                   << "): the test needs the superuser on a machine that allows mounts";
    mounted_ = true;
    data_ = disk_ + "/";
    records::gDataPath = data_;
    platform::SetPrintFallbackFolder(data_);
    WriteAll(data_ + "students.dat", Stu("Ann Lee", "1 "));
    WriteAll(data_ + "records.dat", StoredRecords());
    records::LoadLessonNames();
    // No print service answers here, so the report goes to the data folder, as without a printer.
    const char* before = std::getenv("CUPS_SERVER");
    if (before) savedServer_ = before;
    ::setenv("CUPS_SERVER", (tmp_.path().toStdString() + "/no-service.sock").c_str(), 1);
  }

  void TearDown() override {
    if (!mounted_) return;
    if (savedServer_)
      ::setenv("CUPS_SERVER", savedServer_->c_str(), 1);
    else
      ::unsetenv("CUPS_SERVER");
    platform::SetPrintFallbackFolder("");
    ::umount2(disk_.c_str(), MNT_DETACH);
  }

  // Fills the file system to its last byte.
  void Fill() {
    const int fd = ::open((data_ + "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, '\0');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }

  void Remount(bool readOnly) {
    ASSERT_EQ(::mount("kwtest", disk_.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=256k"), 0)
        << std::strerror(errno);
  }

  // Print Records for All Students, clicked: the last message shown.
  std::string PrintAll() {
    seams.messages.clear();
    records::FrmRecords f;
    f.show();
    kwtest::ClickAt(f.cmdAll[2]);
    f.hide();
    return seams.messages.empty() ? std::string() : seams.messages.back().text;
  }

  // A PDF written to a file of its own: the error it ends with.
  std::string PdfTo(const std::string& path) {
    try {
      auto job = platform::MakePdfPrintJob(path);
      job->BeginDoc("report");
      job->PrintAt(1, 1, "report");
      job->EndDoc();
    } catch (const platform::PrintError& e) {
      return e.what();
    }
    return {};
  }

  std::vector<std::string> Pdfs() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(disk_))
      if (e.path().extension() == ".pdf") out.push_back(e.path().filename().string());
    return out;
  }

  kwtest::Seams seams;
  QTemporaryDir tmp_;
  std::string disk_, data_;
  bool mounted_ = false;
  std::optional<std::string> savedServer_;
};

TEST_F(SmallDisk, APrintoutOrAResultThatFindsNoRoomSaysWhyAndLeavesNoFile) {
  const std::string folder = platform::PathText(data_);
  const struct {
    const char* what;
    bool readOnly;
    std::string words;
  } cases[] = {{"full", false, "the disk is full"}, {"read-only", true, "the disk is read-only"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.readOnly)
      Remount(true);
    else
      Fill();
    EXPECT_EQ(PdfTo(data_ + "report.pdf"),
              "The printout could not be saved as a PDF file (" + c.words + "):\r\n" + folder + "/report.pdf");
    EXPECT_EQ(PrintAll(),
              "The print service does not answer. The printout could not be saved as a PDF file in the "
              "folder " +
                  folder + " (" + c.words + ").\rThe printout was stopped.");
    EXPECT_TRUE(Pdfs().empty());
    const records::AppendResult kept = records::AppendRecord(kResult, 200);
    EXPECT_FALSE(kept.ok);
    EXPECT_NE(kept.message.find(c.words), std::string::npos) << kept.message;
    if (c.readOnly) {
      EXPECT_NE(kept.message.find("in the data folder " + folder), std::string::npos) << kept.message;
      Remount(false);
    } else {
      fs::remove(data_ + "filler");
    }

    // Room again: a fresh process stores the result kept back and this one, and lists them.
    const kwtest::ChildOutcome fresh = kwtest::RunInChild([&] {
      const bool stored = records::AppendRecord(kResult, 2000).ok;
      std::string error;
      ::_exit(stored && records::LoadRecordLines(-1, records::KeyRule::WholeLine, &error) == kStored + 2 ? 0 : 1);
    });
    EXPECT_TRUE(fresh.exited && fresh.code == 0) << fresh.code;
    records::gPendingRecords.clear();
    WriteAll(data_ + "records.dat", StoredRecords());
  }
  // A printout that fits is saved whole.
  EXPECT_EQ(PdfTo(data_ + "report.pdf"), "");
  EXPECT_EQ(ReadAll(data_ + "report.pdf").substr(0, 5), "%PDF-");
}

}  // namespace

}  // namespace small_disk_test
