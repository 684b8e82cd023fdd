#pragma once

namespace problems {
// What holds for Q1 = function q1 and Q2 = function q2 (two different numbers 1..8) on domain
// 1..4: 1 Q1 > Q2 throughout, 2 Q1 < Q2, 3 Q1 = Q2, 4 none of these, from the module's stored
// table: the key of its problem.
int ComparisonKey(int q1, int q2, int domain);
}  // namespace problems
