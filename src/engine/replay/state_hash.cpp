/*
 * Feeds the scene's objects, parents before children, and then the script values into one running
 * 64-bit hash. Order counts, so two runs must hold their roots, children and bodies in the same
 * order to agree. Add and Remove change the values of the current engine, while Of reads those of
 * the engine it is given.
 */
#include "engine/replay/state_hash.h"

#include <cstring>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/loop/engine.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
namespace {

// FNV-1a, 64 bits: byte by byte, so the same bits always give the same hash.
class Fnv64 {
 public:
  void Bytes(const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
  }
  void Text(std::string_view s) {
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" hash different bytes.
    uint64_t n = s.size();
    Bytes(&n, sizeof n);
    Bytes(s.data(), s.size());
  }
  void Floats(std::initializer_list<float> fs) {
    for (float f : fs) {
      if (f == 0) f = 0;  // -0 and +0 place the same
      Bytes(&f, sizeof f);
    }
  }
  uint64_t Value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

void HashObject(Fnv64& h, const SceneObject& go) {
  // An inactive object adds nothing of its own, and its children are not visited.
  if (!go.ActiveInHierarchy()) return;
  h.Text(go.Name());
  const Transform& t = go.GetTransform();
  Vec3 p = t.Position(), s = t.LossyScale();
  Quat q = t.Rotation();
  h.Floats({p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
  for (const Rigidbody2D* body : go.GetComponents<Rigidbody2D>()) {
    if (!body->IsActiveAndEnabled()) continue;
    Vec2 v = body->Velocity();
    h.Floats({v.x, v.y, body->AngularVelocity()});
  }
  // The count, which includes inactive children, records the tree's shape: A holding B gives
  // counts 1, 0, while A beside B gives 0, 0.
  uint64_t children = go.Children().size();
  h.Bytes(&children, sizeof children);
  for (const auto& child : go.Children()) HashObject(h, *child);
}

}  // namespace

uint64_t StateHash::Of(Engine& engine) {
  Fnv64 h;
  for (const auto& root : engine.GetScene().Roots()) HashObject(h, *root);
  // The map is sorted by name, so the order in which scripts added the values does not matter.
  for (const auto& [name, value] : engine.Service<StateHashValues>().values) {
    h.Text(name);
    h.Text(value);
  }
  return h.Value();
}

bool StateHash::Add(const std::string& name, const std::string& value) {
  auto& values = Engine::Current().Service<StateHashValues>().values;
  auto it = values.find(name);
  // Looked up before the limit is checked, so a known name can still change when the map is full.
  if (it != values.end()) {
    it->second = value;
    return true;
  }
  if (values.size() >= kMaxValues) return false;
  values.emplace(name, value);
  return true;
}

void StateHash::Remove(const std::string& name) {
  Engine::Current().Service<StateHashValues>().values.erase(name);
}

std::string StateHash::Hex(uint64_t hash) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the right, four bits at a time; leading zeros stay, so the text is 16 digits long.
  for (int i = 15; i >= 0; --i, hash >>= 4) out[size_t(i)] = kHex[hash & 0xF];
  return out;
}

}  // namespace engine
