#pragma once
// Userdata of host instances. An engine object crosses as a weak handle (slot and
// generation), never as a pointer: a handle to a destroyed object reads as destroyed. A
// record that is no engine object crosses as a shared owned value, released by __gc. Each
// state keeps one userdata per live instance (a weak-valued table), so identity holds.
#include <cstdint>
#include <memory>
#include <type_traits>

#include <lua.hpp>

#include "engine/core/object.h"
#include "engine/core/weak_ref.h"
#include "lua/class_info.h"
#include "lua/converter.h"

namespace lua {

struct ObjectBox {
  static constexpr uint32_t kMagic = 0x564f424a;
  uint32_t magic;
  engine::ObjectId id;
  const ClassInfo* cls;
};

struct SharedBox {
  static constexpr uint32_t kMagic = 0x56534844;
  uint32_t magic;
  const ClassInfo* cls;
  std::shared_ptr<void> value;
};

ObjectBox* ToObjectBox(lua_State* L, int index);
SharedBox* ToSharedBox(lua_State* L, int index);
// The class of a userdata of ours, or nullptr.
const ClassInfo* BoxClass(lua_State* L, int index);

// Pushes nil for nullptr.
void PushObject(lua_State* L, engine::Object* object);
void PushShared(lua_State* L, const ClassInfo* cls, std::shared_ptr<void> value);
// The instance pointer of a shared box seen as `target` (a base of its class), or nullptr.
void* SharedAs(const SharedBox* box, const ClassInfo* target);

template <class T>
const ClassInfo* ClassOf() {
  static const ClassInfo* cls = nullptr;
  if (!cls) cls = ClassRegistry::Instance().Find(typeid(T));
  return cls;
}

// The engine object at `index` as T, nullptr for nil or a destroyed object.
template <class T>
T* CheckObject(lua_State* L, int i) {
  if (lua_isnoneornil(L, i)) return nullptr;
  ObjectBox* box = ToObjectBox(L, i);
  if (!box) ThrowExpected(L, i, ClassOf<T>() ? ClassOf<T>()->name : "engine object");
  engine::Object* o = engine::Object::Resolve(box->id);
  if (!o) return nullptr;
  T* t = dynamic_cast<T*>(o);
  if (!t) ThrowExpected(L, i, ClassOf<T>() ? ClassOf<T>()->name : "another class");
  return t;
}

template <class T>
struct Converter<T*, std::enable_if_t<std::is_base_of_v<engine::Object, T>>> {
  static void Push(lua_State* L, const T* v) {
    PushObject(L, const_cast<engine::Object*>(static_cast<const engine::Object*>(v)));
  }
  static bool Is(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return true;
    ObjectBox* box = ToObjectBox(L, i);
    const ClassInfo* want = ClassOf<T>();
    return box && (!want || box->cls->IsA(want));
  }
  static T* Check(lua_State* L, int i) { return CheckObject<T>(L, i); }
};

// Lists of engine objects cross by id: each push allocates, and a finalizer it runs may
// destroy the objects still to come, which then cross as nil.
template <class T>
struct ArrayById<T*, std::enable_if_t<std::is_base_of_v<engine::Object, T>>> {
  static constexpr bool value = true;
  static void Push(lua_State* L, const std::vector<T*>& v) {
    std::vector<engine::ObjectId> ids;
    ids.reserve(v.size());
    for (const T* o : v)
      ids.push_back(o ? static_cast<const engine::Object*>(o)->Id() : engine::ObjectId{});
    lua_createtable(L, static_cast<int>(ids.size()), 0);
    for (size_t k = 0; k < ids.size(); ++k) {
      PushObject(L, engine::Object::Resolve(ids[k]));
      lua_rawseti(L, -2, static_cast<int>(k + 1));
    }
  }
};

template <class T>
struct Converter<engine::WeakRef<T>> {
  static void Push(lua_State* L, const engine::WeakRef<T>& v) { Converter<T*>::Push(L, v.Get()); }
  static bool Is(lua_State* L, int i) { return Converter<T*>::Is(L, i); }
  static engine::WeakRef<T> Check(lua_State* L, int i) { return CheckObject<T>(L, i); }
};

template <class T>
struct Converter<std::shared_ptr<T>, std::enable_if_t<!std::is_base_of_v<engine::Object, T>>> {
  static void Push(lua_State* L, const std::shared_ptr<T>& v) {
    if (!v || !ClassOf<T>()) {
      lua_pushnil(L);
      return;
    }
    PushShared(L, ClassOf<T>(),
               std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(v)));
  }
  static bool Is(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return true;
    SharedBox* box = ToSharedBox(L, i);
    return box && ClassOf<T>() && box->cls->IsA(ClassOf<T>());
  }
  static std::shared_ptr<T> Check(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return nullptr;
    SharedBox* box = ToSharedBox(L, i);
    void* p = box && ClassOf<T>() ? SharedAs(box, ClassOf<T>()) : nullptr;
    if (!p) ThrowExpected(L, i, ClassOf<T>() ? ClassOf<T>()->name : "record");
    return std::shared_ptr<T>(box->value, static_cast<T*>(p));
  }
};

}  // namespace lua
