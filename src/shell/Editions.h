#pragma once
// The three editions the program is built as, one row each: what sets them apart.

namespace shell {

// The sign-in an edition starts with: the splash alone, the single-user roster, or a class and a
// student with a password.
enum class SignInBy { Splash, Roster, ClassAndStudent };
// When a result record is appended to the records file as well as kept in this run's list.
enum class RecordsKept { Never, WhenStudentSignedIn, WhenClassAndStudentSignedIn };

struct Edition {
  const char* name;  // on the splash form
  SignInBy signIn;
  RecordsKept recordsKept;
  // The Records menu offers the stored records and the roster.
  bool managesRecords;
  // The data folder is the executable's parent, where the teacher tool keeps its lists.
  bool dataFolderAbove;
};

// The editions 1..3 by gEdition; entry 0 unused.
// clang-format off
inline constexpr Edition kEditions[] = {
    {},
    {"Standard Edition",              SignInBy::Splash,          RecordsKept::Never,                       false, false},
    {"Single User Version",           SignInBy::Roster,          RecordsKept::WhenStudentSignedIn,         true,  false},
    {"Network Recordkeeping Edition", SignInBy::ClassAndStudent, RecordsKept::WhenClassAndStudentSignedIn, false, true},
};
// clang-format on
inline constexpr int kStandardEdition = 1, kSingleUserEdition = 2, kNetworkEdition = 3;

// The row of an edition; any number but 2 and 3 is the standard edition.
constexpr const Edition& EditionRow(int edition) {
  return edition == kSingleUserEdition || edition == kNetworkEdition ? kEditions[edition] : kEditions[kStandardEdition];
}

}  // namespace shell
