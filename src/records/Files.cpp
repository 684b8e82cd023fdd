#include "records/Files.h"

#include "platform/RecordFile.h"
#include "platform/Text.h"
#include "records/Identity.h"
#include "records/RecordsFile.h"
#include "records/ResultRecord.h"

#include <cerrno>
#include <functional>

namespace records {

namespace {

using platform::LockKind;
using platform::RecordFile;

// Overwrites bytes before they are freed, so a stored password leaves no copy in memory.
void Scrub(std::string& s) {
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = ' ';
}

// The number field of a roster record (bytes 22-23) and of a result record (bytes 5-6).
constexpr std::size_t kRosterKeyAt = 21;
constexpr std::size_t kResultKeyAt = ResultRecord::kStudent.at;

std::string PathOf(const char* name) {
  // Never a path outside the data folder: no folder, no file.
  if (gDataPath.empty()) return {};
  return ResolveDataFile(gDataPath, name);
}

// The scratch file that journals the rewrites of a file this program writes.
const char* ScratchOf(const char* liveName) {
  if (std::string_view(liveName) == kRecordsDat) return kRecordsTmp;
  if (std::string_view(liveName) == kStudentsDat) return kStudentsTmp;
  return nullptr;
}

FileResult Failed(const char* what, const char* file, int error, const char* failedTo = "used") {
  FileResult r;
  r.ok = false;
  r.message = std::string(what) + " (" + FileProblem(file, error, failedTo) + ").";
  return r;
}

// The most records read from a file of the data folder: the records file far above the results of
// many years; the roster and the teacher tool's lists far above 99 classes of 99 students.
long long MaxRecordsOf(const char* name) {
  return std::string_view(name) == kRecordsDat ? platform::kMaxRecordsRead : kMaxListRecords;
}

// Opens a file of the data folder read-write (creating it), locks it exclusively and finishes
// any rewrite of it that was cut short. appendOnly: the caller only adds after the last record, so
// a journal cut short that this user may not set aside is left for one who may. On failure
// *failedFile names the file at fault.
bool OpenLocked(RecordFile& f, const char* name, const char** failedFile, bool appendOnly = false) {
  *failedFile = name;
  f.SetSizeLimit(MaxRecordsOf(name) * f.RecordLength());
  if (!f.Open(PathOf(name))) return false;
  if (!f.Lock(LockKind::Exclusive, gFileLockWaitMs, LockWaitYield())) return false;
  bool journalFailed = false;
  const bool rolled = f.RollForward(PathOf(ScratchOf(name)), &journalFailed, appendOnly);
  NoteSetAside(f);
  if (rolled) return true;
  if (journalFailed) *failedFile = ScratchOf(name);
  return false;
}

// A file up to this many times its limit is still streamed to erase one student's records or delete
// one student, so that what an older copy wrote past the limit can be brought back under it; one
// beyond that (no honest file) is left to erasing everything, which reads nothing.
constexpr long long kStreamedLimits = 2;

bool FarPastLimit(long long size, long long limit) { return size > kStreamedLimits * limit; }

// What the teacher can do to bring a file of size bytes under its limit, as a sentence after the
// file's size. A roster past its limit lists nobody, so no one student can be picked to delete;
// the teacher tool's files are changed only by that tool.
std::string BackUnderLimit(const char* name, long long size, long long limit) {
  const bool far = FarPastLimit(size, limit);
  if (std::string_view(name) == kRecordsDat)
    return far ? " Only erasing the records of all students (in Managing Student Records) can bring it under that."
               : " Erase old records (in Managing Student Records) to bring it under that.";
  // Said before the teacher goes there: deleting all students empties records.dat too, since the
  // numbers of the records would otherwise pass to the next students added.
  if (std::string_view(name) == kStudentsDat)
    return " Only deleting all students (\"Erase All Students\" in Managing Student Names) can bring it under that, "
           "and that erases the records of all students in records.dat too: to keep them, first copy records.dat "
           "out of the data folder.";
  return " This program only reads it: the teacher can bring it under that with the teacher tool that writes the "
         "class and student lists.";
}

FileResult TooLargeToChange(const char* what, const char* name, long long size, int length) {
  const long long most = MaxRecordsOf(name);
  FileResult r;
  r.ok = false;
  r.message = std::string(what) + ": " + FileLimitText(KnownFileName(name), size, length, most) + "." +
              BackUnderLimit(name, size, most * length);
  return r;
}

// The name of a scratch file as it stands in the data folder.
std::string StoredName(const char* name) {
  const std::string path = PathOf(name);
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The most journals set aside that one notice names; the rest are counted.
constexpr std::size_t kNamedAtMost = 3;

// Who may write a journal of live that may not change live, as words to follow "a change of live":
// its owner (another user, or this one), or, by its permissions, others.
std::string NotHonoured(const std::string& live, platform::Unhonoured why) {
  using platform::Unhonoured;
  if (why == Unhonoured::OtherUser) return " written by another user, who may not change " + live;
  if (why == Unhonoured::ThisUser) return " written by this user, who may not change " + live;
  return ", and its permissions let users who may not change " + live + " write it";
}

// The same after words that already describe the change ("a change of live still to be finished").
std::string NotHonouredAfter(const std::string& live, platform::Unhonoured why) {
  const std::string words = NotHonoured(live, why);
  return words[0] == ',' ? words : "," + words;
}

// What the teacher is told of a journal of someone who may not change the file it would change, one
// that can never change it (not sealed, or claiming what the file can never take).
std::string ForeignJournal(const char* liveName, platform::Unhonoured why) {
  const std::string scratch = StoredName(ScratchOf(liveName));
  return "the file " + scratch + " in the data folder holds a change of " + KnownFileName(liveName) +
         NotHonoured(KnownFileName(liveName), why) + "; it was not applied and is left as it is";
}

// What the teacher is told of the file stored (a journal, or one set aside) that holds a change of a
// liveName no longer in the data folder: the one of that name when the change was made, moved out or
// replaced since. setAside: it lies under a name the program gives to set-aside changes; otherwise it
// is the journal, left where it is.
std::string OtherFileJournal(const char* liveName, const std::string& stored, bool setAside) {
  const std::string live = KnownFileName(liveName);
  return "The file " + stored + " in the data folder holds a change of a " + live +
         " that is no longer in the data folder (it was moved out or replaced after the change was made); it "
         "was not applied to the " +
         live + " there now" + (setAside ? " and was set aside under that name" : " and is left as it is") +
         ". Remove " + stored + " once you have looked at it.";
}

// What the teacher is told of a change of liveName still due that not every copy may finish.
// shown: the file's records are shown with it (as the change will leave them, where they could be
// read).
std::string ChangeDueNotice(const char* liveName, platform::JournalBlock block, platform::Unhonoured unhonoured,
                            bool shown) {
  using platform::JournalBlock;
  const bool records = std::string_view(liveName) == kRecordsDat;
  const std::string live = KnownFileName(liveName), scratch = StoredName(ScratchOf(liveName));
  const std::string add = records ? "no result can be saved in " + live : "no student can be added to " + live;
  const bool unread = block == JournalBlock::Unreadable;
  // Not honoured, it is not applied, not even to what is shown.
  const bool foreign = block == JournalBlock::Foreign;
  std::string text =
      "The file " + scratch + " in the data folder " + (unread ? "may hold" : "holds") + " a change of " + live +
      (foreign
           ? " that is still to be finished" + NotHonouredAfter(live, unhonoured) + ", so the program does not apply it"
           : std::string(" that was cut short and is still to be finished"));
  if (shown)
    text += std::string(records ? "; the records are shown as " : "; the students are listed as ") +
            (unread || foreign ? "the file holds them now" : "they will be once it is");
  text += ". ";
  switch (block) {
    case JournalBlock::Foreign: text += "Until it is finished or removed, " + add + "."; break;
    case JournalBlock::Linked:
      text += "Until then " + add + ": " + scratch +
              " is also a name of a file elsewhere (a hard link), which the program never writes through.";
      break;
    case JournalBlock::Unreadable:
    case JournalBlock::Unwritable:
      text += "The program, run by this user, may not " + std::string(unread ? "read " : "write ") + scratch +
              ", and until then " + add + " by this user.";
      break;
    default:
      text += "Not every user who may write " + live + " may read and write " + scratch + ", and until then " + add +
              " by those who may not.";
      break;
  }
  return text + " To let it be finished, " + ChangeDueAdvice(liveName, block) + ".";
}

// Why an operation that opened liveName to change it failed, ready to show after what failed.
FileResult NotOpened(const char* what, const RecordFile& f, const char* liveName, const char* failedFile) {
  FileResult r;
  r.ok = false;
  if (f.Journal() == platform::JournalFound::OtherFile) {
    // A change of a file no longer here, which this user may not set aside: a rewrite would write over it.
    const std::string live = KnownFileName(liveName), scratch = StoredName(ScratchOf(liveName));
    r.message =
        std::string(what) + " (the file " + scratch + " in the data folder holds a change of a " + live +
        " that is no longer in the data folder, which the program never applies to the " + live + " there now, and " +
        (f.Error() == EEXIST ? std::string("it could not be set aside: all 999 names for one set aside are taken")
                             : "the program may not set it aside: " + platform::ErrorWords(f.Error())) +
        "). Remove " + scratch + " from the data folder once you have looked at it, then try again.";
    return r;
  }
  if (f.Journal() != platform::JournalFound::Waiting) return Failed(what, failedFile, f.Error(), f.FailedTo());
  r.message = std::string(what) + " (" + ChangeDue(liveName, f.Blocked(), f.WhyUnhonoured()) +
              "). To let it be finished, " + ChangeDueAdvice(liveName, f.Blocked()) + ".";
  return r;
}

// The bytes of a data file under a shared lock, as any rewrite cut short will leave them; a missing
// file holds none. The files of the teacher tool may be links; this program's never are.
bool ReadBytes(const char* name, int length, std::string& bytes, std::string* error, std::string* notice,
               bool* tooLarge = nullptr) {
  bytes.clear();
  if (error) error->clear();
  if (notice) notice->clear();
  if (tooLarge) *tooLarge = false;
  const std::string path = PathOf(name);
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const auto failed = [&](int e) {
    return fail("The file " + KnownFileName(name) + " could not be read (" + FileProblem(name, e, "read") + ").");
  };
  const char* scratch = ScratchOf(name);
  RecordFile f(1);  // read as bytes, so a partial record can be read too
  f.SetSizeLimit(MaxRecordsOf(name) * length);
  if (!f.OpenForReading(path, scratch == nullptr)) {
    if (!path.empty() && f.Error() != ENOENT) return failed(f.Error());
    // A missing file holds no records; a missing folder is no empty list but a folder to find.
    const std::string missing = MissingDataFolder();
    return missing.empty() ? true : fail(missing);
  }
  if (!f.Lock(LockKind::Shared, gFileLockWaitMs, LockWaitYield())) return failed(f.Error());
  if (!f.ReadAll(bytes)) {
    if (f.Error() != EFBIG) return failed(f.Error());
    if (tooLarge) *tooLarge = true;
    const long long size = f.Size();
    return fail("The file " + KnownFileName(name) +
                " was not read: " + FileLimitText("it", size, length, MaxRecordsOf(name)) + ". It was left as it is." +
                BackUnderLimit(name, size, f.SizeLimit()));
  }
  if (!scratch) return true;
  std::vector<std::string> told;
  const platform::JournalFound found = f.ApplySealedJournal(PathOf(scratch), bytes, length);
  NoteSetAside(f);
  // Nothing can be added while it waits: told first, once a run, not at every sort of the display.
  if (notice && found == platform::JournalFound::Waiting && gRecordsState.toldOnce.insert("due " + path).second)
    told.push_back(ChangeDueNotice(name, f.Blocked(), f.WhyUnhonoured(), true));
  if (found == platform::JournalFound::Foreign) {
    std::string text = ForeignJournal(name, f.WhyUnhonoured());
    text[0] = 'T';
    told.push_back(text + ". Remove " + StoredName(scratch) + " once you have looked at it.");
  }
  // A change of a file no longer here, left where it is (this user may not move it): told once a run.
  // Moved aside, it is told with the others below.
  if (notice && found == platform::JournalFound::OtherFile && f.SetAsideAs().empty() &&
      gRecordsState.toldOnce.insert("other " + PathOf(scratch)).second)
    told.push_back(OtherFileJournal(name, StoredName(scratch), false));
  // Journals set aside, each told once a run: those this run moved named one by one, and so are the
  // first few that hold a whole change of a file no longer here, whoever moved them; any other file of
  // such a name (another copy's, an earlier run's, or one put there by hand) only as a count with the
  // first few, and not said to be set aside by this program.
  std::vector<std::string> others;
  std::size_t named = 0, looked = 0;
  for (const std::string& aside : notice ? platform::SetAsideJournals(PathOf(scratch)) : std::vector<std::string>{}) {
    const std::string stored = aside.substr(aside.rfind('/') + 1);
    if (!gRecordsState.toldOnce.insert(aside).second) continue;
    const bool here = gRecordsState.setAsideHere.count(aside) > 0;
    const bool otherFile = named < kNamedAtMost && (here ? gRecordsState.setAsideOtherFile.count(aside) > 0
                                                         : looked++ < kNamedAtMost && f.JournalOfAnotherFile(aside));
    if ((!here && !otherFile) || named == kNamedAtMost) {
      others.push_back(stored);
      continue;
    }
    ++named;
    told.push_back(otherFile ? OtherFileJournal(name, stored, true)
                             : "The file " + stored + " in the data folder holds a change of " + KnownFileName(name) +
                                   " that was cut short or does not fit it; it was not applied and was set aside "
                                   "under that name. Remove " +
                                   stored + " once you have looked at it.");
  }
  if (!others.empty()) {
    const bool one = others.size() == 1;
    std::string first;
    for (std::size_t i = 0; i < others.size() && i < kNamedAtMost; ++i)
      first += (i == 0 ? "" : i + 1 == others.size() ? " and " : ", ") + others[i];
    if (others.size() > kNamedAtMost)
      first += " and " + Grouped(static_cast<long long>(others.size() - kNamedAtMost)) + " more";
    told.push_back(std::string("The data folder ") + (told.empty() ? "" : "also ") + "holds " +
                   (one ? std::string("a file with a name")
                        : Grouped(static_cast<long long>(others.size())) + " files with names") +
                   " the program gives to set-aside changes of " + KnownFileName(name) + ": " + first +
                   ". The program never applies such a file; remove " +
                   (one ? "it once you have looked at it." : "them once you have looked at them."));
  }
  // A records file that is full takes no new result until old records are erased: told once a run,
  // not at every sort of the display.
  const long long most = MaxRecordsOf(name);
  if (notice && std::string_view(name) == kRecordsDat && static_cast<long long>(bytes.size()) / length >= most &&
      gRecordsState.toldOnce.insert("full " + path).second)
    told.push_back("The file " +
                   FileLimitText(KnownFileName(name), static_cast<long long>(bytes.size()), length, most) +
                   ", so no new result can be saved in it. Erase old records (in Managing Student Records) to make "
                   "room.");
  if (notice)
    for (const std::string& text : told) *notice += (notice->empty() ? "" : "\r\n\r\n") + text;
  return true;
}

// Every whole record of a data file under a shared lock (see ReadBytes).
std::vector<std::string> ReadWhole(const char* name, int length, std::string* error, std::string* notice = nullptr,
                                   bool* tooLarge = nullptr) {
  std::vector<std::string> out;
  std::string bytes;
  if (!ReadBytes(name, length, bytes, error, notice, tooLarge)) return out;
  const long long count = static_cast<long long>(bytes.size()) / length;
  out.reserve(static_cast<std::size_t>(count));
  for (long long i = 0; i < count; ++i)
    out.push_back(PadField(std::string_view(bytes).substr(static_cast<std::size_t>(i * length)), length));
  return out;
}

}  // namespace

std::string ChangeDue(const char* liveName, platform::JournalBlock block, platform::Unhonoured unhonoured) {
  const std::string live = KnownFileName(liveName), scratch = StoredName(ScratchOf(liveName));
  const std::string where = " in the data folder " + platform::PathText(gDataPath);
  if (block == platform::JournalBlock::Unreadable)
    return scratch + where + " may hold a change of " + live +
           " cut short and still to be finished, and the program may not read it: permission denied";
  if (block == platform::JournalBlock::Foreign)
    return scratch + where + " holds a change of " + live + " still to be finished" +
           NotHonouredAfter(live, unhonoured) + ": the program does not apply such a change, and changes nothing in " +
           live + " until it is finished or removed";
  const std::string due = "a change of " + live + " cut short is still to be finished from " + scratch + where;
  constexpr const char* kLinked =
      ", which is also a name of a file elsewhere (a hard link): the program never writes through such a file";
  if (block == platform::JournalBlock::Linked) return due + kLinked;
  return due + ", which the program may not write: permission denied";
}

std::string ChangeDueAdvice(const char* liveName, platform::JournalBlock block) {
  const std::string live = KnownFileName(liveName), scratch = StoredName(ScratchOf(liveName));
  if (block == platform::JournalBlock::Linked) {
    constexpr const char* kLinker = " (a backup that links files instead of copying them leaves one), or replace ";
    return "remove that other name of " + scratch + kLinker + scratch +
           " by a copy of itself that keeps its permissions (made with cp -p)";
  }
  // Its maker may have been one who could change the file then: only finishing it leaves the file whole.
  if (block == platform::JournalBlock::Foreign)
    return "give " + live + " back the owner, group and permissions it had when that change was made; if no one " +
           "who may change " + live + " made it, remove " + scratch + " instead";
  const std::string permissions = " too (give it the group and permissions of " + live + ")";
  return "let every user who may write " + live + " read and write " + scratch + permissions;
}

std::string RecordsChangeNotice() {
  const std::string path = PathOf(kRecordsDat);
  RecordFile f(kRecordLength);
  if (!f.OpenForReading(path) || !f.Lock(LockKind::Shared, gFileLockWaitMs, LockWaitYield())) return {};
  if (f.LookAtJournal(PathOf(kRecordsTmp), kRecordLength) != platform::JournalFound::Waiting) return {};
  gRecordsState.toldOnce.insert("due " + path);
  return ChangeDueNotice(kRecordsDat, f.Blocked(), f.WhyUnhonoured(), false);
}

bool IsListNumber(std::string_view field) {
  bool digit = false;
  for (const char c : field) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != ' ')
      return false;
  }
  const int n = FieldValue(field);
  return digit && n >= 1 && n <= kMaxStudents;
}

