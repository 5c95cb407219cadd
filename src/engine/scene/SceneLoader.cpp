#include "engine/scene/SceneLoader.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/FieldRuleCheck.h"

namespace engine {
namespace {

// Ordered, so that fields are set and faults reported in file order.
using json = nlohmann::ordered_json;

const char* kindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a bool";
    // The library has several number types (signed, unsigned, floating), which is why numbers are
    // handled in the default branch.
    default: return v.is_number() ? "a number" : "something else";
  }
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Whether `v` nests arrays or objects more than `levels` deep; it looks no deeper than that.
bool nestsDeeper(const json& v, int levels) {
  if (!v.is_structured()) return false;
  if (levels == 0) return true;
  for (const json& e : v)
    if (nestsDeeper(e, levels - 1)) return true;
  return false;
}

// "at line L, column C: what went wrong" out of nlohmann's message.
std::string parseErrorText(const std::string& what) {
  const auto at = what.find("at line ");
  if (at != std::string::npos) return "not valid JSON " + what.substr(at);
  const auto close = what.find("] ");
  return "not valid JSON: " + (close == std::string::npos ? what : what.substr(close + 2));
}

// Arrays and objects nest at most this deep in a scene file (objects at kMaxSceneDepth take
// about twice that). Deeper text is refused: copying and packing values recurse, and a tree
// nested without end would run the stack out.
constexpr int kMaxNesting = 512;
const std::string kTooDeep = "arrays and objects nested deeper than " + std::to_string(kMaxNesting) + " levels";

// Where a SAX reader puts a value it has read: into `slot` while nothing is open, at the end
// of the innermost open array, or as the value of the key just read in the innermost object.
template <typename V>
json* placeValue(const std::vector<json*>& open, json* slot, json* element, V&& v) {
  if (!open.empty() && open.back()->is_array()) {
    auto& items = open.back()->get_ref<json::array_t&>();
    items.emplace_back(std::forward<V>(v));
    return &items.back();
  }
  json* at = open.empty() ? slot : element;
  *at = json(std::forward<V>(v));
  return at;
}

// The tree json::parse builds, refused past kMaxNesting.
class Tree {
 public:
  explicit Tree(json& root) : root_(root) {}

  bool null() { return place(nullptr); }
  bool boolean(bool v) { return place(v); }
  bool number_integer(json::number_integer_t v) { return place(v); }
  bool number_unsigned(json::number_unsigned_t v) { return place(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return place(v); }
  bool string(json::string_t& v) { return place(v); }
  bool binary(json::binary_t& v) { return place(json::binary(v)); }
  bool start_object(std::size_t) { return open(json::value_t::object); }
  bool key(json::string_t& k) {
    element_ = &(*open_.back())[k];  // a repeated key keeps its first place and its last value
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(json::value_t::array); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const json::exception& e) {
    error_ = e.what();
    return false;
  }

  const std::string& error() const { return error_; }
  bool tooDeep() const { return tooDeep_; }

 private:
  json& root_;
  std::vector<json*> open_;  // the arrays and objects being read, innermost last
  json* element_ = nullptr;  // in the innermost object: the value of the key just read
  json* last_ = nullptr;
  std::string error_;
  bool tooDeep_ = false;

  template <typename V>
  bool place(V&& v) {
    last_ = placeValue(open_, &root_, element_, std::forward<V>(v));
    return true;
  }
  bool open(json::value_t kind) {
    if (open_.size() >= std::size_t(kMaxNesting)) {
      tooDeep_ = true;
      return false;
    }
    place(kind);
    open_.push_back(last_);
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }
};

// The whole tree of `text`; false with what is wrong with it.
bool readTree(std::string_view text, json& doc, std::string& why) {
  Tree tree(doc);
  if (json::sax_parse(text.begin(), text.end(), &tree)) return true;
  why = tree.tooDeep() ? kTooDeep : parseErrorText(tree.error());
  return false;
}

Component* firstOf(const GameObject& o, const TypeInfo& t) {
  // Components marked destroyed can still be in the list, so they are passed over. The result
  // stays owned by the object.
  for (const auto& c : o.components())
    if (!c->isDestroyed() && t.isInstance(*c)) return c.get();
  return nullptr;
}

// A key missing from these sets is a fatal fault, so a new key has to be added here as well as to
// the code that reads it.
const std::unordered_set<std::string_view> kSceneKeys = {"name", "skybox", "objects"};
const std::unordered_set<std::string_view> kObjectKeys = {"id",       "name",  "tag",        "active",  "position",
                                                          "rotation", "scale", "components", "children"};

class Loader {
 public:
  Loader(const std::string& file, SceneLoadResult& out) : file_(file), out_(out) {}

  // Builds into `into` when given (its objects stay, the file's come after), else a new scene.
  void run(std::string_view text, const std::string& sceneName, Scene* into = nullptr) {
    // The parsed tree has to live until build() returns, because the pending fields point at
    // values inside it.
    json doc;
    if (parse(text, doc)) build(doc, sceneName, into);
  }

  // Builds a new scene while reading the text, holding only the object being read as a tree
  // (and its ancestors' fields), so that the whole file's tree is never held. That needs every
  // object's "children", and the scene's "objects", after the rest of its keys, as the game's
  // own files have them. False when the text is not like that, or has a fault in its JSON:
  // nothing is built then, and run() reads it whole.
  bool stream(std::string_view text, const std::string& sceneName) {
    Stream reader(*this, sceneName);
    if (!json::sax_parse(text.begin(), text.end(), &reader) || !reader.done()) return false;
    finish();
    return true;
  }

