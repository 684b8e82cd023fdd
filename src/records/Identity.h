#pragma once
// The data folder and the signed-in identity that every result record carries.
#include "records/RecordsState.h"

#include <string>

namespace records {

// The data folder, ending in a separator: the program's folder (network edition: its parent).
inline std::string& gDataPath = gRecordsState.dataPath;
// Written only by the sign-in forms; empty and 0 while nobody is signed in.
inline std::string& gClassName = gRecordsState.className;
inline std::string& gStudentName = gRecordsState.studentName;
inline int& gClassNumber = gRecordsState.classNumber;
inline int& gStudentNumber = gRecordsState.studentNumber;

}  // namespace records
