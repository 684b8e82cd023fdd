#pragma once
// The practice and test drivers: problem types to module runs, each finished run to one result
// record kept in this run's list and, when someone is signed in, appended to the records file.
#include "records/ResultRecord.h"

#include <functional>
#include <string>

namespace shell {

// The entry of the module that serves a problem type. main installs the problem modules' table;
// tests install their own.
using Dispatcher = std::function<void(int problemType)>;
void SetDispatcher(Dispatcher d);
// Runs the installed table's module of a type of the type table; any other type, or no table, ends the
// program at once.
void DispatchProblemType(int problemType);

// count distinct numbers of 1..range into gRandPicks[1..count], in the order drawn.
void RandRoutine(int count, int range);
// Elapsed minutes of a run from start to now (seconds since midnight), as the records count
// them: a run under a minute is 1, one over midnight has 1440 added.
int ElapsedMinutes(double startSeconds, double nowSeconds);
// Checks the record's stored length (ending the program when wrong), keeps it in this run's list as
// stored and appends it to the records file when the edition and the identity say so.
void StoreRecord(const records::ResultRecord& record);

// The practice run of one type (the practice menu's "Do Problem" after its checks); shown runs
// once the problem form is up, before the module starts (the menu hides itself there).
void RunPractice(int problemType, const std::function<void()>& shown = {});
// A whole test of length problems, from the drawing of the types to the record.
void RunTest(int length);

}  // namespace shell
