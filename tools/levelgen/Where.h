#pragma once
// levelgen --where LEVEL CONTENT_DIR: what a designer needs to place things on a level's route,
// in the `ahead` distances stations.json and trackside.json use: each straight of the path
// with its range, where a stop's platform (and a halt's) can have its middle, the level's
// stops and whether each fits, and where a crossing's road fits between them.
#include <ostream>
#include <string>

namespace levelgen {

// 0 when printed; 1 (with the reason on `err`) for a level that is not there or content that
// does not read.
int printWhere(const std::string& contentDir, const std::string& level, std::ostream& out, std::ostream& err);

}  // namespace levelgen
