#pragma once
// What the menus share about the stored shop and level state.
#include <string>

namespace menus::shop {

// The train records are named after the train: "Subway Train" followed by its index.
std::string trainRecordName(int n);
// The grants reach the records "Subway Train1" to "Subway Train12".
inline constexpr int kGrantFirst = 1;
inline constexpr int kGrantLast = 12;
// Both unlock counters to the ceiling (no save).
void openAllLevels();
// The purchase and status keys of records 1 to 12 (no save).
void grantAllTrains();

}  // namespace menus::shop
