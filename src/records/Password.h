#pragma once
// The network roster's student passwords. The teacher tool stores each password character as
// the character whose code is the typed code plus one shift; the format is the tool's and must
// stay. It is obfuscation only: anyone who can read students.dat can undo it.
#include <string>
#include <string_view>

namespace records {

// The shift shared with the teacher tool. Change it only together with the tool.
inline constexpr int kPasswordShift = 25;

// The password a stored 6-byte field holds: blanks trimmed at both ends, each character shifted
// back; all blanks give "" (no password). A character whose code lies below the shift gives a
// NUL, which cannot be typed, so such a password never matches.
std::string UnscramblePassword(std::string_view stored);

// Overwrites a text's bytes before letting it go, so a password leaves no copy behind.
void Wipe(std::string& s);

}  // namespace records
