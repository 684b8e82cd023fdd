#pragma once
// What the teacher and the students are told of the working copy of a file the program rewrites
// (records.tmp beside records.dat, students.tmp beside students.dat): what lies there, what came of
// it, what waits on it and what to do. Every such text is worded here, from one look at it
// (platform::JournalLook).
#include <functional>
#include <string>
#include <vector>

namespace platform {
struct JournalLook;
}

namespace records {

// The working copy of a file the program rewrites (kRecordsTmp for kRecordsDat, kStudentsTmp for
// kStudentsDat); null for any other.
const char* ScratchOf(const char* liveName);
// The name of a file of the data folder as it stands there (in whatever case it was found).
std::string StoredName(const char* name);

// ---- Something that waits (look.waits): nothing is added to liveName meanwhile ----

// Why, for a refusal's parentheses.
std::string WaitCause(const char* liveName, const platform::JournalLook& look);
// What the teacher can do about it: "let it be finished: ..." or "let results be saved again: ...",
// to follow "The teacher can ".
std::string WaitRemedy(const char* liveName, const platform::JournalLook& look);
// The same as a sentence of its own for the teacher: "To let it be finished, ...".
std::string WaitRemedySentence(const char* liveName, const platform::JournalLook& look);
// What the teacher is told on opening the records or Managing Student Records. shown: the file's records
// are shown with it (as the change will leave them, where it was applied to them).
std::string WaitNotice(const char* liveName, const platform::JournalLook& look, bool shown);

// ---- A change of liveName that could not be made ----

// What failed (what: "The records could not be erased") where the working copy is in the way: one that
// will never be applied that could not be set aside, or one the program does not write into (look);
// empty when that is not why.
std::string InTheWay(const char* what, const char* liveName, const platform::JournalLook& look, int error);

// ---- What one look found and did, and what lies set aside: each told once a run ----

// Notes what the look of liveName's working copy set aside, so that what is told of it later says why.
void NoteSetAside(const char* liveName, const platform::JournalLook& look);
// What the teacher reading liveName is told of the look just made (its working copy left where it was,
// though never applied) and of every file set aside from it (named, with why, where this run or a look at
// it can tell; the others counted), each once a run. describe tells what a file set aside holds.
std::vector<std::string> JournalNews(const char* liveName, const platform::JournalLook& look,
                                     const std::vector<std::string>& setAside,
                                     const std::function<platform::JournalLook(const std::string& path)>& describe);

}  // namespace records
