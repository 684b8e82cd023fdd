#pragma once
#include <array>

namespace problems {
// A party: the men's and women's comparison numbers kM and kW, the children C, the form 1..4
// of the two comparisons (1 times/times, 2 more/more, 3 men times and women more, 4 men more
// and women times) and the asked quantity 1..4 (people, men, women, children).
struct Party {
  int kM = 2, kW = 2, C = 3, form = 1, asked = 1;
};
// The choice values of slots 1..4 before they are moved apart (entry 0 and 5 unused): the
// asked quantity in slot 1, then itself + 10, |itself - 10| and itself + 50.
std::array<double, 6> PartyChoiceValues(const Party& p);
}  // namespace problems
