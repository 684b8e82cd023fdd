/*
 * Provides string helpers that count positions from 1, conversion between bytes of the 1252 code
 * page and Qt strings, and PathText, which turns a file path into one line of code-page text.
 * Out-of-range counts and starts give an empty or clamped result rather than an error. Decode1252
 * reads bytes through a 256-entry table built at compile time, and Encode1252 searches the same
 * 32-entry high table in reverse. PathText chains the rest: RealPlace resolves the path, Utf8At
 * reads it one code point at a time, Encode1252 tries each character, and Hex writes escapes for
 * whatever cannot be shown.
 */
#include "platform/Text.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdlib>

namespace platform {

// Only the low 8 bits are kept, so Chr(0x141) gives the single byte 0x41.
std::string Chr(int code) { return std::string(1, static_cast<char>(static_cast<unsigned char>(code & 0xFF))); }

// A count past the end is clamped by substr, so Left("ab", 5) returns "ab".
std::string Left(std::string_view s, int n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string Right(std::string_view s, int n) {
  if (n <= 0) return {};
  if (static_cast<size_t>(n) >= s.size()) return std::string(s);
  return std::string(s.substr(s.size() - static_cast<size_t>(n)));
}

// Start is 1-based and a start below 1 counts as 1: Mid("abc", 2) gives "bc", and Mid("abc", 4)
// gives an empty string.
std::string Mid(std::string_view s, int start) {
  if (start < 1) start = 1;
  if (static_cast<size_t>(start) > s.size()) return {};
  return std::string(s.substr(static_cast<size_t>(start - 1)));
}

// A length that runs past the end is clamped, so Mid("abc", 2, 10) gives "bc".
std::string Mid(std::string_view s, int start, int length) {
  if (start < 1) start = 1;
  if (length <= 0 || static_cast<size_t>(start) > s.size()) return {};
  return std::string(s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length)));
}

int InStr(std::string_view s, std::string_view needle) { return InStr(1, s, needle); }

// Returns a 1-based position, or 0 when nothing is found. Start may be one past the end, where an
// empty needle matches: InStr(3, "abcabc", "bc") searches from index 2, finds index 4 and returns
// 5.
int InStr(int start, std::string_view s, std::string_view needle) {
  if (start < 1) start = 1;
  if (static_cast<size_t>(start) > s.size() + 1) return 0;
  if (needle.empty()) return start;
  const auto pos = s.find(needle, static_cast<size_t>(start - 1));
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

// Scanning resumes after each replaced run and never looks at inserted text, so matches do not
// overlap: Replace("aaa", "aa", "b") gives "ba". An empty find returns the input unchanged.
std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
  if (find.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, find.size(), find) == 0) {
      out.append(with);
      i += find.size();
    } else {
      out.push_back(s[i++]);
    }
  }
  return out;
}