  bool fatal() const { return fatal_; }

 private:
  bool parse(std::string_view text, json& doc) {
    std::string why;
    if (readTree(text, doc, why)) return true;
    form("", "", why);
    return false;
  }

  void build(json& doc, const std::string& sceneName, Scene* into) {
    if (!begin(doc, sceneName, into)) return;
    json* objects = &doc["objects"];
    for (std::size_t i = 0; i < objects->size(); ++i)
      buildObject((*objects)[i], nullptr, "", "objects[" + std::to_string(i) + "]", 1);
    finish();
  }

  // The scene and its own keys; the "objects" array, or nullptr after a form fault.
  const json* begin(const json& doc, const std::string& sceneName, Scene* into) {
    if (!doc.is_object()) {
      form("", "", std::string("the top level is not a JSON object (it is ") + kindOf(doc) + ")");
      return nullptr;
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
      form("", "", "no \"objects\" array at the top level");
      return nullptr;
    }
    if (into) {
      scene_ = into;
    } else {
      owned_ = std::make_unique<Scene>(sceneName, file_);
      scene_ = owned_.get();
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (!kSceneKeys.count(it.key())) form("", it.key(), "unknown key at the top level");
    }
    if (auto sky = doc.find("skybox"); sky != doc.end()) {
      if (sky->is_string()) scene_->skybox = sky->get<std::string>();
      else data("", "skybox", std::string("expected a string, got ") + kindOf(*sky));
    }
    if (auto name = doc.find("name"); name != doc.end() && !name->is_string())
      data("", "name", std::string("expected a string, got ") + kindOf(*name));
    return &*objects;
  }

  // Every object exists now: fields (and so references) can be set.
  void finish() {
    for (const Pending& p : pending_) applyField(p);
    for (const Built& b : built_)
      for (RuleFault& r : checkFieldRules(*b.type, *b.component)) data(*b.path, r.field, std::move(r.message));

    if (!fatal_) out_.scene = std::move(owned_);
  }

  struct Pending {
    Component* component;
    const FieldInfo* field;
    std::size_t at, size;     // the value, in values_
    std::unique_ptr<json> deep;  // instead, a value nested too deep to pack (a fault in the file)
    const std::string* path;  // the object's, in paths_
    std::size_t index;        // of the component on its object
  };
  struct Built {
    Component* component;
    const TypeInfo* type;
    const std::string* path;
  };
  // The path is kept so that a duplicate id can be reported with the place of its first use.
  struct IdEntry {
    GameObject* object;
    const std::string* path;
  };

  // The reader behind stream(): JSON events in, objects out. The scene and each object are
  // kept as a tree of their keys until their "objects" or "children" array opens; then they are
  // built as build() builds them (the array left out) and the array's elements follow one by
  // one. An element that is no object, or lies too deep, and every other value is read whole.
  class Stream {
   public:
    Stream(Loader& loader, const std::string& sceneName) : l_(loader), sceneName_(sceneName) {}
    bool done() const { return done_; }

