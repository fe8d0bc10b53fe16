#include "engine/core/scene.h"

#include <algorithm>
#include <iterator>

#include "engine/core/destruction.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace engine {

Scene::~Scene() = default;

SceneObject* Scene::AddRoot(std::unique_ptr<SceneObject> root) {
  SceneObject* raw = root.get();
  roots_.push_back(std::move(root));
  raw->parent_ = nullptr;
  raw->EnterScene();
  raw->UpdateActiveInHierarchy();
  return raw;
}

void Scene::AddRoots(std::vector<std::unique_ptr<SceneObject>> roots) {
  std::vector<ObjectId> ids;
  for (auto& r : roots) {
    ids.push_back(r->Id());
    r->parent_ = nullptr;
    r->EnterScene();
    roots_.push_back(std::move(r));
  }
  // By id: a wake callback may destroy a root that has not woken yet.
  for (ObjectId id : ids)
    if (auto* r = static_cast<SceneObject*>(Object::Resolve(id))) r->UpdateActiveInHierarchy();
}

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject* root) {
  // From the back: the engine's end destroys the last root first, and with 100,000 roots a
  // search from the front made its end quadratic.
  auto rit = std::find_if(roots_.rbegin(), roots_.rend(), [&](auto& r) { return r.get() == root; });
  if (rit == roots_.rend()) return nullptr;
  auto it = std::prev(rit.base());
  auto out = std::move(*it);
  roots_.erase(it);
  return out;
}

void Scene::ReleaseRootsIf(bool (*pick)(const SceneObject&),
                           std::vector<std::unique_ptr<SceneObject>>& out) {
  // w is the next place to keep a root in: picking B from A, B, C leaves A at 0, moves C to 1 and
  // cuts the list to 2.
  size_t w = 0;
  for (size_t r = 0; r < roots_.size(); ++r) {
    if (pick(*roots_[r]))
      out.push_back(std::move(roots_[r]));
    else
      roots_[w++] = std::move(roots_[r]);
  }
  roots_.resize(w);
}

void Scene::InsertRoot(std::unique_ptr<SceneObject> root, int index) {
  // Out of range, including the default -1, means append.
  if (index < 0 || index > static_cast<int>(roots_.size())) index = static_cast<int>(roots_.size());
  roots_.insert(roots_.begin() + index, std::move(root));
}

int Scene::RootIndex(const SceneObject* root) const {
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].get() == root) return static_cast<int>(i);
  return -1;
}

void Scene::Unload() {
  // By id: a destroy callback may take other roots down with it.
  std::vector<ObjectId> drop;
  for (auto& r : roots_)
    if (!r->KeptOnLoad()) drop.push_back(r->Id());
  for (ObjectId id : drop) DestroyImmediate(Object::Resolve(id));
}

}  // namespace engine
