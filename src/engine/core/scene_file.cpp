/*
 * Turns JSON text into detached object trees and reports the first problem as a SceneFileError
 * with file, place and reason. Build creates all objects first and only queues the component
 * fields, then fills them in, so that a reference by path can reach an object later in the file.
 * The queue points into the JSON document, which must outlive the build. AddToScene and LoadScene
 * hand finished trees to the current scene, where they wake.
 */
#include "engine/core/scene_file.h"

#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/json_text.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/loop/engine.h"

namespace engine {
namespace {

using nlohmann::json;

int LineOf(std::string_view text, size_t byte) {
  int line = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// One component's "fields" object, kept until all objects exist. Neither pointer owns: the
// component belongs to its object, the JSON to the caller's document.
struct PendingFields {
  Component* component;
  const ComponentClass* cls;
  const json* fields;
  std::string place;
};

}  // namespace

// Builds the objects of one file and serves as the resolver for references while their fields are
// read.
class SceneFileBuilder : public RefResolver {
 public:
  explicit SceneFileBuilder(std::string file) : file_(std::move(file)) {}

  // Throws, so callers need no return after it; the trees built so far are freed by their
  // unique_ptrs as the stack unwinds.
  [[noreturn]] void Fail(const std::string& place, const std::string& reason) {
    throw SceneFileError(file_, place, reason);
  }

  // Misspelt keys would otherwise be dropped without a word.
  void OnlyKeys(const json& j, const std::string& place, std::initializer_list<const char*> keys) {
    for (auto& [key, value] : j.items()) {
      bool known = false;
      for (const char* k : keys) known = known || key == k;
      if (!known) Fail(place + "." + key, "unknown key \"" + key + "\"");
    }
  }

  // Children nest by recursion here and in everything that walks the tree later; a damaged
  // or hostile file must not reach the end of the stack.
  static constexpr int kMaxDepth = 100;

  // Builds one object and, by recursion, its children. `place` grows along the way, as in
  // "objects[0].children[2]", so that an error names the exact spot. A root has depth 1, so 100
  // levels pass and the 101st fails.
  std::unique_ptr<SceneObject> Object(const json& j, const std::string& place, int depth = 1) {
    if (depth > kMaxDepth)
      Fail(place, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!j.is_object()) Fail(place, "an object must be a JSON object");
    OnlyKeys(j, place,
             {"name", "tag", "layer", "active", "transform", "rect", "components", "children"});
    // A missing key gives the default, but a value of the wrong type is an error. For "name" the
    // default is empty, so a missing and an empty name fail alike.
    auto str = [&](const char* key, const char* def) -> std::string {
      if (!j.contains(key)) return def;
      if (!j[key].is_string()) Fail(place + "." + key, "expected a text");
      return j[key].get<std::string>();
    };
    std::string name = str("name", "");
    if (name.empty()) Fail(place + ".name", "every object needs a name");
    // Decided before creation, because the kind of transform is chosen when the object is made.
    bool isRect = j.contains("rect");
    auto go = SceneObject::CreateDetached(name, isRect);
    go->SetTag(str("tag", "Untagged"));
    if (j.contains("layer")) {
      if (!j["layer"].is_number_integer()) Fail(place + ".layer", "expected an integer");
      go->SetLayer(j["layer"].get<int>());
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) Fail(place + ".active", "expected true or false");
      go->activeSelf_ = j["active"].get<bool>();
    }
    if (j.contains("transform")) Placement(*go, j["transform"], place + ".transform");
    // Applied after "transform": when both are given, a "position" in the rect replaces the
    // earlier one and sets z to 0.
    if (isRect) Rect(*go, j["rect"], place + ".rect");