    bool null() { return value(nullptr); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(json::number_integer_t v) { return value(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return value(v); }
    bool string(json::string_t& v) { return value(v); }
    bool binary(json::binary_t&) { return false; }
    bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

    bool start_object(std::size_t) {
      if (++nesting_ > kMaxNesting) return false;  // run() says so
      if (capturing()) return open(json::value_t::object);
      if (frames_.empty()) {
        if (done_) return false;
        frames_.push_back(Frame{Kind::Scene});
        return true;
      }
      Frame& f = frames_.back();
      if (f.kind == Kind::List) {
        Frame node{Kind::Node};
        node.parent = f.parent;
        node.parentPath = f.parentPath;
        node.where = f.label + "[" + std::to_string(f.next++) + "]";
        node.depth = f.depth;
        if (node.depth > kMaxSceneDepth) return captureElement(f, json::value_t::object);
        frames_.push_back(std::move(node));
        return true;
      }
      if (!f.awaitingList) return false;  // not reachable: a key comes first
      f.awaitingList = false;
      slot_ = &f.head[f.kind == Kind::Scene ? "objects" : "children"];
      return open(json::value_t::object);
    }

    bool key(json::string_t& k) {
      if (capturing()) {
        element_ = &(*open_.back())[k];
        return true;
      }
      Frame& f = frames_.back();
      if (f.listed) return false;  // a key after the list: read the text whole instead
      const char* list = f.kind == Kind::Scene ? "objects" : "children";
      if (k == list) {
        if (f.head.contains(list)) return false;  // twice: the last one counts, in the first one's place
        f.awaitingList = true;
        return true;
      }
      slot_ = &f.head[k];
      return true;
    }

    bool end_object() {
      --nesting_;
      if (capturing()) return close();
      Frame f = std::move(frames_.back());
      frames_.pop_back();
      if (f.kind == Kind::Scene) {
        done_ = f.listed;  // without a list to stream, run() reports what is wrong
        return f.listed;
      }
      if (!f.listed) l_.buildObject(f.head, f.parent, *f.parentPath, f.where, f.depth);
      return true;
    }

    bool start_array(std::size_t) {
      if (++nesting_ > kMaxNesting) return false;
      if (capturing()) return open(json::value_t::array);
      if (frames_.empty()) return false;  // a top level that is no object
      Frame& f = frames_.back();
      if (f.kind == Kind::List) return captureElement(f, json::value_t::array);
      if (!f.awaitingList) return false;
      f.awaitingList = false;
      f.listed = true;
      Frame list{Kind::List};
      if (f.kind == Kind::Scene) {
        f.head["objects"] = json::array();
        if (!l_.begin(f.head, sceneName_, nullptr)) return false;
        list.parentPath = &kNoPath;
        list.label = "objects";
        list.depth = 1;
      } else {
        const auto [o, path] = l_.buildObject(f.head, f.parent, *f.parentPath, f.where, f.depth);
        list.parent = o;
        list.parentPath = path;
        list.label = "children";
        list.depth = f.depth + 1;
      }
      f.head = json();  // built: its keys are no longer needed
      frames_.push_back(std::move(list));
      return true;
    }

    bool end_array() {
      --nesting_;
      if (capturing()) return close();
      frames_.pop_back();
      return true;
    }

   private:
    enum class Kind { Scene, Node, List };
    struct Frame {
      explicit Frame(Kind k) : kind(k) {}
      Kind kind;
      json head = json::object();  // Scene, Node: the keys read so far, the list left out
      bool awaitingList = false;   // Scene, Node: the key just read names the list
      bool listed = false;         // Scene, Node: the list has opened (so it is built)
      GameObject* parent = nullptr;          // Node, List: of the objects in it
      const std::string* parentPath = nullptr;
      std::string label;           // List: "objects" or "children"
      std::string where;           // Node: "objects[3]", "children[0]"
      std::size_t next = 0;        // List: the next element's index
      int depth = 1;               // Node: its own; List: its elements'
    };
    static inline const std::string kNoPath;

    Loader& l_;
    const std::string& sceneName_;
    std::vector<Frame> frames_;
    bool done_ = false;
    int nesting_ = 0;  // arrays and objects open
    // A value read whole: into `slot_` (a key's value, or element_ for a list's element).
    json* slot_ = nullptr;
    std::vector<json*> open_;  // its arrays and objects being read, innermost last
    json* element_ = nullptr;  // in the innermost object: the value of the key just read
    json wholeElement_;        // a list's element that is no object (or too deep)
    bool elementCaptured_ = false;
    Frame elementAt_{Kind::Node};

    bool capturing() const { return slot_ != nullptr || !open_.empty(); }

    // The list's element `index` is read whole into wholeElement_, and built once complete.
    void captureElementAt(const Frame& list, std::size_t index) {
      elementAt_ = Frame{Kind::Node};
      elementAt_.parent = list.parent;
      elementAt_.parentPath = list.parentPath;
      elementAt_.depth = list.depth;
      elementAt_.where = list.label + "[" + std::to_string(index) + "]";
      elementCaptured_ = true;
      slot_ = &wholeElement_;
    }

    bool captureElement(Frame& list, json::value_t kind) {
      // A too-deep object took its index when it opened; anything else takes it now.
      captureElementAt(list, kind == json::value_t::object ? list.next - 1 : list.next++);
      return open(kind);
    }

    template <typename V>
    json* place(V&& v) {
      return placeValue(open_, slot_, element_, std::forward<V>(v));
    }

    template <typename V>
    bool value(V&& v) {
      if (!capturing()) {
        if (frames_.empty()) return false;  // a top level that is no object
        Frame& f = frames_.back();
        if (f.kind == Kind::List) {
          captureElementAt(f, f.next++);
        } else if (f.awaitingList) {
          f.awaitingList = false;
          slot_ = &f.head[f.kind == Kind::Scene ? "objects" : "children"];
        } else {
          return false;  // not reachable: a value in a scene or object follows its key
        }
      }
      place(std::forward<V>(v));
      return open_.empty() ? captured() : true;
    }

    bool open(json::value_t kind) {
      open_.push_back(place(kind));
      return true;
    }

    bool close() {
      open_.pop_back();
      return open_.empty() ? captured() : true;
    }

    // The value read whole is complete.
    bool captured() {
      slot_ = nullptr;
      if (elementCaptured_) {
        elementCaptured_ = false;
        l_.buildObject(wholeElement_, elementAt_.parent, *elementAt_.parentPath, elementAt_.where, elementAt_.depth);
        wholeElement_ = json();
      }
      return true;
    }
  };

  const std::string& file_;
  SceneLoadResult& out_;
  std::unique_ptr<Scene> owned_;
  Scene* scene_ = nullptr;
  bool fatal_ = false;
  std::deque<std::string> paths_;  // stable storage for object paths
  std::unordered_map<std::string, IdEntry> ids_;
  std::vector<Pending> pending_;
  // The pending fields' values, packed (CBOR keeps every value and kind as read) in one block
  // rather than as trees among the objects.
  std::vector<std::uint8_t> values_;
  std::vector<Built> built_;  // every component, for the field rules once all is set

  void fault(bool fatal, const std::string& path, const std::string& field, std::string message) {
    out_.faults.push_back(SceneFault{fatal, file_, path, field, std::move(message)});
    // Once set, the flag stays set; a later data fault cannot clear it.
    fatal_ = fatal_ || fatal;
  }
  // For faults in the structure of the file, such as unknown keys, types or fields and duplicate
  // ids. One of these is enough to withhold a new scene.
  void form(const std::string& path, const std::string& field, std::string message) {
    fault(true, path, field, std::move(message));
  }
  // For faults in single values, where loading can go on with a default, a clamped number or an
  // empty reference.
  void data(const std::string& path, const std::string& field, std::string message) {
    fault(false, path, field, std::move(message));
  }

  // ---- pass 1: objects and components ----------------------------------------------------

  // The object made and its path; nulls when `j` is no object or lies too deep.
  std::pair<GameObject*, const std::string*> buildObject(json& j, GameObject* parent,
                                                         const std::string& parentPath, const std::string& where,
                                                         int depth) {
    if (!j.is_object()) {
      form(parentPath, where, std::string("expected an object, got ") + kindOf(j));
      return {nullptr, nullptr};
    }
    if (depth > kMaxSceneDepth) {
      form(parentPath, where, "objects nested deeper than " + std::to_string(kMaxSceneDepth) + " levels");
      return {nullptr, nullptr};
    }
    std::string name = "?";
    auto n = j.find("name");
    if (n == j.end()) form(parentPath, where, "object has no \"name\"");
    else if (!n->is_string()) form(parentPath, where + ".name", std::string("expected a string, got ") + kindOf(*n));
    else name = n->get<std::string>();
    // A nameless object is still built, so that the rest of its data gets checked.
    GameObject* o = scene_->createObject(name, parent);
    const std::string& path = paths_.emplace_back(parentPath + "/" + name);

    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!kObjectKeys.count(it.key())) form(path, it.key(), "unknown key on an object");
    }
    readId(j, *o, path);
    if (auto t = j.find("tag"); t != j.end()) {
      if (t->is_string()) o->setTag(t->get<std::string>());
      else data(path, "tag", std::string("expected a string, got ") + kindOf(*t));
    }
    if (auto a = j.find("active"); a != j.end()) {
      if (a->is_boolean()) o->setActive(a->get<bool>());
      else data(path, "active", std::string("expected a bool, got ") + kindOf(*a));
    }
    Vec3 v;
    if (auto p = j.find("position"); p != j.end() && readVec(*p, &v[0], 3, path, "position"))
      o->setLocalPosition(v);
    if (auto r = j.find("rotation"); r != j.end() && readVec(*r, &v[0], 3, path, "rotation"))
      o->setLocalEulerAngles(v);
    if (auto s = j.find("scale"); s != j.end() && readVec(*s, &v[0], 3, path, "scale")) o->setLocalScale(v);

