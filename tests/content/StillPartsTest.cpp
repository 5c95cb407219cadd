// The scenery's still parts are folded into one MeshGroup on their parent: plain, opaque,
// untextured leaves of a building or station, with their place, turn, size and colour;
// whatever is referred to, tagged, switched off, textured, blended, has children of its own or
// sits under a parent with behaviour keeps its object, and so does everything outside the
// scenery.
#include <gtest/gtest.h>

#include "SceneJson.h"
#include "StillParts.h"

namespace {

using levelgen::Json;

// The position, the scale and the default colour each differ from axis to axis, so a fold that
// swapped two numbers would fail the comparison of placements. Left at its defaults, a leaf meets
// every condition for being folded, so a case has to change only one trait to test one rule.
Json leaf(const std::string& id, const std::string& mesh = "box", Json color = Json::array({0.5, 0.4, 0.3, 1.0})) {
  return Json{{"id", id}, {"name", id}, {"position", {1, 2, 3}}, {"rotation", {0, 90, 0}}, {"scale", {2, 1, 0.5}},
              {"components", Json::array({Json{{"type", "MeshRenderer"}, {"enabled", true}, {"mesh", mesh}, {"color", color}}})}};
}

// A holder starts without any components, so a component found on it after the fold was put there
// by the fold.
Json holder(const std::string& id, Json kids) { return Json{{"id", id}, {"name", id}, {"children", std::move(kids)}}; }

// A missing list of children counts as an empty one, because a parent whose leaves were all folded
// no longer has the key.
std::vector<std::string> childIds(const Json& o) {
  std::vector<std::string> out;
  for (const Json& c : o.value("children", Json::array())) out.push_back(c["id"].get<std::string>());
  return out;
}

TEST(StillParts, PlainLeavesOfTheSceneryBecomeOneGroupAndTheRestStays) {
  struct Case {
    const char* name;
    Json odd;           // the third child beside two plain leaves
    bool oddFolded;
  };
  // The variants keep the same id and differ from a plain leaf in one respect each, so a wrong
  // result points at one rule.
  Json tagged = leaf("c");
  tagged["tag"] = "Sign";
  Json off = leaf("c");
  off["active"] = false;
  Json textured = leaf("c");
  textured["components"][0]["texture"] = "sign:Maple";
  // This one has no mesh of its own; its two leaves are plain, yet they must not pull it into the
  // group of the building above.
  Json parent = holder("c", Json::array({leaf("c1"), leaf("c2")}));
  Json behaviour = leaf("c");
  behaviour["components"].push_back(Json{{"type", "AudioSource"}});
  const Case cases[] = {
      {"a third plain leaf", leaf("c"), true},
      {"referred to", leaf("referred"), false},
      {"tagged", tagged, false},
      {"switched off", off, false},
      {"textured", textured, false},
      {"blended", leaf("c", "box", Json::array({1, 1, 1, 0.5})), false},
      {"a soft shadow", leaf("c", "blob"), false},
      {"the ground", leaf("c", "plane"), false},
      {"with children", parent, false},
      {"with behaviour", behaviour, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second object is there in every case, but its reference names an id that only one case
    // gives to its leaf. Being mentioned in another object's component is thus the sole difference
    // between that leaf and a plain one.
    Json scene{{"name", "S"},
               {"objects", Json::array({holder("building3", Json::array({leaf("a"), leaf("b"), c.odd})),
                                        Json{{"id", "user"}, {"name", "user"}, {"components", Json::array({Json{{"type", "X"}, {"target", Json{{"ref", "referred"}}}}})}}})}};
    levelgen::foldStillParts(scene);
    const Json& b = scene["objects"][0];
    // The test has to stop here if nothing was folded: b is const, and indexing a const Json by a
    // missing key is undefined.
    ASSERT_TRUE(b.contains("components"));
    const Json& g = b["components"][0];
    EXPECT_EQ(g["type"], "MeshGroup");
    const std::size_t parts = c.oddFolded ? 3 : 2;
    EXPECT_EQ(g["meshes"].size(), parts);
    // A part takes 13 numbers: three each for position, rotation and scale, then four for the
    // colour. Three parts make 39 and two make 26.
    ASSERT_EQ(g["placements"].size(), parts * 13);
    EXPECT_EQ(g["placements"], [&] {
      Json p = Json::array();
      for (std::size_t i = 0; i < parts; ++i)
        for (double x : {1.0, 2.0, 3.0, 0.0, 90.0, 0.0, 2.0, 1.0, 0.5, 0.5, 0.4, 0.3, 1.0}) p.push_back(x);
      return p;
    }());
    // The odd child either joins the group, leaving no ids, or is the one child left after a and b
    // are gone.
    EXPECT_EQ(childIds(b), c.oddFolded ? std::vector<std::string>{} : std::vector<std::string>{c.odd["id"].get<std::string>()});
    EXPECT_EQ(b.contains("children"), !c.oddFolded) << "an emptied list of children is left out";
  }
}

TEST(StillParts, OneLeafAloneOrAnythingOutsideTheSceneryIsLeftAsItIs) {
  const Json scene{{"name", "S"},
                   {"objects", Json::array({holder("building1", Json::array({leaf("walls")})),
                                            holder("tree1", Json::array({leaf("trunk"), leaf("crown")})),
                                            holder("st1_0_zone_ends", Json::array({leaf("bar"), leaf("post")})),
                                            holder("Stations", Json::array({holder("st2_1_station", Json::array({leaf("deck"), leaf("line"),
                                                                                      holder("st2_1_station_crowd0", Json::array({leaf("legs"), leaf("head")}))}))}))})}};
  // The fold edits the scene in place, so it works on a copy and the original stays as the
  // yardstick.
  Json folded = scene;
  levelgen::foldStillParts(folded);
  EXPECT_EQ(folded["objects"][0], scene["objects"][0]) << "a single part is not worth a group";
  EXPECT_EQ(folded["objects"][1], scene["objects"][1]) << "trees keep their parts, instanced with all the others";
  EXPECT_EQ(folded["objects"][2], scene["objects"][2]) << "not scenery";
  const Json& station = folded["objects"][3]["children"][0];
  EXPECT_EQ(station["components"][0]["meshes"], Json::array({"box", "box"})) << "a station deep in the tree";
  // The crowd was the third child; with deck and line folded away it moves to index 0, so the two
  // sides use different indices.
  EXPECT_EQ(station["children"][0], scene["objects"][3]["children"][0]["children"][2]) << "its waiting people keep theirs";
}

}  // namespace
