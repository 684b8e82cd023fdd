/*
 * Turns numbers into BASIC-style text, reads text back into numbers, and rounds to whole numbers.
 * Decompose rounds a value to a set number of significant digits through printf's exponent form
 * and splits it into sign, digit string and exponent. Compose then lays those parts out in fixed
 * or E notation. Str and Format differ only in the leading blank and the "0" before the point.
 */
#include "platform/Numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

struct Digits {
  bool negative = false;
  std::string digits;  // significant digits without trailing zeros, never empty
  int exponent = 0;    // decimal exponent of the first digit
};

// The digits come from "%e" at significant-1 decimals, so the rounding is printf's; e.g. 0.05 at
// 15 digits gives "5.00000000000000e-02", which becomes digits "5" and exponent -2 once trailing
// zeros are trimmed.
Digits Decompose(double x, int significant) {
  Digits d;
  if (x == 0.0) {
    d.digits = "0";
    return d;
  }
  d.negative = x < 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(x));
  // buf looks like "d.ddddde+XX"
  std::string s(buf);
  const auto epos = s.find('e');
  std::string mant = s.substr(0, epos);
  d.exponent = std::atoi(s.c_str() + epos + 1);
  for (char c : mant)
    if (c != '.') d.digits.push_back(c);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// general: true for Format (a "0" before the point), false for Str.
std::string Compose(const Digits& d, int significant, bool general) {
  std::string body;
  if (d.digits == "0") {
    body = "0";
  } else if (d.exponent < -4 || d.exponent >= significant) {
    body = d.digits.substr(0, 1);
    if (d.digits.size() > 1) body += "." + d.digits.substr(1);
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    body += eb;
  } else if (d.exponent >= 0) {
    const size_t intLen = static_cast<size_t>(d.exponent) + 1;
    // Whole numbers whose trailing zeros were trimmed get them back: digits "23" with exponent 2
    // gives intLen 3 and "230".
    if (d.digits.size() <= intLen) {
      body = d.digits + std::string(intLen - d.digits.size(), '0');
    } else {
      body = d.digits.substr(0, intLen) + "." + d.digits.substr(intLen);
    }
  } else {
    // Digits "5" with exponent -2 gives "0.05" for Format and ".05" for Str.
    body = (general ? "0." : ".") + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  }
  if (d.negative) return "-" + body;
  return general ? body : " " + body;
}

std::string StrOf(double x, int significant, bool general) {
  return Compose(Decompose(x, significant), significant, general);
}

}  // namespace

std::string Str(double x) { return StrOf(x, 15, false); }
std::string Str(float x) { return StrOf(static_cast<double>(x), 7, false); }
std::string Str(int x) { return Str(static_cast<long long>(x)); }
std::string Str(long long x) { return x < 0 ? std::to_string(x) : " " + std::to_string(x); }

std::string Format(double x) { return StrOf(x, 15, true); }
std::string Format(int x) { return std::to_string(x); }
std::string Format(long long x) { return std::to_string(x); }

std::string FormatZeros(long long x, int width) {
  std::string s = std::to_string(x < 0 ? -x : x);
  // Only the magnitude is padded, and the sign stands outside the width: -5 at width 3 gives
  // "-005".
  if (static_cast<int>(s.size()) < width) s = std::string(static_cast<size_t>(width) - s.size(), '0') + s;
  return x < 0 ? "-" + s : s;
}

double Val(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
    long long v = 0;
    for (size_t i = 2; i < s.size(); ++i) {
      const char c = s[i];
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (base == 16 && c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (base == 16 && c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        break;
      // Reading stops at the first character that is not a digit of the base, so "&H1G" reads 1.
      if (digit >= base) break;
      v = v * base + digit;
      // Stopping once the value passes 32 bits keeps the accumulation within long long.
      if (v > 0xFFFFFFFFLL) break;
    }
    // Literals of up to 16 bits read as signed 16-bit values, longer ones as signed 32-bit values.
    if (v <= 0xFFFF && v >= 0x8000)
      v -= 0x10000;
    else if (v <= 0xFFFFFFFFLL && v >= 0x80000000LL)
      v -= 0x100000000LL;
    return static_cast<double>(v);
  }
  // sign, digits, point, digits, exponent
  size_t i = 0;
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num.push_back(s[i++]);
  bool any = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    num.push_back(s[i++]);
    any = true;
  }
  if (i < s.size() && s[i] == '.') {
    num.push_back(s[i++]);
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      num.push_back(s[i++]);
      any = true;
    }
  }
  // With no digit before or after the point ("-", ".", "abc"), the result is 0.
  if (!any) return 0.0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::string ex = "e";
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex.push_back(s[j++]);
    bool expDigits = false;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      ex.push_back(s[j++]);
      expDigits = true;
    }
    // A 'd' or 'D' exponent is rewritten as 'e' for strtod, and an exponent mark with no digits is
    // dropped, so "1e" reads 1.
    if (expDigits) num += ex;
  }
  return std::strtod(num.c_str(), nullptr);
}

double Int(double x) { return std::floor(x); }

// nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5 gives 2
// and 3.5 gives 4.
long long CLngHalfEven(double x) { return static_cast<long long>(std::nearbyint(x)); }
int CInt(double x) { return static_cast<int>(std::nearbyint(x)); }

int PixelRound(double v) {
  // For example, 42.4999999999 times 4096 rounds to 174080, which snaps back to 42.5 and then
  // rounds to 42.
  const double snapped = std::nearbyint(v * 4096.0) / 4096.0;
  return static_cast<int>(std::nearbyint(snapped));
}

}  // namespace platform
