#pragma once
// Every number a designer writes in content/gameplay has a range. A number outside it, one
// that overflowed to infinity, or a track that would need more nodes than a scene can hold
// is a fault naming the file, the entry and the range, found before anything is generated (a
// node spacing of 1e-9 or 100,000 trees would never finish).
#include "Content.h"
#include "ContentFaults.h"

namespace levelgen {

void checkContentRanges(const Content& content, ContentFaults& faults);

// The largest number of nodes a path may get at its node spacing.
inline constexpr double kMaxPathNodes = 20000;

}  // namespace levelgen