    if (auto cs = j.find("components"); cs != j.end()) {
      if (!cs->is_array()) form(path, "components", std::string("expected an array, got ") + kindOf(*cs));
      else
        for (std::size_t i = 0; i < cs->size(); ++i) buildComponent((*cs)[i], *o, path, i);
    }
    if (auto ch = j.find("children"); ch != j.end()) {
      if (!ch->is_array()) form(path, "children", std::string("expected an array, got ") + kindOf(*ch));
      else
        for (std::size_t i = 0; i < ch->size(); ++i)
          buildObject((*ch)[i], o, path, "children[" + std::to_string(i) + "]", depth + 1);
    }
    return {o, &path};
  }

  void readId(const json& j, GameObject& o, const std::string& path) {
    auto id = j.find("id");
    if (id == j.end()) return;
    if (!id->is_string()) {
      data(path, "id", std::string("expected a string, got ") + kindOf(*id));
      return;
    }
    const std::string& s = id->get_ref<const std::string&>();
    // The first object keeps the id. The second is not given a file id, and the stored path tells
    // where the id was first used.
    auto [it, fresh] = ids_.try_emplace(s, IdEntry{&o, &path});
    if (!fresh) {
      form(path, "id", "duplicate id " + quoted(s) + " (first on " + *it->second.path + ")");
      return;
    }
    o.setFileId(s);
  }

  void buildComponent(json& j, GameObject& o, const std::string& path, std::size_t index) {
    const std::string where = "components[" + std::to_string(index) + "]";
    if (!j.is_object()) {
      form(path, where, std::string("expected an object, got ") + kindOf(j));
      return;
    }
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) {
      form(path, where + ".type", "component has no \"type\" name");
      return;
    }
    const std::string& typeName = t->get_ref<const std::string&>();
    const TypeInfo* type = Registry::global().find(typeName);
    if (!type) {
      form(path, where + ".type", "unknown component type " + quoted(typeName));
      return;
    }
    if (!type->create) {
      form(path, where + ".type", "component type " + quoted(typeName) + " cannot be made from scene data");
      return;
    }
    Component* c = o.addComponent(type->create());
    built_.push_back(Built{c, type, &path});
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type") continue;
      if (key == "enabled") {
        if (it->is_boolean()) c->setEnabled(it->get<bool>());
        else data(path, where + ".enabled", std::string("expected a bool, got ") + kindOf(*it));
        continue;
      }
      const FieldInfo* f = type->field(key);
      if (!f) {
        form(path, where + "." + key, typeName + " has no field " + quoted(key));
        continue;
      }
      // Packing recurses into the value; one nested far deeper than any field takes is kept as it is.
      if (nestsDeeper(it.value(), 32)) {
        pending_.push_back(Pending{c, f, 0, 0, std::make_unique<json>(std::move(it.value())), &path, index});
        continue;
      }
      const std::size_t at = values_.size();
      json::to_cbor(it.value(), values_);
      pending_.push_back(Pending{c, f, at, values_.size() - at, nullptr, &path, index});
    }
  }

  // ---- values ------------------------------------------------------------------------------

