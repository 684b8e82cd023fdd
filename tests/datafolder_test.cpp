// The data folder follows the real executable: a copy in another folder uses that folder, and the
// network edition uses its parent.
#include "TestSupport.h"

#include "shell/StartUp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

namespace {

// Runs only inside the copied test executable: writes what the data folder resolves to.
TEST(DataFolderProbe, WritesTheResolvedFolders) {
  const char* out = std::getenv("KW_DATA_FOLDER_PROBE");
  if (!out) GTEST_SKIP() << "runs inside a copied executable only";
  std::ofstream f(out);
  f << shell::DataFolder(1) << "\n" << shell::DataFolder(3) << "\n";
}

TEST(DataFolder, CopiedExecutableUsesItsOwnFolderAndTheNetworkEditionItsParent) {
  QTemporaryDir tree;
  ASSERT_TRUE(tree.isValid());
  ASSERT_TRUE(QDir(tree.path()).mkpath("shared/program"));
  const QString copy = tree.path() + "/shared/program/kwtests-copy";
  // A copy, not a link: the folder is read from the running file itself.
  ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
  QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString out = tree.path() + "/probe.txt";
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("KW_DATA_FOLDER_PROBE", out);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // A shard's share of the tests must not decide whether the copy runs its one probe.
  for (const char* v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"}) env.remove(v);
  p.setProcessEnvironment(env);
  p.start(copy, {"--gtest_filter=DataFolderProbe.*"});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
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
