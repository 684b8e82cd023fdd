#pragma once
// The records display's order as its keys are written out: the key text of a RecordLine for each
// sort order, and keys and lines sorted together in the exchange sort's order. The display keys
// each record from a few small parts of it instead; its order is checked against these.
#include <string>
#include <string_view>
#include <vector>

namespace kwtest {

// The sort key of a RecordLine for sort type 1..4, empty for any other: 1 the name, year, month and
// day; 2 the percent field (the whole part of correct / attempted * 100, the division first, in
// three characters right-justified; three blanks when none is correct), then as 1; 3 year, month
// and day, then the name; 4 the name of the record's lesson, then as 1.
std::string SortKey(std::string_view line, int sortType);

// keys[1..last] and lines[1..last] sorted together in the exchange sort's order (the program's
// ExchangeSortOrder of the keys' ranks): direction 1 increasing, 2 decreasing, any other changes
// nothing; nothing either with last at or below 1.
void SortParallelArrays(std::vector<std::string>& keys, std::vector<std::string>& lines, int direction, int last);

}  // namespace kwtest