    if (j.contains("components")) {
      const json& comps = j["components"];
      if (!comps.is_array()) Fail(place + ".components", "expected an array");
      for (size_t i = 0; i < comps.size(); ++i) {
        std::string cp = place + ".components[" + std::to_string(i) + "]";
        const json& cj = comps[i];
        if (!cj.is_object() || !cj.contains("class") || !cj["class"].is_string())
          Fail(cp, "a component needs a \"class\" name");
        OnlyKeys(cj, cp, {"class", "enabled", "fields"});
        std::string clsName = cj["class"].get<std::string>();
        const ComponentClass* cls = ComponentRegistry::Instance().Find(clsName);
        if (!cls) Fail(cp + ".class", "unknown component class \"" + clsName + "\"");
        // CreateDetached has already given the object its one transform. IsA also matches
        // registered bases, so derived transform classes are refused too.
        if (cls->IsA("Transform"))
          Fail(cp + ".class",
               "the transform is given by \"transform\" or \"rect\", not as a component");
        auto c = cls->Create();
        if (!c) Fail(cp + ".class", "the class \"" + clsName + "\" cannot be created");
        if (cj.contains("enabled")) {
          if (!cj["enabled"].is_boolean()) Fail(cp + ".enabled", "expected true or false");
          c->enabled_ = cj["enabled"].get<bool>();
        }
        // Set before Attach, which looks the class up by C++ type only when none is set.
        c->class_ = cls;
        Component* raw = c.get();
        go->Attach(std::move(c));
        if (cj.contains("fields")) {
          if (!cj["fields"].is_object()) Fail(cp + ".fields", "expected an object");
          // Reading the values now would fail for references to objects further down the file. The
          // pointers stay good, as moving the owning unique_ptr leaves the component in place.
          pending_.push_back({raw, cls, &cj["fields"], cp + ".fields"});
        }
      }
    }
    if (j.contains("children")) {
      const json& ch = j["children"];
      if (!ch.is_array()) Fail(place + ".children", "expected an array");
      for (size_t i = 0; i < ch.size(); ++i) {
        auto child = Object(ch[i], place + ".children[" + std::to_string(i) + "]", depth + 1);
        child->parent_ = go.get();
        go->children_.push_back(std::move(child));
      }
    }
    return go;
  }

  // Needs `roots_` set and every root built. A FieldError does not know where in the file it
  // arose, so it is caught and thrown again with the key's place.
  void Fields() {
    for (auto& p : pending_) {
      for (auto& [key, value] : p.fields->items()) {
        const FieldInfo* f = p.cls->FindField(key);
        if (!f) Fail(p.place + "." + key, "\"" + p.cls->Name() + "\" has no field \"" + key + "\"");
        try {
          f->read(*p.component, value, *this);
        } catch (const FieldError& e) {
          Fail(p.place + "." + key, e.what());
        }
      }
    }
  }

  // For "Canvas/Panel/Button" the root must be named "Canvas", and "Panel/Button" is then searched
  // below it. When several roots share the name, each is tried until one has the rest; without a
  // slash the first one wins. Active flags are not checked, so inactive objects can be referenced.
  // Returns nullptr when nothing matches.
  SceneObject* ResolvePath(const std::string& path) override {
    std::string_view rest = path;
    size_t slash = rest.find('/');
    std::string_view first = rest.substr(0, slash);
    for (auto& r : *roots_) {
      if (r->Name() != first) continue;
      if (slash == std::string_view::npos) return r.get();
      if (auto* f = r->FindChild(rest.substr(slash + 1))) return f;
    }
    return nullptr;
  }

  // Points at Build's own list, not owned; it must be set before Fields, since ResolvePath
  // dereferences it.
  std::vector<std::unique_ptr<SceneObject>>* roots_ = nullptr;

 private:
  Vec3 Vector(const json& j, const std::string& place) {
    Vec3 v;
    try {
      FieldCodec<Vec3>::Read(v, j, *this);
    } catch (const FieldError& e) {
      Fail(place, e.what());
    }
    return v;
  }
  Vec2 Vector2(const json& j, const std::string& place) {
    Vec2 v;
    try {
      FieldCodec<Vec2>::Read(v, j, *this);
    } catch (const FieldError& e) {
      Fail(place, e.what());
    }
    return v;
  }

