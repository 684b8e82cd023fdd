#pragma once
// Number texts and rounding with the classic BASIC rules. The precision of a value is part of
// its type: a float prints with 7 significant digits, a double with 15.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Str: a blank before a number that is not negative, no "0" before the point, no trailing zeros.
std::string Str(double x);
std::string Str(float x);
std::string Str(int x);
std::string Str(long long x);

// Format(x) with no format text: the general-number form ("230", "0.5", "-0.25").
std::string Format(double x);
// No module formats a float: widened to a double it would show 15 digits where it holds 7, so such
// a call does not build.
std::string Format(float x) = delete;
std::string Format(int x);
std::string Format(long long x);

// Format(x, "00") style: whole number zero-padded to the width of the pattern of zeros.
std::string FormatZeros(long long x, int width);

// The leading numeric part of a text; blanks, tabs and line feeds are skipped anywhere;
// "&H" and "&O" prefixes are read; anything else gives 0.
double Val(std::string_view text);

// Int: the largest whole number not above x. No module takes Int of a float, which would come
// back a double, so such a call does not build.
double Int(double x);
float Int(float x) = delete;

// Halves to even, as the platform converts a number to a whole number.
long long CLngHalfEven(double x);
int CInt(double x);

// Converts a computed pixel position to a whole pixel: first snaps to a 1/4096 grid, so that
// decimal offsets that are exact halves (42.5, 67.5) round as halves, then rounds halves to even.
int PixelRound(double v);

}  // namespace platform