  bool readVec(const json& v, float* out, int n, const std::string& path, const std::string& field) {
    // The array must have exactly n numbers. Otherwise nothing is written to out and the caller's
    // vector keeps its contents.
    bool ok = v.is_array() && v.size() == static_cast<std::size_t>(n);
    for (std::size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
    if (!ok) {
      data(path, field, "expected an array of " + std::to_string(n) + " numbers, got " +
                            (v.is_array() ? "[" + std::to_string(v.size()) + " elements]" : kindOf(v)));
      return false;
    }
    for (int i = 0; i < n; ++i) {
      // All elements are known to be numbers here, so an oversized one is reported and clamped
      // while the rest of the vector is still used.
      std::optional<float> f = toFloat(v[static_cast<std::size_t>(i)], path, field);
      out[i] = f.value_or(0.0f);
    }
    return true;
  }

  // Returns nothing only when the value is not a number, in which case the caller leaves the field
  // as it is. Any number gives a result, clamped or rounded with a data fault if necessary.
  std::optional<int> toInt(const json& v, const std::string& path, const std::string& field) {
    if (!v.is_number()) {
      data(path, field, std::string("expected an int, got ") + kindOf(v));
      return std::nullopt;
    }
    // Unsigned values are handled first because the largest do not fit a signed 64-bit integer.
    // 3000000000 is reported and becomes 2147483647.
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
      data(path, field, v.dump() + " is out of range; clamped to " + std::to_string(INT_MAX));
      return INT_MAX;
    }
    // A double holds integers exactly up to 2^53, far beyond the int range, so the comparison with
    // the int limits is not blurred by the conversion.
    const double d = v.is_number_integer() ? static_cast<double>(v.get<std::int64_t>()) : v.get<double>();
    if (d > static_cast<double>(INT_MAX) || d < static_cast<double>(INT_MIN)) {
      const int clamped = d > 0 ? INT_MAX : INT_MIN;
      data(path, field, v.dump() + " is out of range; clamped to " + std::to_string(clamped));
      return clamped;
    }
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4, each with a fault, while 2.0
    // passes silently as 2.
    const double r = std::nearbyint(d);  // halves to even
    if (r != d) data(path, field, v.dump() + " is not an integer; rounded to " + std::to_string(static_cast<int>(r)));
    return static_cast<int>(r);
  }

  std::optional<float> toFloat(const json& v, const std::string& path, const std::string& field) {
    if (!v.is_number()) {
      data(path, field, std::string("expected a number, got ") + kindOf(v));
      return std::nullopt;
    }
    const double d = v.get<double>();
    // Tested while still a double, because converting a value beyond the float range is undefined.
    // 1e39 becomes FLT_MAX and -1e39 becomes -FLT_MAX.
    if (std::fabs(d) > static_cast<double>(FLT_MAX)) {
      data(path, field, v.dump() + " is out of range; clamped");
      return d > 0 ? FLT_MAX : -FLT_MAX;
    }
    return static_cast<float>(d);
  }

  // Returns a pointer into the parsed tree, valid as long as the tree is, or null when there is no
  // "ref" string.
  static const std::string* refId(const json& v) {
    if (!v.is_object()) return nullptr;
    auto r = v.find("ref");
    return r != v.end() && r->is_string() ? &r->get_ref<const std::string&>() : nullptr;
  }

  GameObject* lookup(const std::string& id) const {
    // Only ids read from this file are known. When building into an existing scene, the objects
    // already there cannot be referenced.
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second.object;
  }

  static std::string dangling(const std::string& id) { return "no object with id " + quoted(id) + " in this file"; }

  // Null or {"ref": id}; every fault is reported and leaves nullptr.
  GameObject* refObject(const json& v, const std::string& path, const std::string& field) {
    // A written null is a valid empty reference and raises no fault.
    if (v.is_null()) return nullptr;
    const std::string* id = refId(v);
    if (!id) {
      data(path, field, std::string("expected {\"ref\": id} or null, got ") + kindOf(v));
      return nullptr;
    }
    GameObject* o = lookup(*id);
    if (!o) data(path, field, dangling(*id));
    return o;
  }

  // Null or {"ref": id, "component": Type}; the type defaults to `declared`.
  Component* refComponent(const json& v, std::type_index declared, const std::string& path, const std::string& field) {
    if (v.is_null()) return nullptr;
    const std::string* id = refId(v);
    if (!id) {
      data(path, field, std::string("expected {\"ref\": id, \"component\": type} or null, got ") + kindOf(v));
      return nullptr;
    }
    GameObject* o = lookup(*id);
    if (!o) {
      data(path, field, dangling(*id));
      return nullptr;
    }
    // May be null when the declared type is not registered itself; the search further down then
    // goes by the C++ type instead of the registry entry.
    const TypeInfo* want = Registry::global().find(declared);
    if (auto ct = v.find("component"); ct != v.end()) {
      if (!ct->is_string()) {
        data(path, field, std::string("\"component\": expected a type name, got ") + kindOf(*ct));
        return nullptr;
      }
      // A type named in the reference replaces the declared one for the search. Whether the
      // component found fits the field is settled later, when the field is read back.
      want = Registry::global().find(ct->get_ref<const std::string&>());
      if (!want) {
        data(path, field, "unknown component type " + quoted(ct->get<std::string>()));
        return nullptr;
      }
    }
    Component* c = want ? firstOf(*o, *want) : detail::componentOn(o, declared);
    if (!c)
      data(path, field, quoted(*id) + " (" + o->path() + ") has no " + (want ? want->name : "such") + " component");
    return c;
  }

  std::string declaredName(const FieldInfo& f) const {
    const TypeInfo* t = Registry::global().find(f.refType);
    return t ? t->name : std::string("component of the field's type");
  }

  // ---- pass 2: fields -----------------------------------------------------------------------

