// A whole test of every type through the real windows of the single-user edition: every problem
// type once, each answered as soon as its boxes are up, the results form, and the one record
// the test leaves in records.dat.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"

#include "platform/Program.h"
#include "problems/Dispatch.h"
#include "records/ProblemTypes.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"

#include <cstdio>
#include <set>
#include <string>

namespace whole_test_flow_test {

namespace {

class WholeTest : public kwtest::AppRunTest {};

TEST_F(WholeTest, ATestOfEveryTypeShowsEachOnceAndLeavesOneRecord) {
  constexpr int kCount = records::kProblemTypeCount;
  platform::DefaultRandom rng(3535);
  platform::SetRandomSource(&rng);
  kwtest::ScriptedStudent student(300);
  StartTest(student, kCount);
  // Boxes 1..4 in turn: every type has at least four boxes, and a letter type may refuse "E".
  int answered = 0;
  kwtest::QuickStudent answers([&answered] { return answered++ % 4 + 1; });
  std::vector<std::string> rows;
  kwtest::LeaveTestResults(student, &rows);
  RunUntilDone(student, 240000);

  EXPECT_EQ(answered, kCount);
  std::set<int> types;
  int right = 0;
  for (size_t i = 1; i <= kCount; ++i) {
    types.insert(shell::gTestProblemTypes[i]);
    right += shell::gTestAnswers[i] == shell::gTestCorrectAnswers[i];
  }
  std::set<int> all;
  for (int t = 1; t <= kCount; ++t) all.insert(t);
  EXPECT_EQ(types, all);
  EXPECT_EQ(rows.size(), static_cast<size_t>(kCount));
  char counts[16];
  std::snprintf(counts, sizeof counts, "%03d%03d", kCount, right);
  // Class 99, student 5, 3 March 2011, a test of no one type, every type attempted, under a minute counts as one.
  const std::string record = std::string("O49905030311") + "9800" + counts + "001";
  ASSERT_EQ(shell::gSessionRecordCount, 1);
  EXPECT_EQ(shell::gSessionRecords[1].Format(), record);
  EXPECT_EQ(RecordsFile(), QByteArray::fromStdString(record));
}

// Every type of the table has its module; any other type ends the program at once, without a
// message, and so does a driver left without the dispatch table.
TEST_F(WholeTest, ATypeOutsideTheCatalogueEndsTheProgramSilently) {
  for (int type : {0, records::kProblemTypeCount + 1, -1, 99}) {
    SCOPED_TRACE(type);
    EXPECT_THROW(problems::DispatchProblemType(type), platform::ProgramEnded);
  }
  shell::SetDispatcher(nullptr);
  EXPECT_THROW(shell::DispatchProblemType(3), platform::ProgramEnded);
  EXPECT_TRUE(seams.messages.empty());
}

}  // namespace

}  // namespace whole_test_flow_test