// A name a list can show: not blank, and no control codes.
bool IsListName(std::string_view name) {
  bool shown = false;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) return false;
    if (b != ' ') shown = true;
  }
  return shown;
}

namespace {

// What the teacher is told once a rewrite of liveName was tried: what says what failed, done what
// was done. Once the journal is sealed every copy sees the change made, so a later step that fails
// leaves it made but not confirmed by the disk.
FileResult AfterRewrite(const RecordFile& live, const char* what, const char* done, const char* liveName,
                        bool rewritten, bool journalFailed) {
  if (rewritten) return {};
  FileResult r;
  if (live.Journal() == platform::JournalFound::Foreign) {
    r.ok = false;
    r.message = std::string(what) + " (" + ForeignJournal(liveName, live.WhyUnhonoured()) +
                ": remove it from the data folder, then try again).";
    return r;
  }
  const char* file = journalFailed ? ScratchOf(liveName) : liveName;
  if (!live.RewriteSealed()) {
    r = Failed(what, file, live.Error(), "written");
    // A journal with other names that holds nothing due (empty, or cut short: never applied) keeps the
    // rewrite from being written; without it, the next one makes a journal of its own.
    if (journalFailed && live.Error() == EMLINK)
      r.message += " Remove " + StoredName(ScratchOf(liveName)) +
                   " from the data folder (what it holds was never applied, and its other name keeps it), then try "
                   "again.";
    return r;
  }
  r.message = std::string(done) + ", but the disk did not confirm the change (" +
              FileProblem(file, live.Error(), journalFailed ? "emptied" : "written") + "). Check " +
              KnownFileName(liveName) + " in the data folder " + platform::PathText(gDataPath) + ".";
  return r;
}

// Gives a file of the data folder the content change(before) under its exclusive lock, through
// its scratch file's journal, so that no interruption leaves it half changed.
FileResult Rewrite(const char* what, const char* done, const char* liveName, int length,
                   const std::function<std::string(const std::string&)>& change) {
  RecordFile live(length);
  const char* failedFile = liveName;
  if (!OpenLocked(live, liveName, &failedFile)) return NotOpened(what, live, liveName, failedFile);
  std::string before;
  if (!live.ReadAll(before)) {
    if (live.Error() == EFBIG) return TooLargeToChange(what, liveName, live.Size(), length);
    return Failed(what, liveName, live.Error(), "read");
  }
  bool journalFailed = false;
  const bool rewritten = live.Rewrite(before, change(before), PathOf(ScratchOf(liveName)), &journalFailed);
  return AfterRewrite(live, what, done, liveName, rewritten, journalFailed);
}

// Empties a file of the data folder as Rewrite would, reading nothing: a file of any size can be.
FileResult Empty(const char* what, const char* done, const char* liveName, int length) {
  RecordFile live(length);
  const char* failedFile = liveName;
  if (!OpenLocked(live, liveName, &failedFile)) return NotOpened(what, live, liveName, failedFile);
  bool journalFailed = false;
  const bool rewritten = live.Rewrite({}, {}, PathOf(ScratchOf(liveName)), &journalFailed);
  return AfterRewrite(live, what, done, liveName, rewritten, journalFailed);
}

// Removes every whole record of a file of the data folder whose key (2 bytes at keyAt) reads as
// number, keeping the others in order, as Rewrite would; streamed, so a file past its limit (but
// not far past) can be brought back under it.
FileResult Remove(const char* what, const char* done, const char* liveName, int length, std::size_t keyAt, int number) {
  RecordFile live(length);
  const char* failedFile = liveName;
  if (!OpenLocked(live, liveName, &failedFile)) return NotOpened(what, live, liveName, failedFile);
  const long long size = live.Size();
  if (size < 0) return Failed(what, liveName, live.Error(), "read");
  if (FarPastLimit(size, live.SizeLimit())) return TooLargeToChange(what, liveName, size, length);
  bool journalFailed = false;
  const bool rewritten =
      live.RewriteKeeping([&](std::string_view rec) { return FieldValue(rec.substr(keyAt, 2)) != number; },
                          PathOf(ScratchOf(liveName)), &journalFailed);
  return AfterRewrite(live, what, done, liveName, rewritten, journalFailed);
}

}  // namespace