  void applyField(const Pending& p) {
    const auto from = values_.begin() + static_cast<std::ptrdiff_t>(p.at);
    const json unpacked = p.deep ? json() : json::from_cbor(from, from + static_cast<std::ptrdiff_t>(p.size));
    const json& v = p.deep ? *p.deep : unpacked;
    const std::string& path = *p.path;
    const std::string field = "components[" + std::to_string(p.index) + "]." + p.field->name;
    Component& c = *p.component;
    const FieldInfo& f = *p.field;
    switch (f.kind) {
      case FieldKind::Int:
        if (auto i = toInt(v, path, field)) f.set(c, *i);
        break;
      case FieldKind::Float:
        if (auto x = toFloat(v, path, field)) f.set(c, *x);
        break;
      case FieldKind::Bool:
        if (v.is_boolean()) f.set(c, v.get<bool>());
        else data(path, field, std::string("expected a bool, got ") + kindOf(v));
        break;
      case FieldKind::String:
        if (v.is_string()) f.set(c, v.get<std::string>());
        else data(path, field, std::string("expected a string, got ") + kindOf(v));
        break;
      case FieldKind::Vec2: {
        Vec2 x;
        if (readVec(v, &x[0], 2, path, field)) f.set(c, x);
        break;
      }
      case FieldKind::Vec3: {
        Vec3 x;
        if (readVec(v, &x[0], 3, path, field)) f.set(c, x);
        break;
      }
      case FieldKind::Vec4: {
        Vec4 x;
        if (readVec(v, &x[0], 4, path, field)) f.set(c, x);
        break;
      }
      case FieldKind::Object:
        f.set(c, refObject(v, path, field));
        break;
      case FieldKind::ComponentRef: {
        Component* ref = refComponent(v, f.refType, path, field);
        f.set(c, ref);
        if (ref && !std::get<Component*>(f.get(c)))
          data(path, field, ref->typeName() + " on " + ref->gameObject().path() + " is not a " + declaredName(f));
        break;
      }
      case FieldKind::ObjectList:
        if (expectArray(v, path, field)) {
          std::vector<GameObject*> list;
          list.reserve(v.size());
          for (std::size_t i = 0; i < v.size(); ++i) list.push_back(refObject(v[i], path, at(field, i)));
          f.set(c, std::move(list));
        }
        break;
      case FieldKind::ComponentList:
        if (expectArray(v, path, field)) applyComponentList(v, c, f, path, field);
        break;
      case FieldKind::FloatList:
        if (expectArray(v, path, field)) {
          std::vector<float> list;
          list.reserve(v.size());
          for (std::size_t i = 0; i < v.size(); ++i) list.push_back(toFloat(v[i], path, at(field, i)).value_or(0.0f));
          f.set(c, std::move(list));
        }
        break;
      case FieldKind::StringList:
        if (expectArray(v, path, field)) {
          std::vector<std::string> list;
          list.reserve(v.size());
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i].is_string()) list.push_back(v[i].get<std::string>());
            else {
              data(path, at(field, i), std::string("expected a string, got ") + kindOf(v[i]));
              list.emplace_back();
            }
          }
          f.set(c, std::move(list));
        }
        break;
      case FieldKind::Bindings:
        if (expectArray(v, path, field)) {
          std::vector<Binding> list;
          for (std::size_t i = 0; i < v.size(); ++i)
            if (auto b = toBinding(v[i], path, at(field, i))) list.push_back(std::move(*b));
          f.set(c, std::move(list));
        }
        break;
      case FieldKind::Clips:
        if (expectArray(v, path, field)) {
          std::vector<AnimClip> list;
          for (std::size_t i = 0; i < v.size(); ++i)
            if (auto clip = toClip(v[i], path, at(field, i))) list.push_back(std::move(*clip));
          f.set(c, std::move(list));
        }
        break;
    }
  }

  static std::string at(const std::string& field, std::size_t i) { return field + "[" + std::to_string(i) + "]"; }

  bool expectArray(const json& v, const std::string& path, const std::string& field) {
    if (v.is_array()) return true;
    data(path, field, std::string("expected an array, got ") + kindOf(v));
    return false;
  }

  void applyComponentList(const json& v, Component& c, const FieldInfo& f, const std::string& path,
                          const std::string& field) {
    std::vector<Component*> list;
    list.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) list.push_back(refComponent(v[i], f.refType, path, at(field, i)));
    // The list is copied into the field, not moved, because it is compared with what the field
    // kept.
    f.set(c, list);
    // The field keeps only components of its declared type; report the slots it emptied.
    const auto kept = std::get<std::vector<Component*>>(f.get(c));
    for (std::size_t i = 0; i < list.size() && i < kept.size(); ++i) {
      // Only slots that held a component before and are null now are reported; those null from the
      // start either were meant to be empty or have their fault already.
      if (list[i] && !kept[i])
        data(path, at(field, i),
             list[i]->typeName() + " on " + list[i]->gameObject().path() + " is not a " + declaredName(f));
    }
  }

  std::optional<AnimClip> toClip(const json& v, const std::string& path, const std::string& field) {
    auto name = v.is_object() ? v.find("name") : v.end();
    if (!v.is_object() || name == v.end() || !name->is_string()) {
      data(path, field, std::string("expected a clip {\"name\": text, \"length\": seconds}, got ") + kindOf(v) +
                            "; clip dropped");
      return std::nullopt;
    }
    AnimClip clip;
    clip.name = name->get<std::string>();
    // The length is optional. If it is missing or not a number, the clip stays and keeps the
    // default length of AnimClip.
    if (auto len = v.find("length"); len != v.end())
      if (auto x = toFloat(*len, path, field + ".length")) clip.length = *x;
    return clip;
  }

  std::optional<Binding> toBinding(const json& v, const std::string& path, const std::string& field) {
    // Every way out for a bad binding goes through here, so each dropped binding leaves exactly
    // one fault that gives the reason.
    auto drop = [&](const std::string& why) {
      data(path, field, why + "; binding dropped");
      return std::nullopt;
    };
    if (!v.is_object()) return drop(std::string("expected a binding object, got ") + kindOf(v));
    auto target = v.find("target");
    const std::string* id = nullptr;
    // Takes a bare id, the form fieldToJson writes, as well as a {"ref": id} object.
    if (target != v.end()) id = target->is_string() ? &target->get_ref<const std::string&>() : refId(*target);
    if (!id) return drop("binding has no \"target\" id");
    GameObject* o = lookup(*id);
    if (!o) return drop(dangling(*id));
    auto comp = v.find("component");
    if (comp == v.end() || !comp->is_string()) return drop("binding has no \"component\" type name");
    const std::string& typeName = comp->get_ref<const std::string&>();
    const TypeInfo* type = Registry::global().find(typeName);
    if (!type) return drop("unknown component type " + quoted(typeName));
    // The component found is only proof that the binding can work; the binding itself stores the
    // object and the names of type and method.
    if (!firstOf(*o, *type)) return drop(quoted(*id) + " (" + o->path() + ") has no " + typeName + " component");
    auto meth = v.find("method");
    if (meth == v.end() || !meth->is_string()) return drop("binding has no \"method\" name");
    const std::string& methodName = meth->get_ref<const std::string&>();
    const MethodInfo* m = type->method(methodName);
    if (!m) return drop(typeName + " has no method " + quoted(methodName));

    Binding b;
    b.target = o;
    b.component = typeName;
    b.method = methodName;
    // No "arg" is fine for any method: the caller passes one (a slider its value).
    auto a = v.find("arg");
    // A null counts as no argument, except for methods that take an object or component: there it
    // is a real argument and is handled below.
    if (a == v.end() || (a->is_null() && m->arg != ArgKind::Object && m->arg != ArgKind::ComponentRef)) return b;
    const json& arg = *a;
    auto mismatch = [&]() {
      return drop(typeName + "." + methodName + " takes " +
                  (m->arg == ArgKind::None ? std::string("no argument") : argKindName(m->arg)) + ", got " +
                  kindOf(arg));
    };
    switch (m->arg) {
      case ArgKind::None:
        return mismatch();
      case ArgKind::Int:
        // Testing for a number first drops a wrong kind of argument. A number that merely does not
        // fit is kept: 2.7 for an int is reported and becomes 3.
        if (!arg.is_number()) return mismatch();
        b.arg = toInt(arg, path, field + ".arg").value_or(0);
        break;
      case ArgKind::Float:
        if (!arg.is_number()) return mismatch();
        b.arg = toFloat(arg, path, field + ".arg").value_or(0.0f);
        break;
      case ArgKind::Bool:
        if (!arg.is_boolean()) return mismatch();
        b.arg = arg.get<bool>();
        break;
      case ArgKind::String:
        if (!arg.is_string()) return mismatch();
        b.arg = arg.get<std::string>();
        break;
      case ArgKind::Object:
      case ArgKind::ComponentRef: {
        if (arg.is_null()) {  // an explicit null: the call gets no object
          // The cast selects the object alternative of the variant, so this null stays distinct
          // from a binding with no argument.
          b.arg = static_cast<GameObject*>(nullptr);
          break;
        }
        const std::string* argId = refId(arg);
        if (!argId) return mismatch();
        GameObject* ao = lookup(*argId);
        if (!ao) return drop("arg: " + dangling(*argId));
        // For a method that takes a component the object is stored all the same; here it is only
        // made sure that the object has a component of the required type.
        if (m->arg == ArgKind::ComponentRef && !detail::componentOn(ao, m->refType)) {
          const TypeInfo* t = Registry::global().find(m->refType);
          return drop("arg: " + quoted(*argId) + " (" + ao->path() + ") has no " + (t ? t->name : "fitting") +
                      " component");
        }
        b.arg = ao;
        break;
      }
    }
    return b;
  }
};

}  // namespace

