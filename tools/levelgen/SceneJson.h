#pragma once
// Small builders for the scene file's objects, components, references and bindings. Keys come
// out in insertion order and numbers rounded to a millimetre, so the same input always gives
// the same bytes. Obj::add checks each component against the registry (checkComponent).
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace levelgen {

using Json = nlohmann::ordered_json;

double tidy(double v);  // rounded to 1e-3, without a negative zero
Json vec(const glm::dvec2& v);
Json vec(const glm::dvec3& v);
Json rgba(const std::array<double, 4>& c);
Json rgba(double r, double g, double b, double a = 1.0);

Json ref(const std::string& id);
Json ref(const std::string& id, const std::string& component);
Json refs(const std::vector<std::string>& ids);
Json refs(const std::vector<std::string>& ids, const std::string& component);
Json binding(const std::string& target, const std::string& component, const std::string& method);
Json binding(const std::string& target, const std::string& component, const std::string& method, Json arg);
Json component(const std::string& type);
// A scene as its file holds it: an object with children spans lines (its children indented one
// space further), anything else is one compact line. A third of the size of a fully indented
// dump, so loading it holds less text at once, and still one object a line to read or grep.
std::string sceneText(const Json& scene);

// Every component written goes through the game's registry: its type must be registered and
// each key one of the type's fields (or "enabled"), holding a value of the field's kind.
// Throws std::runtime_error naming the object, the type and the key. The registry must be
// filled first (app::registerAllTypes).
void checkComponent(const Json& c, const std::string& object);

class Obj {
 public:
  Obj(std::string id, std::string name);
  const std::string& id() const { return id_; }

  Obj& tag(const std::string& t);
  Obj& active(bool a);
  Obj& pos(const glm::dvec3& p);
  Obj& rot(const glm::dvec3& eulerDegrees);
  Obj& scale(const glm::dvec3& s);
  Obj& add(Json component);
  // Sets `field` of this object's component of `type` (checked like add); throws when the
  // object has no such component.
  Obj& set(const std::string& type, const std::string& field, Json value);
  Obj& child(Obj c);
  Json json() const;

 private:
  std::string id_;
  Json head_;
  Json components_ = Json::array();
  std::vector<Obj> children_;
};

}  // namespace levelgen