// Only ASCII letters change; bytes of 0x80 and above pass through as they are.
std::string UCase(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string LCase(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string Space(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

std::string String(int n, char ch) { return n > 0 ? std::string(static_cast<size_t>(n), ch) : std::string(); }

// Drops leading spaces, folds each run of spaces to one and trims the end: "  a  b " becomes "a
// b". Tabs and other blanks are kept.
std::string CollapseBlanks(std::string_view s) {
  std::string out;
  for (char ch : s) {
    if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += ch;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string LTrim(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return std::string(s.substr(i));
}

std::string RTrim(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

namespace {
// Code points of 0x80..0x9F in the 1252 code page; 0 marks an undefined byte.
constexpr std::array<char16_t, 32> kHigh1252 = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

namespace {
// The character of every byte; 0 for those that have none (the undefined codes and 7F), and for
// byte 0, which is itself.
constexpr std::array<char16_t, 256> kDecode1252 = [] {
  // Every byte starts out mapped to the code point of the same value; then 0x7F is cleared, and
  // 0x80..0x9F are taken from kHigh1252, whose zeros stay undefined.
  std::array<char16_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(b)] = static_cast<char16_t>(b);
  table[0x7F] = 0;
  for (int b = 0x80; b <= 0x9F; ++b) table[static_cast<std::size_t>(b)] = kHigh1252[static_cast<std::size_t>(b - 0x80)];
  return table;
}();

// Straight into a string of the right size: text reaches the toolkit row by row in long lists.
QString Decode(std::string_view bytes, char16_t undefinedAs) {
  // The buffer is sized for one character per byte and trimmed afterwards, because undefined bytes
  // may be dropped: three bytes with one undefined and undefinedAs 0 give a string of length 2.
  // Byte 0 is kept as U+0000 even though its table entry is 0.
  QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  char16_t* const start = reinterpret_cast<char16_t*>(out.data());
  char16_t* to = start;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    const char16_t u = kDecode1252[b];
    if (u != 0 || b == 0)
      *to++ = u;
    else if (undefinedAs != 0)
      *to++ = undefinedAs;
  }
  out.truncate(to - start);
  return out;
}
}  // namespace

QString Decode1252(std::string_view bytes) { return Decode(bytes, 0); }

QString Decode1252(std::string_view bytes, char16_t undefinedAs) { return Decode(bytes, undefinedAs); }

// Characters below 0x80 or in 0xA0..0xFF become the byte of the same value, and the rest are
// looked up in kHigh1252. Anything else becomes '?', so a character outside the basic plane gives
// one '?' for each of its two UTF-16 units.
std::string Encode1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (QChar qc : text) {
    const char16_t u = qc.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    const auto it = std::find(kHigh1252.begin(), kHigh1252.end(), u);
    if (u != 0 && it != kHigh1252.end())
      out.push_back(static_cast<char>(0x80 + (it - kHigh1252.begin())));
    else
      out.push_back('?');
  }
  return out;
}

namespace {

// The place path names, without "." or "..": the real path of as much of it as exists, the rest
// added by name. Relative and unreachable paths stay as they are.
std::string RealPlace(const std::string& path) {
  // Relative paths are returned unchanged.
  if (path.empty() || path.front() != '/') return path;
  std::string head = path, tail;
  // Each pass tries realpath on the head, and on failure moves the last name into tail. For
  // "/a/b/new/x" with only /a/b existing, the result is the real path of /a/b plus "/new/x". If
  // only the root is left, the path is returned as given.
  while (head.size() > 1) {
    while (head.size() > 1 && head.back() == '/') head.pop_back();
    // With a null buffer realpath allocates the result, which is why it is released with
    // std::free.
    if (char* real = ::realpath(head.c_str(), nullptr)) {
      std::string out = real;
      std::free(real);
      // Stops the join from doubling the slash when the head resolves to the root.
      if (!tail.empty()) out += (out == "/" ? "" : "/") + tail;
      return out;
    }
    const std::size_t slash = head.rfind('/');
    const std::string name = head.substr(slash + 1);
    // A name past a part that does not exist: nothing to resolve it against.
    if (name == "." || name == "..") return path;
    tail = tail.empty() ? name : name + "/" + tail;
    head.resize(slash == 0 ? 1 : slash);
  }
  return path;
}

// The length of the valid UTF-8 sequence at the start of s and its code point, or 0.
std::size_t Utf8At(std::string_view s, char32_t& cp) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  std::size_t n = 0;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  if (c >= 0xC2 && c <= 0xDF)
    n = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4, cp = c & 0x07;
  else
    return 0;
  // A sequence cut short by the end of the string counts as invalid.
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  // No overlong forms, no surrogates, nothing past the last code point.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// The width is fixed and higher digits are dropped: Hex(0x1F, 2) gives "1F", while Hex(0x123, 2)
// gives "23".
std::string Hex(unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return out;
}

}  // namespace

std::string PathText(const std::string& path) {
  const std::string place = RealPlace(path);
  std::string out;
  for (std::size_t at = 0; at < place.size();) {
    char32_t cp = 0;
    const std::size_t n = Utf8At(std::string_view(place).substr(at), cp);
    // Bytes that are no text, and control characters that would break the line, as their code.
    if (n == 0 || (n == 1 && (cp < 0x20 || cp == 0x7F))) {
      out += "\\x" + Hex(static_cast<unsigned char>(place[at]), 2);
      ++at;
      continue;
    }
    at += n;
    const std::string shown = cp <= 0xFFFF ? Encode1252(QString(QChar(static_cast<char16_t>(cp)))) : "?";
    if (shown != "?" || cp == '?')
      out += shown;
    else
      out += cp <= 0xFFFF ? "\\u" + Hex(cp, 4) : "\\U" + Hex(cp, 8);
  }
  return out;
}

}  // namespace platform
