#pragma once
// A node of the scene graph: name, tag, layer, active flag, parent and ordered children,
// a transform and components. A scene object is either in the scene (it receives the
// lifecycle callbacks) or detached (a template: never woken, never found by lookups).
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Transform;
class UiTransform;
class ComponentClass;

class SceneObject : public Object {
 public:
  // A new object in the current scene, at its root, active.
  static SceneObject* Create(std::string name = "GameObject", bool uiTransform = false);
  // A new object outside any scene (a template or a copy being built).
  static std::unique_ptr<SceneObject> CreateDetached(std::string name = "GameObject",
                                                     bool uiTransform = false);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool InScene() const { return inScene_; }
  bool Destroying() const { return destroying_; }
  // Kept when another scene is loaded (roots only, as the editor does).
  void DontDestroyOnLoad() { keepOnLoad_ = true; }
  bool KeptOnLoad() const { return keepOnLoad_; }

  Transform& GetTransform() const { return *transform_; }
  UiTransform* GetUiTransform() const;
  // Makes this a UI element: a plain transform is replaced by a UiTransform with the same
  // local placement (handles to the old transform then read as destroyed).
  UiTransform& UseUiTransform();
  SceneObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }

  // The deepest a hierarchy may go: the engine walks trees recursively, and a script's chain
  // of tens of thousands of objects overflowed the stack.
  static constexpr int kMaxDepth = 1000;
  // Levels above this object (0 at a root), and below it (0 for a leaf); neither recurses.
  int Depth() const;
  int Height() const;
  // Whether this subtree fits under `parent` (nullptr: the root) within kMaxDepth.
  bool FitsUnder(const SceneObject* parent) const {
    return !parent || parent->Depth() + 1 + Height() <= kMaxDepth;
  }

  // Components. Adding to an active object wakes the component before the call returns.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->template NoteFrameCallbacksOf<T>();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(const ComponentClass& cls);
  Component* AddComponent(std::string_view className);  // nullptr for an unknown class
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  // T on this object or the nearest ancestor that has one.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Every T on this object and its descendants, pre-order; inactive objects are skipped
  // (with their subtrees) unless includeInactive.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // By registered class name; a class also matches the names of its registered bases.
  Component* GetComponent(std::string_view className) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Sends the message `name` to every component of this object (Component::SendMessage), in
  // order; an operation may destroy components, so each is looked up again before its turn.
  // An inactive object receives nothing. The number of components that had the operation; a
  // message that none has is logged as a warning.
  int SendMessage(std::string_view name);

  // The object at "A/B" below this one, or nullptr.
  SceneObject* FindChild(std::string_view path) const;
  // The first direct child with exactly this name ("/" is part of the name), or nullptr.
  SceneObject* FindDirectChild(std::string_view name) const;

  // Lookups in the current scene (active objects only).
  static SceneObject* Find(std::string_view nameOrPath);
  static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Transform;
  friend class Scene;
  friend class Destruction;
  friend class SceneCopier;
  friend class SceneFileBuilder;
  friend class SceneCopyBuilder;
  explicit SceneObject(std::string name, bool uiTransform);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c);
  void UpdateActiveInHierarchy();
  void EnterScene();
  void LeaveScene();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool inScene_ = false;
  bool destroying_ = false;
  bool awaitingFree_ = false;  // destroyed in a batch, freed at its end
  bool keepOnLoad_ = false;
  SceneObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
