#include "records/JournalNotices.h"

#include "platform/Journal.h"
#include "platform/RecordFile.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/RecordsFile.h"

#include <cerrno>

namespace records {

using platform::JournalHolds;
using platform::JournalLook;
using platform::JournalWait;
using platform::Unhonoured;

const char* ScratchOf(const char* liveName) {
  if (std::string_view(liveName) == kRecordsDat) return kRecordsTmp;
  if (std::string_view(liveName) == kStudentsDat) return kStudentsTmp;
  return nullptr;
}

std::string StoredName(const char* name) {
  const std::string path = gDataPath.empty() ? std::string() : ResolveDataFile(gDataPath, name);
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// How the notices name a file and its working copy.
struct Names {
  bool records;         // records.dat, rather than the student list
  std::string live;     // "records.dat"
  std::string scratch;  // "records.tmp", as it stands in the folder
  std::string where;    // " in the data folder /srv/kwmath/"
  std::string add;      // what nothing can be done meanwhile
  std::string again;    // what to let happen again
  std::string changes;  // a change of the file that finishes a change due and does nothing more
};

Names NamesOf(const char* liveName) {
  Names n;
  n.records = std::string_view(liveName) == kRecordsDat;
  n.live = KnownFileName(liveName);
  n.scratch = StoredName(ScratchOf(liveName));
  n.where = " in the data folder " + platform::PathText(gDataPath);
  n.add = n.records ? "no result can be saved in " + n.live : "no student can be added to " + n.live;
  n.again = n.records ? "let results be saved again" : "let students be added again";
  n.changes = n.records ? "erasing the records of a student who has none in it does nothing more"
                        : "renaming a student to the name it has does nothing more";
  return n;
}

// Who may write a working copy that may not change the file, as words after "a change of records.dat".
std::string NotHonoured(const Names& n, const JournalLook& look) {
  if (look.unhonoured == Unhonoured::OtherUser)
    return ", written by another user (" + look.owner + "), who may not change " + n.live;
  if (look.unhonoured == Unhonoured::ThisUser)
    return ", written by this user (" + look.owner + "), who may not change " + n.live;
  return " that users who may not change " + n.live + " could have written, since its permissions let them write it";
}

// "only" the accounts named, and root, as words ending in "may".
std::string OnlyThese(std::vector<std::string> who) {
  who.push_back("root");
  std::string words = "only ";
  for (std::size_t i = 0; i < who.size(); ++i) words += (i == 0 ? "" : i + 1 == who.size() ? " or " : ", ") + who[i];
  return words + " may";
}

// Who may change the working copy's owner, group and permissions, as words ending in "may".
std::string WhoMayChange(const JournalLook& look) {
  return OnlyThese(look.owner == "root" ? std::vector<std::string>{}
                                        : std::vector<std::string>{"its owner (" + look.owner + ")"});
}

// Who may take the working copy out of the data folder, as words ending in "may".
std::string WhoMayRemove(const JournalLook& look) {
  if (!look.stickyFolder) return "anyone who may write the data folder may";
  std::vector<std::string> who;
  if (look.owner != "root") who.push_back("its owner (" + look.owner + ")");
  if (look.folderOwner != "root" && look.folderOwner != look.owner)
    who.push_back("the data folder's owner (" + look.folderOwner + ")");
  return OnlyThese(who);
}

// A working copy left where it lies that nothing may pass: removing it is the way on.
bool ToBeRemoved(const JournalLook& look) {
  return look.waits == JournalWait::NotHonoured || look.waits == JournalWait::OtherFile ||
         (look.waits == JournalWait::Unreadable && !look.Honoured());
}

// What to do about what waits: the aim ("let it be finished") and how.
std::pair<std::string, std::string> Remedy(const Names& n, const JournalLook& look) {
  if (ToBeRemoved(look))
    return {n.again, "remove " + n.scratch + " from the data folder (" + WhoMayRemove(look) +
                         "): the program never applies what it holds, so that loses nothing"};
  if (look.waits == JournalWait::Linked)
    return {"let it be finished", "remove that other name of " + n.scratch +
                                      " (a backup that links files instead of copying them leaves one), or replace " +
                                      n.scratch + " by a copy of itself that keeps its permissions (made with cp -p)"};
  return {"let it be finished", "let every user who may write " + n.live + " read and write " + n.scratch +
                                    " too (give it the group and permissions of " + n.live + "; " + WhoMayChange(look) +
                                    ")"};
}

// Where a change was made for a file that is not the one of that name now: what became of that one, and
// how to finish it. left: the change still lies in the working copy; otherwise under stored.
std::string HalfChanged(const Names& n, const std::string& stored, bool left) {
  return "If that change was cut short while it was being made, the " + n.live +
         " it was made for may be half-changed: some of its records may be there twice, and some the change was to "
         "remove or alter still there. To finish it, put that " +
         n.live + " back in the data folder in place of the one there now (keep that one elsewhere meanwhile)" +
         (left ? std::string() : " and rename " + stored + " to " + n.scratch) +
         ": the program finishes the change before it next changes " + n.live + " (" + n.changes +
         "). Then move it out again and put the other one back.";
}

// A change made for a file that the one there now cannot be.
std::string OfAnotherFile(const Names& n) {
  return "a change of a " + n.live +
         " that is not the one in the data folder now (it was moved out or replaced after the change was made, or has "
         "changed since)";
}

// What a working copy holds, where it is in the way of a change.
std::string Holding(const Names& n, const JournalLook& look) {
  if (look.tooShort) return "nothing the program can apply (it is too short to hold a change of " + n.live + ")";
  if (look.holds == JournalHolds::Change && !look.forThisFile)
    return OfAnotherFile(n) + ", which the program never applies to the " + n.live + " there now";
  const std::string words = "a change of " + n.live + " that was cut short or does not fit it";
  return look.Honoured() ? words : words + NotHonoured(n, look);
}

// Why a working copy that will never be applied could not be set aside.
std::string NotMoved(int error) {
  if (error == EACCES || error == EPERM) return "the program may not set it aside: " + platform::ErrorWords(error);
  if (error == EEXIST)
    return "the program could not set it aside: all " + std::to_string(platform::kMaxSetAside) +
           " names for one set aside are taken";
  return "the program could not set it aside: " + platform::ErrorWords(error);
}

// That a change the program never applies, made for a file the one there now cannot be, may have left that
// file half-changed, though the program cannot finish it.
std::string HalfChangedUnfinished(const Names& n) {
  return " If that change was cut short while it was being made, the " + n.live +
         " it was made for may be half-changed: some of its records may be there twice, and some the change was to "
         "remove or alter still there; the program does not finish it, since it cannot know who wrote it.";
}

// A notice of a working copy set aside as stored, by the look that moved it (or, marked, by none).
std::string SetAsideNews(const Names& n, const std::string& stored, const JournalLook& look) {
  const std::string removeIt = "Remove " + stored + " once you have looked at it.";
  const std::string it = "The file " + stored + " in the data folder ";
  const std::string how = look.copied ? "copied aside under that name (" + n.scratch + " was emptied)"
                                      : std::string("set aside under that name");
  const std::string change = look.forThisFile ? "a change of " + n.live : OfAnotherFile(n);
  // A copy marked by some look, told by none this run: whose change it was is not known.
  if (look.marked && look.setAsideAs.empty())
    return it + "holds a copy of a change of " + n.live +
           ", of this one or of one since moved out, that users who may " + "not change " + n.live +
           " could have written, marked so that it is never taken for one: the program never " + "applies it." +
           HalfChangedUnfinished(n) + " " + removeIt;
  if (look.holds == JournalHolds::Change && !look.Honoured())
    return it + "holds " + change + NotHonoured(n, look) + ": the program never applies such a change, and " +
           (look.marked
                ? "copied it aside under that name, marked so that it is never taken for one, and emptied " + n.scratch
                : std::string("set it aside under that name")) +
           "." + (look.forThisFile ? std::string() : HalfChangedUnfinished(n)) + " " + removeIt;
  if (look.holds == JournalHolds::Unreadable)
    return it + "may hold a change of " + n.live + NotHonoured(n, look) +
           "; the program may not read it, never applies such a change, and set it aside under that name. " + removeIt;
  if (look.holds == JournalHolds::Change)
    return it + "holds " + OfAnotherFile(n) + "; it was not applied to the " + n.live + " there now and was " + how +
           ". " + HalfChanged(n, stored, false) + " Otherwise r" + removeIt.substr(1);
  if (look.tooShort)
    return it + "held nothing the program can apply (it is too short to hold a change of " + n.live + "); it was " +
           how + ". " + removeIt;
  return it + "holds a change of " + n.live + " that was cut short or does not fit it" +
         (look.Honoured() ? std::string() : NotHonoured(n, look)) + "; it was not applied and was " + how + ". " +
         removeIt;
}

// What the teacher is told of a working copy the look left where it lies, though it is never applied,
// and that nothing waits on.
std::string LeftNews(const Names& n, const JournalLook& look) {
  const std::string it = "The file " + n.scratch + " in the data folder ";
  const std::string removeIt = "remove " + n.scratch + " once you have looked at it (" + WhoMayRemove(look) + ").";
  if (look.holds == JournalHolds::Change)
    return it + "holds " + OfAnotherFile(n) + "; it was not applied to the " + n.live +
           " there now and is left as it is, since " + NotMoved(look.notSetAside) + ". " +
           HalfChanged(n, n.scratch, true) + " Otherwise " + removeIt;
  return it + "holds " + Holding(n, look) + "; it was not applied and is left as it is, since " +
         NotMoved(look.notSetAside) + ". R" + removeIt.substr(1);
}

}  // namespace

std::string WaitCause(const char* liveName, const JournalLook& look) {
  const Names n = NamesOf(liveName);
  const std::string at = n.scratch + n.where;
  const std::string meanwhile = ", and changes nothing in " + n.live + " while it lies there";
  switch (look.waits) {
    case JournalWait::Linked:
      return "a change of " + n.live + " cut short is still to be finished from " + at +
             ", which is also a name of a file elsewhere (a hard link): the program never writes through such a file";
    case JournalWait::Unreadable:
      if (!look.Honoured())
        return at + " may hold a change of " + n.live + NotHonoured(n, look) +
               ": the program never applies such a change, but may neither read nor set aside that file" + meanwhile;
      return at + " may hold a change of " + n.live +
             " cut short and still to be finished, and the program may not read it: permission denied";
    case JournalWait::NotHonoured:
      return at + " holds a change of " + n.live + NotHonoured(n, look) +
             ": the program never applies such a change, but may not set it aside" + meanwhile;
    case JournalWait::OtherFile:
      return at + " holds a change, made by an earlier version of the program, of a " + n.live +
             " that is not the one there now: the program never applies it, but may not set it aside" + meanwhile;
    default:
      return "a change of " + n.live + " cut short is still to be finished from " + at +
             ", which the program may not write: permission denied";
  }
}

std::string WaitRemedy(const char* liveName, const JournalLook& look) {
  const auto [aim, how] = Remedy(NamesOf(liveName), look);
  return aim + ": " + how;
}

std::string WaitRemedySentence(const char* liveName, const JournalLook& look) {
  const auto [aim, how] = Remedy(NamesOf(liveName), look);
  return "To " + aim + ", " + how + ".";
}

std::string WaitNotice(const char* liveName, const JournalLook& look, bool shown) {
  const Names n = NamesOf(liveName);
  const std::string it = "The file " + n.scratch + " in the data folder ";
  const std::string asShown = n.records ? "; the records are shown as " : "; the students are listed as ";
  std::string text;
  if (ToBeRemoved(look)) {
    text = look.waits == JournalWait::OtherFile
               ? it + "holds a change, made by an earlier version of the program, of a " + n.live +
                     " that is not the one there now"
           : look.waits == JournalWait::Unreadable
               ? it + "may hold a change of " + n.live + NotHonoured(n, look) + "; the program may not read it"
               : it + "holds a change of " + n.live + NotHonoured(n, look);
    text += ". The program never applies such a change";
    if (shown)
      text += std::string(", and ") + (n.records ? "shows the records" : "lists the students") +
              " as the file holds them now";
    text += ". It may not set it aside, and until it is removed " + n.add + ".";
  } else {
    const bool unread = look.waits == JournalWait::Unreadable;
    text = it + (unread ? "may hold" : "holds") + " a change of " + n.live +
           " that was cut short and is still to be finished";
    if (shown) text += asShown + std::string(look.applied ? "they will be once it is" : "the file holds them now");
    text += ". ";
    if (look.waits == JournalWait::Linked)
      text += "Until then " + n.add + ": " + n.scratch +
              " is also a name of a file elsewhere (a hard link), which the program never writes through.";
    else if (look.waits == JournalWait::Narrower)
      text += "Not every user who may write " + n.live + " may read and write " + n.scratch + ", and until then " +
              n.add + " by those who may not.";
    else
      text += "The program, run by this user, may not " + std::string(unread ? "read " : "write ") + n.scratch +
              ", and until then " + n.add + " by this user.";
  }
  return text + " " + WaitRemedySentence(liveName, look);
}

std::string InTheWay(const char* what, const char* liveName, const JournalLook& look, int error) {
  const Names n = NamesOf(liveName);
  if (!look.present) return {};
  // One with other names is never moved, emptied or written through.
  if (error == EMLINK || (look.linked && look.NeverApplied()))
    return std::string(what) + " (" + FileProblem(ScratchOf(liveName), EMLINK, "written") + "). Remove " + n.scratch +
           " from the data folder (what it holds was never applied, and its other name keeps it), then try again.";
  // A new working copy refused: one lying there that the program does not write into.
  if (look.holds == JournalHolds::Nothing) {
    if (error == EACCES && look.Honoured())
      return std::string(what) + " (" + n.scratch + n.where + " is an empty file of " + look.owner +
             "'s that this account may neither write nor remove: permission denied). Remove " + n.scratch +
             " from the data folder (" + WhoMayRemove(look) + "), then try again.";
    if (error != EPERM || look.Honoured()) return {};
    const std::string whose = look.unhonoured == Unhonoured::TooWide
                                  ? " (" + look.owner + "'s) that users who may not change " + n.live + " may write"
                                  : " of " + std::string(look.unhonoured == Unhonoured::ThisUser ? "this" : "another") +
                                        " user (" + look.owner + "), who may not change " + n.live;
    return std::string(what) + " (" + n.scratch + n.where + " is an empty file" + whose +
           ", which the program does not write a change into). Remove " + n.scratch + " from the data folder (" +
           WhoMayRemove(look) + "), then try again.";
  }
  if (!look.NeverApplied() || !look.setAsideAs.empty()) return {};
  return std::string(what) + " (the file " + n.scratch + " in the data folder holds " + Holding(n, look) + ", and " +
         NotMoved(look.notSetAside) + "). Remove " + n.scratch + " from the data folder once you have looked at it (" +
         WhoMayRemove(look) + "), then try again.";
}

void NoteSetAside(const char* liveName, const JournalLook& look) {
  (void)liveName;
  if (!look.setAsideAs.empty()) gRecordsState.setAsideHere[look.setAsideAs] = look;
}

std::vector<std::string> JournalNews(const char* liveName, const JournalLook& look,
                                     const std::vector<std::string>& setAside,
                                     const std::function<JournalLook(const std::string& path)>& describe) {
  const Names n = NamesOf(liveName);
  const std::string path = gDataPath.empty() ? std::string() : ResolveDataFile(gDataPath, liveName);
  std::vector<std::string> told;
  // Nothing can be added while it waits: told first, once a run, not at every sort of the display.
  if (look.waits != JournalWait::None && gRecordsState.toldOnce.insert("due " + path).second)
    told.push_back(WaitNotice(liveName, look, true));
  if (look.present && look.waits == JournalWait::None && look.NeverApplied() && look.setAsideAs.empty() &&
      gRecordsState.toldOnce.insert("left " + path).second)
    told.push_back(LeftNews(n, look));
  // Files set aside, each told once a run: those this run moved named one by one with why, and so are the
  // first few others that hold a whole change of a file no longer here, whoever moved them; any other file
  // of such a name (another copy's, an earlier run's, or one put there by hand) only as a count with the
  // first few, and not said to be set aside by this program.
  constexpr std::size_t kNamedAtMost = 3;
  std::vector<std::string> others;
  std::size_t named = 0, looked = 0;
  for (const std::string& aside : setAside) {
    if (!gRecordsState.toldOnce.insert(aside).second) continue;
    const std::string stored = aside.substr(aside.rfind('/') + 1);
    const auto here = gRecordsState.setAsideHere.find(aside);
    if (named < kNamedAtMost && here != gRecordsState.setAsideHere.end()) {
      ++named;
      told.push_back(SetAsideNews(n, stored, here->second));
      continue;
    }
    // Named where it holds a whole change of a file no longer here, which may have been left half-changed.
    if (named < kNamedAtMost && here == gRecordsState.setAsideHere.end() && looked++ < kNamedAtMost) {
      JournalLook found = describe(aside);
      if (found.holds == JournalHolds::Change && (found.marked || (!found.forThisFile && found.Honoured()))) {
        ++named;
        found.copied = false;
        found.setAsideAs.clear();
        told.push_back(SetAsideNews(n, stored, found));
        continue;
      }
    }
    others.push_back(stored);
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
                   " the program gives to set-aside changes of " + n.live + ": " + first +
                   ". The program never applies such a file; remove " +
                   (one ? "it once you have looked at it." : "them once you have looked at them."));
  }
  return told;
}

}  // namespace records
