/*
 * Builds the first scene as JSON and reads the tag it needs from the build settings. The two
 * functions share no state: advertManagerTag validates the file and returns a non-empty tag, while
 * buildStartupScene puts the tag it is given on the manager object without checking it. The scene
 * has three root objects: a camera, the manager and a canvas with two texts.
 */
#include "Startup.h"

#include <fstream>

#include "Content.h"

namespace levelgen {
namespace {

// Both anchors take the same point, so the box keeps a fixed size around it and sizeDelta is that
// whole size.
Json rect(const glm::dvec2& anchor, const glm::dvec2& size, const glm::dvec2& at = {0, 0}) {
  Json r = component("RectTransform");
  r["anchorMin"] = vec(anchor);
  r["anchorMax"] = vec(anchor);
  r["pivot"] = vec(glm::dvec2(0.5, 0.5));
  r["anchoredPosition"] = vec(at);
  r["sizeDelta"] = vec(size);
  return r;
}

Json text(const std::string& s, int size) {
  Json t = component("Text");
  t["text"] = s;
  t["fontSize"] = size;
  t["alignment"] = 4;
  t["color"] = rgba(0.95, 0.96, 0.98);
  return t;
}

}  // namespace

Json buildStartupScene(const std::string& tag) {
  Json camera = component("Camera");
  camera["depth"] = 0.0;
  camera["clearColor"] = rgba(0.06, 0.08, 0.12);
  Obj cam("camera", "Main Camera");
  cam.tag("MainCamera").add(std::move(camera));

  Obj manager("admanager", "AdManager");
  manager.tag(tag).add(component("AdCacheTimer"));

  Json canvas = component("Canvas");
  canvas["sortingOrder"] = 0;
  Obj title("title", "Title");
  title.add(rect({0.5, 0.55}, {900, 120})).add(text("Next Stop", 72));
  Obj loading("loading", "Loading");
  loading.add(rect({0.5, 0.4}, {600, 60})).add(text("Loading...", 28));
  Obj ui("canvas", "Canvas");
  ui.add(std::move(canvas)).child(std::move(title)).child(std::move(loading));

  Json scene;
  scene["name"] = "Startup";
  Json objects = Json::array();
  for (const Obj* o : {&cam, &manager, &ui}) objects.push_back(o->json());
  scene["objects"] = std::move(objects);
  return scene;
}

std::string advertManagerTag(const std::filesystem::path& buildFile) {
  std::ifstream in(buildFile, std::ios::binary);
  if (!in) throw ContentError(buildFile.string() + ": cannot be read");
  // With exceptions off, malformed text yields a discarded value, so it ends in the same
  // ContentError as a document that is not an object.
  const Json doc = Json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw ContentError(buildFile.string() + ": not a JSON object");
  const auto settings = doc.find("settings");
  // The order matters: the earlier tests guard the later ones, since indexing a const object with
  // an absent key is undefined.
  if (settings == doc.end() || !settings->is_object() || !settings->contains("advertManagerTag") ||
      !(*settings)["advertManagerTag"].is_string() || (*settings)["advertManagerTag"].get<std::string>().empty())
    throw ContentError(buildFile.string() + ": settings.advertManagerTag is needed for the Startup scene");
  return (*settings)["advertManagerTag"].get<std::string>();
}

}  // namespace levelgen