bool readSceneText(const std::string& path, std::string& out) {
  std::error_code ec;
  // The error_code form makes a missing path return false instead of throwing. Directories are
  // turned away here too.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Read in place: a scene can be megabytes, and a string stream would hold a second copy.
  std::string text;
  const auto size = std::filesystem::file_size(path, ec);
  // Reserving the whole size avoids regrowth while appending. If the size cannot be read, the
  // string simply grows as needed.
  if (!ec) text.reserve(std::size_t(size));
  // The last chunk is usually short, which makes read() fail although bytes arrived. The loop
  // therefore also looks at gcount() and ends only when a read brings nothing.
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text.append(chunk, std::size_t(in.gcount()));
  if (in.bad()) return false;
  // The caller's string changes only after a complete read.
  out = std::move(text);
  return true;
}

std::string SceneFault::line() const {
  std::string out = file;
  for (const std::string* part : {&path, &field, &message}) {
    // Empty parts are left out with their separator: file "a.json", no path and field "skybox"
    // give "a.json: skybox: " and the message.
    if (part->empty()) continue;
    if (!out.empty()) out += ": ";
    out += *part;
  }
  return out;
}

// The first fatal fault as one line. It is empty when there are only data faults, since the scene
// loaded in spite of them.
std::string SceneLoadResult::error() const {
  for (const SceneFault& f : faults)
    if (f.fatal) return f.line();
  return {};
}

