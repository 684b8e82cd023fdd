#pragma once
// The journal of a rewrite of a record file, and the one judgement of what a journal found beside the
// file means: what it holds, whether it may be applied, and what waits on it.
//
// A rewrite (an erase, a change of the student list) never changes the file before its new bytes are
// safe elsewhere: it writes them into the journal (records.tmp beside records.dat, students.tmp beside
// students.dat), seals it, syncs it, and only then writes them into the file in place; emptying the
// journal is its last step. Whoever next changes the file finishes a sealed journal first, so after an
// interruption at any step every copy finds the file as before or as after.
//
// Its bytes (every number 8 bytes, little-endian):
//   tail      the file's bytes from offset `from` to its new length, as the rewrite leaves them
//   "KWJ3"
//   from      where the rewrite starts: a multiple of the record length; nothing before it changes
//   before    the file's length before the rewrite
//   after     its length after it
//   prefix    FNV-1a of the file's bytes [0, from) (the same before and after)
//   head      FNV-1a of the bytes [from, from + h) before the rewrite, h = min(64, before - from, after - from)
//   cut       FNV-1a of the last c bytes before it, c = min(64 KiB, before - after): what shrinking cuts off
//   checksum  FNV-1a of the tail, then of the six numbers above
//   "KWJ3"
// A journal without a whole seal that agrees with its length and checksum was cut short before the file
// was touched.
//
// Bound to the file by its content, which every file system gives: while a rewrite is due, the file is
// `before` long (its tail written in 64 KiB pieces from `from` on; a longer rewrite lengthens it towards
// `after`), or `after` long once it was cut; its bytes before `from` never change; its first bytes from
// `from` on are as before or as the tail has them; and until it is cut, its last bytes are as before.
// A journal is applied only to a file that can be so; to any other (the file it was made for moved out,
// replaced, or added to since) never. Appending past a journal makes the file one it can no longer be.
// Earlier versions sealed "KWJ2" (from, after, the file's inode number and birth time, checksum; 48
// bytes) and "KWJ1" (from, after, checksum; 32 bytes): still read and finished, bound by what they hold
// (a file at least `after` long, of that inode number and birth time where both are given).
//
// Trust: anyone could write a journal in a shared folder. One is honoured only when everyone who may write
// it may also change the file (its owner, and the group or others only where the file lets them write
// too). One that is not is never applied: it is set aside where the folder lets this account; where it
// does not, but this account may write it, it is copied aside (its seal marked, so the copy is never taken
// for one) and emptied; only where neither is possible does it stay, and then nothing is added to the
// file until it is removed, since it could be taken for one later.
#include <string>
#include <vector>

namespace platform {

// The most journals kept set aside beside one file: records.tmp.set-aside, records.tmp.set-aside-2, ...
inline constexpr int kMaxSetAside = 999;

// What lies where a journal would be.
enum class JournalHolds {
  Nothing,     // no file, or an empty one
  Unreadable,  // long enough to hold a seal, but this account may not read it
  CutShort,    // no whole seal (too short to hold one, cut short, or altered), or claims the file can never take
  Change,      // a whole seal: a change of a file, due
};

// Who may write a journal that may not change the file it lies beside.
enum class Unhonoured {
  None,
  OtherUser,  // its owner, another user than this one, may not change the file
  ThisUser,   // its owner, this user, may not change the file
  TooWide,    // its permissions let users write it who may not change the file
};

// What nothing may be added to the file past, until it is dealt with: a change that would be finished
// over what was added, or one that could be taken for one.
enum class JournalWait {
  None,
  Linked,       // a change of this file whose journal has other names, which are never written through
  Unreadable,   // may hold a change of this file; this account may not read it
  Unwritable,   // a change of this file this account may not empty once finished
  Narrower,     // (a reader) a change of this file some who may write the file may not read and write
  NotHonoured,  // never applied, but could not be set aside: it could be taken for a change later
  OtherFile,    // a change in an earlier version's format of a file it cannot be now, not set aside: as file
                // and journal change, it could be taken for one of this file
};

// One look at a journal, and what came of it.
struct JournalLook {
  JournalHolds holds = JournalHolds::Nothing;
  bool present = false;     // a file lies there (an empty one too)
  bool tooShort = false;    // CutShort: shorter than any seal, so no change of ours
  bool forThisFile = true;  // a Change: made for a file that can be this one
  bool oldFormat = false;   // a Change sealed by an earlier version
  Unhonoured unhonoured = Unhonoured::None;
  bool linked = false;  // it has other names (hard links)
  JournalWait waits = JournalWait::None;
  bool applied = false;       // finished on the file (a writer) or on the bytes read of it (a reader)
  std::string setAsideAs;     // where it was set aside; empty: it stayed
  bool copied = false;        // set aside as a copy, the journal emptied (the folder did not let it move)
  bool marked = false;        // a copy set aside whose seal was marked so that it is never taken for one
  int notSetAside = 0;        // why it could not be set aside, where that was tried (an errno value)
  std::string owner;          // its owner's user name
  bool stickyFolder = false;  // its folder lets only the file's owner, its own owner and root remove it
  std::string folderOwner;    // the folder's owner's user name

  // Whether what lies there will never change the file: cut short, another file's, or not honoured.
  bool NeverApplied() const {
    return holds == JournalHolds::CutShort || (holds == JournalHolds::Change && (!forThisFile || !Honoured()));
  }
  bool Honoured() const { return unhonoured == Unhonoured::None; }
};

// Where a journal set aside is kept, next to it: "records.tmp.set-aside", then "records.tmp.set-aside-2"
// and on, so none is written over.
std::string SetAsideName(const std::string& journalPath, int n = 1);
// The paths of the journals set aside from journalPath that lie in its folder, in name order.
std::vector<std::string> SetAsideJournals(const std::string& journalPath);

}  // namespace platform
