// The data folder follows the real executable: a copy in another folder uses that folder, and the
// network edition uses its parent.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include "shell/StartUp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

namespace {

// Runs inside the copied test executable: writes what the data folder resolves to.
[[maybe_unused]] const bool probeRegistered = kwtest::RegisterChildEntry("data-folder-probe", [] {
  const char* out = std::getenv("KW_DATA_FOLDER_PROBE");
  if (!out) return 2;
  std::ofstream f(out);
  f << shell::DataFolder(1) << "\n" << shell::DataFolder(3) << "\n";
  return f ? 0 : 1;
});

TEST(DataFolder, CopiedExecutableUsesItsOwnFolderAndTheNetworkEditionItsParent) {
  QTemporaryDir tree;
  ASSERT_TRUE(tree.isValid());
  ASSERT_TRUE(QDir(tree.path()).mkpath("shared/program"));
  const QString copy = tree.path() + "/shared/program/kwtests-copy";
  // A copy, not a link: the folder is read from the running file itself.
  ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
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
