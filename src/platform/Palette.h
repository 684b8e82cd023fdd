#pragma once
// The program's colours by name. A colour is a 24-bit long written &HBBGGRR, blue in the high
// byte, as the classic platform kept it (kBlue is 0xFF0000, kRed 0xFF); Rgb builds one from its
// red, green and blue so each definition reads in the usual order. FromBgr (Geometry.h) turns
// one into a QColor.

namespace platform {

constexpr long Rgb(int red, int green, int blue) {
  return static_cast<long>(red) | (static_cast<long>(green) << 8) | (static_cast<long>(blue) << 16);
}

// A file that draws with many of them says `using namespace platform::palette;`.
inline namespace palette {

// The sixteen classic colours, in their classic order (0..15).
inline constexpr long kBlack = Rgb(0, 0, 0);
inline constexpr long kNavy = Rgb(0, 0, 128);
inline constexpr long kDarkGreen = Rgb(0, 128, 0);
inline constexpr long kTeal = Rgb(0, 128, 128);
inline constexpr long kMaroon = Rgb(128, 0, 0);
inline constexpr long kPurple = Rgb(128, 0, 128);
inline constexpr long kOlive = Rgb(128, 128, 0);
inline constexpr long kLightGray = Rgb(192, 192, 192);  // the classic form ground
inline constexpr long kGray = Rgb(128, 128, 128);
inline constexpr long kBlue = Rgb(0, 0, 255);
inline constexpr long kGreen = Rgb(0, 255, 0);
inline constexpr long kCyan = Rgb(0, 255, 255);  // the classic "light cyan"
inline constexpr long kRed = Rgb(255, 0, 0);
inline constexpr long kMagenta = Rgb(255, 0, 255);
inline constexpr long kYellow = Rgb(255, 255, 0);
inline constexpr long kWhite = Rgb(255, 255, 255);

// Tints of the forms: "light" is half way to white, "pale" three quarters.
inline constexpr long kLightCyan = Rgb(128, 255, 255);
inline constexpr long kPaleCyan = Rgb(192, 255, 255);
inline constexpr long kLightYellow = Rgb(255, 255, 128);
inline constexpr long kPaleYellow = Rgb(255, 255, 192);
inline constexpr long kPaleGreen = Rgb(192, 255, 192);
inline constexpr long kLightBlue = Rgb(128, 192, 255);
inline constexpr long kPaleBlue = Rgb(192, 192, 255);
inline constexpr long kPink = Rgb(255, 192, 192);
inline constexpr long kPeach = Rgb(255, 224, 192);
inline constexpr long kSkyBlue = Rgb(1, 145, 255);
inline constexpr long kMistBlue = Rgb(207, 213, 237);

// Greys of dialog grounds and of the classic 3-D edges.
inline constexpr long kPaleGray = Rgb(224, 224, 224);
inline constexpr long kFaintGray = Rgb(231, 231, 231);
inline constexpr long kMidGray = Rgb(132, 132, 132);
inline constexpr long kDarkGray = Rgb(64, 64, 64);
inline constexpr long kWarmGray = Rgb(212, 208, 200);

// The keyboard focus mark, bold on every face the program draws.
inline constexpr long kFocusMark = kBlack;

}  // namespace palette

}  // namespace platform
