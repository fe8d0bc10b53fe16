#pragma once
// The loaded scene: its root objects in order. Loading another scene drops every root that
// is not marked to be kept.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  ~Scene();
  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  // Takes a detached root into the scene and wakes what is active in it.
  SceneObject* AddRoot(std::unique_ptr<SceneObject> root);
  // Takes several roots in at once: all are in the scene before the first one wakes, so
  // that wake callbacks can find the others.
  void AddRoots(std::vector<std::unique_ptr<SceneObject>> roots);
  // Moves a root out of the root list (it stays in the scene; the caller re-parents it).
  std::unique_ptr<SceneObject> ReleaseRoot(SceneObject* root);
  void InsertRoot(std::unique_ptr<SceneObject> root, int index = -1);
  // Moves every root that `pick` selects to `out`, in one pass; the others keep their order.
  void ReleaseRootsIf(bool (*pick)(const SceneObject&),
                      std::vector<std::unique_ptr<SceneObject>>& out);
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  int RootIndex(const SceneObject* root) const;
  // Destroys every root that is not marked to be kept across scene loads.
  void Unload();

 private:
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
