#pragma once

namespace problems {
// Problem type 7, arcs and angles: runs problems until the student leaves, or one test answer.
void GenerateProblemType07();
}  // namespace problems
