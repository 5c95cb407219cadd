// Where a content fault is: the line of the entry in its file (comments and all), and the
// entry told with levels and stops counted from 1.
#include <gtest/gtest.h>

#include "ContentFaults.h"

namespace {

const char* kText = R"(// a comment with "levels": [ in it
{
  /* and a block
     comment */ "zoneLength": [60, 45],
  "levels": [
    {"level": 1, "stops": [
      {"name": "A", "ahead": 250},
      {"name": "B, \"C\"", "ahead": 526}]},
    {"level": 2, "stops": [{"name": "D"}]}
  ]
})";

TEST(ContentFaults, FindTheLineOfAnEntry) {
  struct Case {
    const char* where;
    int line;
  } cases[] = {
      {"zoneLength", 4},
      {"zoneLength[1]", 4},
      {"levels[0].stops[1].ahead", 8},
      {"levels[1].stops[0].name", 9},
      {"levels[1].stops[0].side", 9},  // not written: the entry's line
      {"levels[7]", 5},                // no such level: the list's line
      {"nowhere", 0},
      {"Red Commuter", 0},  // a name, not a path
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(levelgen::lineOf(kText, c.where), c.line) << c.where;
}

TEST(ContentFaults, TextNoReaderTakesEndsTheSearch) {
  // Each returns (at most the first line), none hangs or reads past the text.
  for (const char* text : {"/* never closed", "{\"levels\": [1 } ]", "[[[[[[[[", "{\"a\" 1}", ""})
    EXPECT_LE(levelgen::lineOf(text, "levels[2].stops[0]"), 1) << text;
  EXPECT_EQ(levelgen::lineOf(std::string(100000, '['), "a[0]"), 0);
}

TEST(ContentFaults, TellLevelsAndStopsFromOne) {
  EXPECT_EQ(levelgen::readableWhere("levels[12].stops[2].side"), "level 13, stop 3, side");
  EXPECT_EQ(levelgen::readableWhere("levels[18].crossings[0].vehicles"), "level 19, crossings[0].vehicles");
  EXPECT_EQ(levelgen::readableWhere("trains[0].body[1]"), "trains[0].body[1]");
  EXPECT_EQ(levelgen::readableWhere("trees.count"), "trees.count");
  EXPECT_EQ(levelgen::readableWhere("Red Commuter"), "Red Commuter");
}

}  // namespace
