#pragma once
// How the letter-answer frame moves repeated choices of slots 1..4 apart before it fills the
// boxes. The key slot holds the true value, which no other slot may come near or repeat.
#include <array>
#include <string>

namespace shell {

// Number choices.
enum class ValueSeparation {
  None,
  // Each slot in turn moves by the step until it is clear of every other and of the true value
  // (nearer than 0.01); under key word "E" the key slot first moves off the true value.
  UntilClear,
  // Three passes over every pair, a slot moving by the step each time it is within 0.01 of another
  // or of the true value; the key slot stays.
  ThreePasses,
  // Three passes; under key word "E" the key slot then moves off the true value and three more
  // passes follow.
  ThreePassesThenKeySlot,
};
void SeparateValues(ValueSeparation rule, std::array<double, 6>& V, int keyIndex, bool keyIsE, double step);

// Text choices that read alike (blanks aside).
enum class TextSeparation {
  None,
  // A repeat (never the key slot) becomes its number + 10 and is checked again from the start: a
  // plain number in the signed form (" 17"), a number with more after it keeping the rest.
  RaiseByTen,
  // Of two slots that read alike the later one (never the key slot) takes its number + 10,
  // keeping a unit after it ("30 degrees"), until no two read alike.
  RaiseLaterKeepingUnit,
};
void SeparateTexts(TextSeparation rule, std::array<std::string, 11>& texts, int keyIndex);
// Whether the rule would turn a text without a leading number (a formula such as "x+1") into a
// bare number.
bool SeparationLosesAFormula(TextSeparation rule, const std::array<std::string, 11>& texts, int keyIndex);

}  // namespace shell