  // Keys that are absent leave the new transform's own values untouched.
  void Placement(SceneObject& go, const json& t, const std::string& place) {
    if (!t.is_object()) Fail(place, "expected an object");
    OnlyKeys(t, place, {"position", "rotation", "scale"});
    Transform& tr = go.GetTransform();
    if (t.contains("position")) tr.SetLocalPosition(Vector(t["position"], place + ".position"));
    if (t.contains("rotation")) tr.SetLocalEulerAngles(Vector(t["rotation"], place + ".rotation"));
    if (t.contains("scale")) tr.SetLocalScale(Vector(t["scale"], place + ".scale"));
  }

  void Rect(SceneObject& go, const json& r, const std::string& place) {
    if (!r.is_object()) Fail(place, "expected an object");
    OnlyKeys(r, place, {"anchorMin", "anchorMax", "pivot", "size", "position"});
    // Only valid for an object created with a UiTransform, which the caller ensures by testing for
    // "rect" first.
    UiTransform& rt = *go.GetUiTransform();
    if (r.contains("anchorMin")) rt.SetAnchorMin(Vector2(r["anchorMin"], place + ".anchorMin"));
    if (r.contains("anchorMax")) rt.SetAnchorMax(Vector2(r["anchorMax"], place + ".anchorMax"));
    if (r.contains("pivot")) rt.SetPivot(Vector2(r["pivot"], place + ".pivot"));
    if (r.contains("size")) rt.SetSizeDelta(Vector2(r["size"], place + ".size"));
    if (r.contains("position")) {
      Vec2 p = Vector2(r["position"], place + ".position");
      rt.SetLocalPosition({p.x, p.y, 0});
    }
  }

  std::string file_;
  std::vector<PendingFields> pending_;
};

// The base class is initialised first, so the message is joined from the strings before the
// members move them away.
SceneFileError::SceneFileError(std::string file, std::string place, std::string reason)
    : std::runtime_error(file + ": " + place + ": " + reason),
      file_(std::move(file)),
      place_(std::move(place)),
      reason_(std::move(reason)) {}

std::vector<std::unique_ptr<SceneObject>> SceneFile::Parse(std::string_view text,
                                                           const std::string& fileName) {
  return Build(ReadDocument(text, fileName), fileName);
}

// The parser reports a byte offset, which is turned into a line number for the error's place.
json SceneFile::ReadDocument(std::string_view text, const std::string& fileName) {
  JsonTextError bad;
  std::optional<json> parsed = ParseJsonText(text, &bad);
  if (!parsed)
    throw SceneFileError(fileName, "line " + std::to_string(LineOf(text, bad.offset)),
                         "not valid JSON: " + bad.reason);
  return std::move(*parsed);
}

// Accepts a list under "objects" or a single bare object. Anything else, such as a top-level
// array, goes to Object too and fails there with the place "root".
std::vector<std::unique_ptr<SceneObject>> SceneFile::Build(const json& doc,
                                                           const std::string& fileName) {
  SceneFileBuilder b(fileName);
  std::vector<std::unique_ptr<SceneObject>> roots;
  b.roots_ = &roots;
  if (doc.is_object() && doc.contains("objects")) {
    b.OnlyKeys(doc, "file", {"objects"});
    if (!doc["objects"].is_array()) b.Fail("objects", "expected an array");
    for (size_t i = 0; i < doc["objects"].size(); ++i)
      roots.push_back(b.Object(doc["objects"][i], "objects[" + std::to_string(i) + "]"));
  } else {
    roots.push_back(b.Object(doc, "root"));
  }
  // Only after the last root, since a field in objects[0] may name something in objects[3].
  b.Fields();
  return roots;
}

std::vector<std::unique_ptr<SceneObject>> SceneFile::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneFileError(path, "file", "cannot be opened");
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path);
}

void SceneFile::AddToScene(std::vector<std::unique_ptr<SceneObject>> roots) {
  Engine::Current().GetScene().AddRoots(std::move(roots));
}

// The file is read and built completely before the unload, so one that throws leaves the current
// scene as it was.
void SceneFile::LoadScene(const std::string& path) {
  auto roots = Load(path);
  Engine::Current().GetScene().Unload();
  AddToScene(std::move(roots));
}

}  // namespace engine