void SetFileStepHook(void (*hook)(const char* step)) { platform::SetRewriteStepHook(hook); }

std::string PadField(std::string_view s, int width) {
  if (width <= 0) return {};
  std::string out(s.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

std::string ExtractStudentName(std::string_view rec) { return PadField(rec.substr(0, kNameWidth), kNameWidth); }

std::string MakeStudentRecord(std::string_view name, int number) {
  return PadField(name, kNameWidth) + PadField(std::to_string(number), 2) + PadField("99", 2);
}

int FieldValue(std::string_view field) {
  int value = 0;
  for (const char c : field) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') break;
    if (value > 99'999'999) break;  // far beyond any field of these files
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string GetStudentName(int number) {
  for (const auto& rec : ReadStudentRecords())
    if (FieldValue(std::string_view(rec).substr(kRosterKeyAt, 2)) == number) return ExtractStudentName(rec);
  return std::string(kNameWidth, ' ');
}

std::vector<std::string> LoadStudentNames(std::string* error) {
  std::vector<std::string> names(kMaxStudents + 1);
  std::vector<bool> found(kMaxStudents + 1, false);
  for (const auto& rec : ReadStudentRecords(error)) {
    const int n = FieldValue(std::string_view(rec).substr(kRosterKeyAt, 2));
    if (n >= 0 && n <= kMaxStudents && !found[static_cast<std::size_t>(n)]) {
      found[static_cast<std::size_t>(n)] = true;
      names[static_cast<std::size_t>(n)] = ExtractStudentName(rec);
    }
  }
  for (std::size_t n = 0; n < names.size(); ++n)
    if (!found[n]) names[n] = std::string(kNameWidth, ' ');
  return names;
}

FileResult FileAddStudent(const std::string& studentnam) {
  constexpr const char* what = "The student could not be added";
  RecordFile f(kStudentRecordLength);
  const char* failedFile = kStudentsDat;
  if (!OpenLocked(f, kStudentsDat, &failedFile, true)) return NotOpened(what, f, kStudentsDat, failedFile);
  const long long count = f.RecordCount();
  std::string bytes;
  if (count < 0 || !f.ReadRecords(1, count, bytes)) {
    if (f.Error() == EFBIG) return TooLargeToChange(what, kStudentsDat, f.Size(), kStudentRecordLength);
    return Failed(what, kStudentsDat, f.Error());
  }
  // Never a record past the limit, where no reader would find the roster again.
  if (count >= kMaxListRecords) {
    FileResult r;
    r.ok = false;
    r.message = std::string(what) + ": " +
                FileLimitText(KnownFileName(kStudentsDat), f.Size(), kStudentRecordLength, kMaxListRecords) +
                ". Delete students (in Managing Student Names; each one's records in records.dat are erased with "
                "it) to make room.";
    return r;
  }
  bool used[kMaxStudents + 1] = {};
  for (long long i = 0; i < count; ++i) {
    const int n = FieldValue(
        std::string_view(bytes).substr(static_cast<std::size_t>(i * kStudentRecordLength) + kRosterKeyAt, 2));
    if (n >= 1 && n <= kMaxStudents) used[n] = true;
  }
  int number = 1;
  while (number <= kMaxStudents && used[number]) ++number;
  if (number > kMaxStudents) {
    // Number 100 would be cut to "10" and merge two students' records.
    FileResult r;
    r.ok = false;
    r.message =
        "The student list is full: it already holds 99 students, the most it can hold. "
        "Delete a student before adding another.";
    return r;
  }
  gStudentRecordBuf = MakeStudentRecord(studentnam, number);
  if (f.WriteAfterLast(gStudentRecordBuf) == 0) return Failed(what, kStudentsDat, f.Error(), "written");
  FileResult r;
  r.number = number;
  if (!f.Sync())
    r.message = "The student was added, but the disk did not confirm the change (" +
                FileProblem(kStudentsDat, f.Error(), "written") + "). Check students.dat in the data folder " +
                platform::PathText(gDataPath) + ".";
  return r;
}

FileResult FileEditStudent(int studentnum, const std::string& newStudentnam) {
  const std::string name = PadField(newStudentnam, kNameWidth);
  return Rewrite("The student could not be renamed", "The student was renamed", kStudentsDat, kStudentRecordLength,
                 [&](const std::string& before) {
                   std::string after = before;
                   const std::size_t len = kStudentRecordLength;
                   for (std::size_t at = 0; at + len <= after.size(); at += len) {
                     gStudentRecordBuf = after.substr(at, len);
                     if (FieldValue(std::string_view(gStudentRecordBuf).substr(kRosterKeyAt, 2)) != studentnum)
                       continue;
                     gStudentRecordBuf.replace(0, kNameWidth, name);
                     after.replace(at, len, gStudentRecordBuf);
                   }
                   return after;
                 });
}

FileResult FileDeleteStudent(int studentnum, int deletecase) {
  if (deletecase == 1)
    return Remove("The student could not be deleted", "The student was deleted", kStudentsDat, kStudentRecordLength,
                  kRosterKeyAt, studentnum);
  if (deletecase == 2)
    return Empty("The students could not be deleted", "The students were deleted", kStudentsDat, kStudentRecordLength);
  return {};
}

FileResult FileEraseRecords(int student, int mode) {
  if (mode == 1)
    return Remove("The records could not be erased", "The records were erased", kRecordsDat, kRecordLength,
                  kResultKeyAt, student);
  if (mode == 2) return Empty("The records could not be erased", "The records were erased", kRecordsDat, kRecordLength);
  return {};
}

std::vector<std::string> ReadStudentRecords(std::string* error, std::string* notice, bool* tooLarge) {
  return ReadWhole(kStudentsDat, kStudentRecordLength, error, notice, tooLarge);
}

std::string ReadStudentBytes(std::string* error, std::string* notice) {
  std::string bytes;
  if (!ReadBytes(kStudentsDat, kStudentRecordLength, bytes, error, notice)) return {};
  return bytes;
}

std::string ReadResultBytes(std::string* error, std::string* notice) {
  std::string bytes;
  if (!ReadBytes(kRecordsDat, kRecordLength, bytes, error, notice)) return {};
  bytes.resize(bytes.size() / kRecordLength * kRecordLength);
  return bytes;
}

std::string StudentEntry(std::string_view studentRecord) {
  return ExtractStudentName(studentRecord) + std::string(kEntryGap, ' ') +
         PadField(studentRecord.substr(std::min<std::size_t>(kRosterKeyAt, studentRecord.size())), 2);
}

int StudentEntryNumber(std::string_view entry) {
  return FieldValue(entry.size() >= 2 ? entry.substr(entry.size() - 2) : entry);
}

std::string StudentEntryName(std::string_view entry) { return PadField(entry.substr(0, kNameWidth), kNameWidth); }

std::string ClassEntry(const ClassInfo& cls) {
  return PadField(cls.name, kClassNameWidth) + std::string(kEntryGap, ' ') + PadField(cls.numberField, 2);
}

int ClassEntryNumber(std::string_view entry) {
  return FieldValue(entry.size() >= 2 ? entry.substr(entry.size() - 2) : entry);
}

std::string ClassEntryName(std::string_view entry) {
  return PadField(entry.substr(0, kClassNameWidth), kClassNameWidth);
}

std::vector<ClassInfo> ReadClasses(std::string* error) {
  std::vector<ClassInfo> out;
  std::string bytes;
  if (!ReadBytes(kClassesDat, kClassRecordLength, bytes, error, nullptr)) return out;
  constexpr std::size_t len = kClassRecordLength;
  // The records know a class by its number alone: the first class of each number is the one.
  bool taken[kMaxStudents + 1] = {};
  for (std::size_t at = 0; at + len <= bytes.size(); at += len) {
    const std::string_view rec = std::string_view(bytes).substr(at, len);
    const std::string_view name = rec.substr(0, kClassNameWidth), number = rec.substr(30, 2);
    if (!IsListName(name) || !IsListNumber(number) || taken[FieldValue(number)]) continue;
    taken[FieldValue(number)] = true;
    ClassInfo c;
    c.name = std::string(name);
    c.numberField = std::string(number);
    c.number = FieldValue(c.numberField);
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<NetworkStudent> ReadNetworkStudents(int classNumber, std::string* error) {
  std::vector<NetworkStudent> out;
  std::string bytes;
  const bool read = ReadBytes(kNetworkStudentsDat, kNetworkStudentRecordLength, bytes, error, nullptr);
  constexpr std::size_t len = kNetworkStudentRecordLength;
  // Room for every student of the class at once: a growing list would leave copies of passwords
  // behind in the places it moved out of.
  // As with the classes, the first student of each number in the class is the one.
  std::vector<std::size_t> members;
  bool taken[kMaxStudents + 1] = {};
  for (std::size_t at = 0; read && at + len <= bytes.size(); at += len) {
    const std::string_view rec = std::string_view(bytes).substr(at, len);
    const std::string_view cls = rec.substr(23, 2), number = rec.substr(kRosterKeyAt, 2);
    if (!IsListNumber(cls) || FieldValue(cls) != classNumber || !IsListName(rec.substr(0, kNameWidth)) ||
        !IsListNumber(number) || taken[FieldValue(number)])
      continue;
    taken[FieldValue(number)] = true;
    members.push_back(at);
  }
  out.reserve(members.size());
  for (const std::size_t at : members) {
    const std::string_view rec = std::string_view(bytes).substr(at, len);
    NetworkStudent s;
    s.name = std::string(rec.substr(0, kNameWidth));
    s.numberField = std::string(rec.substr(kRosterKeyAt, 2));
    s.number = FieldValue(s.numberField);
    s.classNumber = classNumber;
    s.password = std::string(rec.substr(25, kPasswordWidth));
    out.push_back(std::move(s));
  }
  // Only the chosen class's passwords are kept.
  Scrub(bytes);
  return out;
}

std::string NetworkStudentEntry(const NetworkStudent& student) {
  return PadField(student.name, kNameWidth) + std::string(kEntryGap, ' ') + PadField(student.numberField, 2) +
         PadField(student.password, kPasswordWidth);
}

int NetworkStudentEntryNumber(std::string_view entry) {
  return FieldValue(entry.size() >= 123 ? entry.substr(121, 2) : std::string_view());
}

}  // namespace records
