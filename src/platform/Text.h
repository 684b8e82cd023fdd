#pragma once
// Single-byte (Windows-1252) text helpers in the classic BASIC style: positions are 1-based,
// lengths are byte counts, and Trim/LTrim/RTrim strip blanks (code 32) only.
#include <string>
#include <string_view>

class QString;

namespace platform {

// Character of the given code (0..255) as a one-byte string.
std::string Chr(int code);
inline int Len(std::string_view s) { return static_cast<int>(s.size()); }

std::string Left(std::string_view s, int n);
std::string Right(std::string_view s, int n);
// Mid(s, start[, length]) with start counted from 1.
std::string Mid(std::string_view s, int start);
std::string Mid(std::string_view s, int start, int length);
// 1-based position of needle in s at or after start; 0 when absent.
int InStr(std::string_view s, std::string_view needle);
int InStr(int start, std::string_view s, std::string_view needle);
std::string Replace(std::string_view s, std::string_view find, std::string_view with);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
std::string Space(int n);
std::string String(int n, char ch);
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
// Runs of blanks folded to one, and none at either end.
std::string CollapseBlanks(std::string_view s);

// Decodes 1252 bytes to Unicode; the undefined codes (81, 8D, 8F, 90, 9D) and 7F become nothing.
QString Decode1252(std::string_view bytes);
// The same, but each byte without a character becomes undefinedAs, so that text laid out in
// columns keeps one character per byte.
QString Decode1252(std::string_view bytes, char16_t undefinedAs);
// Encodes Unicode text to 1252 bytes; characters outside the code page become "?".
std::string Encode1252(const QString& text);
// A file-system path (bytes, UTF-8 as a rule) as 1252 text to show, as a file manager finds it:
// the real place (no "." or "..", links resolved) as far as it exists; a byte that is no UTF-8
// shows as "\xE9", a character without a 1252 code as "\u4E2D".
std::string PathText(const std::string& path);

}  // namespace platform
