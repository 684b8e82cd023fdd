#pragma once
// The data folder and the signed-in identity that every result record carries.
#include <string>

namespace records {

// The data folder, ending in a separator: the program's folder (network edition: its parent).
inline std::string gDataPath;
// Written only by the sign-in forms; empty and 0 while nobody is signed in.
inline std::string gClassName;
inline std::string gStudentName;
inline int gClassNumber = 0;
inline int gStudentNumber = 0;

}  // namespace records