namespace {

// Streamed where the text allows it (the same scene and faults either way), else read whole.
void loadInto(SceneLoadResult& out, std::string_view text, const std::string& file, const std::string& sceneName) {
  bool streamed = false;
  {
    Loader loader(file, out);
    streamed = loader.stream(text, sceneName);
  }
  if (streamed) return;
  out = SceneLoadResult{};
  Loader loader(file, out);
  loader.run(text, sceneName);
}

}  // namespace

SceneLoadResult loadSceneJson(std::string_view text, const std::string& file, const std::string& sceneName, bool log) {
  SceneLoadResult out;
  loadInto(out, text, file, sceneName);
  if (log && out.scene) {
    for (const SceneFault& f : out.faults) Log::warn(f.line());
  }
  return out;
}

std::vector<SceneFault> loadSceneJsonInto(Scene& scene, std::string_view text, const std::string& file, bool log) {
  SceneLoadResult out;
  Loader loader(file, out);
  loader.run(text, scene.name(), &scene);
  // The result never carries a scene here because the caller owns it, so logging depends on the
  // flag alone.
  if (log) {
    for (const SceneFault& f : out.faults) Log::warn(f.line());
  }
  return std::move(out.faults);
}

SceneLoadResult loadSceneFile(const std::string& path, const std::string& sceneName, bool log) {
  std::string text;
  if (!readSceneText(path, text)) {
    SceneLoadResult out;
    out.faults.push_back(SceneFault{true, path, "", "", "cannot read the file"});
    return out;
  }
  SceneLoadResult out;
  loadInto(out, text, path, sceneName);
  std::string().swap(text);
#ifdef __GLIBC__
  // The scene's text and what reading it took are gone: give their pages back rather than keep
  // them for the small pieces the game asks for later.
  malloc_trim(0);
#endif
  if (log && out.scene) {
    for (const SceneFault& f : out.faults) Log::warn(f.line());
  }
  return out;
}

// ---- build settings ---------------------------------------------------------------------------

bool loadBuildSettings(const std::string& path, BuildSettings& out, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = path + ": " + what;
    return false;
  };
  std::string text;
  if (!readSceneText(path, text)) return fail("cannot read the file");
  json doc;
  if (std::string why; !readTree(text, doc, why)) return fail(why);
  if (!doc.is_object()) return fail("the top level is not a JSON object");
  BuildSettings result;
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "scenes" && it.key() != "settings") return fail(it.key() + ": unknown key");
  auto scenes = doc.find("scenes");
  if (scenes == doc.end() || !scenes->is_array()) return fail("no \"scenes\" array");
  std::unordered_set<std::string> seen;
  for (std::size_t i = 0; i < scenes->size(); ++i) {
    const json& s = (*scenes)[i];
    const std::string where = "scenes[" + std::to_string(i) + "]: ";
    if (!s.is_string() || s.get_ref<const std::string&>().empty()) return fail(where + "expected a scene name");
    if (!seen.insert(s.get<std::string>()).second) return fail(where + quoted(s.get<std::string>()) + " is listed twice");
    result.scenes.push_back(s.get<std::string>());
  }
  if (auto settings = doc.find("settings"); settings != doc.end()) {
    if (!settings->is_object()) return fail("settings: expected an object");
    const std::pair<const char*, std::string*> known[] = {{"privacyPolicyUrl", &result.privacyPolicyUrl},
                                                          {"storeUrl", &result.storeUrl},
                                                          {"advertManagerTag", &result.advertManagerTag}};
    for (auto it = settings->begin(); it != settings->end(); ++it) {
      if (it.key() == "adverts") {
        if (!it->is_boolean()) return fail("settings.adverts: expected true or false");
        result.adverts = it->get<bool>();
        continue;
      }
      std::string* into = nullptr;
      for (const auto& [key, member] : known)
        if (it.key() == key) into = member;
      if (!into) return fail("settings." + it.key() + ": unknown setting");
      if (!it->is_string()) return fail("settings." + it.key() + ": expected a string");
      *into = it->get<std::string>();
    }
  }
  out = std::move(result);
  return true;
}

bool installSceneFiles(SceneManager& scenes, const std::string& assetsDir, std::string& error,
                       BuildSettings* settings) {
  namespace fs = std::filesystem;
  BuildSettings build;
  // Read before the scene manager is touched, so a bad build file leaves its list and loader
  // unchanged.
  if (!loadBuildSettings((fs::path(assetsDir) / "build.json").string(), build, error)) return false;
  std::vector<BuildScene> list;
  for (const std::string& name : build.scenes)
    list.push_back(BuildScene{name, (fs::path(assetsDir) / "scenes" / (name + ".json")).string()});
  scenes.setBuild(std::move(list));
  // The function captures nothing, so it can be called long after this one has returned. On
  // failure it returns null and puts the first fatal fault into `err`.
  scenes.setFileLoader([](const BuildScene& which, std::string& err) -> std::unique_ptr<Scene> {
    SceneLoadResult r = loadSceneFile(which.path, which.name);
    if (!r.scene) err = r.error();
    return std::move(r.scene);
  });
  // Moved out last, after the scene names have been used for the list; callers that do not need
  // the settings pass null.
  if (settings) *settings = std::move(build);
  return true;
}

}  // namespace engine
