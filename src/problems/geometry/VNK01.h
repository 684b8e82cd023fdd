#pragma once

namespace problems {
// Problem type 1, the area between two figures: runs problems until the student leaves, or one
// test answer.
void GenerateProblemType01();
}  // namespace problems
