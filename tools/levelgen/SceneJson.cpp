#include "SceneJson.h"

#include <cmath>

namespace levelgen {

double tidy(double v) {
  const double r = std::round(v * 1000.0) / 1000.0;
  return r == 0.0 ? 0.0 : r;
}

Json vec(const glm::dvec2& v) { return Json::array({tidy(v.x), tidy(v.y)}); }
Json vec(const glm::dvec3& v) { return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }
Json rgba(const std::array<double, 4>& c) { return Json::array({tidy(c[0]), tidy(c[1]), tidy(c[2]), tidy(c[3])}); }
Json rgba(double r, double g, double b, double a) { return rgba(std::array<double, 4>{r, g, b, a}); }

Json ref(const std::string& id) { return Json{{"ref", id}}; }
Json ref(const std::string& id, const std::string& component) { return Json{{"ref", id}, {"component", component}}; }

Json refs(const std::vector<std::string>& ids) {
  Json out = Json::array();
  for (const auto& id : ids) out.push_back(id.empty() ? Json(nullptr) : ref(id));
  return out;
}

Json refs(const std::vector<std::string>& ids, const std::string& comp) {
  Json out = Json::array();
  for (const auto& id : ids) out.push_back(id.empty() ? Json(nullptr) : ref(id, comp));
  return out;
}

Json binding(const std::string& target, const std::string& comp, const std::string& method) {
  return Json{{"target", target}, {"component", comp}, {"method", method}};
}

Json binding(const std::string& target, const std::string& comp, const std::string& method, Json arg) {
  Json b = binding(target, comp, method);
  b["arg"] = std::move(arg);
  return b;
}

Json component(const std::string& type) { return Json{{"type", type}, {"enabled", true}}; }

Obj::Obj(std::string id, std::string name) : id_(std::move(id)) {
  head_["id"] = id_;
  head_["name"] = std::move(name);
}

Obj& Obj::tag(const std::string& t) {
  head_["tag"] = t;
  return *this;
}
Obj& Obj::active(bool a) {
  head_["active"] = a;
  return *this;
}
Obj& Obj::pos(const glm::dvec3& p) {
  head_["position"] = vec(p);
  return *this;
}
Obj& Obj::rot(const glm::dvec3& e) {
  const auto wrap = [](double d) {
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360.0 : d;
  };
  head_["rotation"] = vec(glm::dvec3(wrap(e.x), wrap(e.y), wrap(e.z)));
  return *this;
}
Obj& Obj::scale(const glm::dvec3& s) {
  head_["scale"] = vec(s);
  return *this;
}
Obj& Obj::add(Json c) {
  components_.push_back(std::move(c));
  return *this;
}
Obj& Obj::child(Obj c) {
  children_.push_back(std::move(c));
  return *this;
}

Json Obj::json() const {
  Json j = head_;
  if (!components_.empty()) j["components"] = components_;
  if (!children_.empty()) {
    Json kids = Json::array();
    for (const Obj& c : children_) kids.push_back(c.json());
    j["children"] = std::move(kids);
  }
  return j;
}

}  // namespace levelgen
