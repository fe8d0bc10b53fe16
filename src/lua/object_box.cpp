#include "lua/object_box.h"

#include <new>

#include "lua/registry_keys.h"

namespace lua {
namespace {

template <class Box>
Box* ToBox(lua_State* L, int i) {
  if (lua_type(L, i) != LUA_TUSERDATA || lua_objlen(L, i) != sizeof(Box)) return nullptr;
  auto* box = static_cast<Box*>(lua_touserdata(L, i));
  return box->magic == Box::kMagic ? box : nullptr;
}

// Leaves the userdata cached under the key at the top (replacing the key) and returns true,
// or pops the key, leaves the cache table and returns false.
bool FromCache(lua_State* L) {
  PushRegistryTable(L, keys::kObjectCache);  // key cache
  lua_pushvalue(L, -2);                      // key cache key
  lua_rawget(L, -2);                         // key cache ud?
  if (!lua_isnil(L, -1)) {
    lua_replace(L, -3);  // ud cache
    lua_pop(L, 1);
    return true;
  }
  lua_pop(L, 1);  // key cache
  return false;
}

// Stack: key cache ud -> ud, with cache[key] = ud and the class's metatable set.
void FinishBox(lua_State* L, const ClassInfo* cls) {
  PushClassMetatable(L, cls);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -3);
  lua_pushvalue(L, -2);
  lua_rawset(L, -4);  // key cache ud
  lua_replace(L, -3);
  lua_pop(L, 1);
}

}  // namespace

ObjectBox* ToObjectBox(lua_State* L, int i) {
  return ToBox<ObjectBox>(L, i);
}
SharedBox* ToSharedBox(lua_State* L, int i) {
  return ToBox<SharedBox>(L, i);
}

const ClassInfo* BoxClass(lua_State* L, int i) {
  if (auto* b = ToObjectBox(L, i)) return b->cls;
  if (auto* b = ToSharedBox(L, i)) return b->cls;
  return nullptr;
}

void PushObject(lua_State* L, engine::Object* object) {
  if (!object) {
    lua_pushnil(L);
    return;
  }
  // Everything read from the object is read before the first Lua allocation: a finalizer
  // run by it may destroy the object.
  engine::ObjectId id = object->Id();
  const ClassInfo* cls = ClassRegistry::Instance().ClassOfObject(object);
  object = nullptr;
  // Slot and generation as one exact double key.
  lua_pushnumber(L, static_cast<double>(id.slot) * 4294967296.0 + id.generation);
  if (FromCache(L)) return;
  if (!cls) {
    lua_pop(L, 2);
    lua_pushnil(L);
    return;
  }
  auto* box = static_cast<ObjectBox*>(lua_newuserdata(L, sizeof(ObjectBox)));
  box->magic = ObjectBox::kMagic;
  box->id = id;
  box->cls = cls;
  FinishBox(L, cls);
}

void PushShared(lua_State* L, const ClassInfo* cls, std::shared_ptr<void> value) {
  if (!value || !cls) {
    lua_pushnil(L);
    return;
  }
  lua_pushlightuserdata(L, value.get());
  if (FromCache(L)) return;
  // The value moves in only once the box has its metatable (and so its __gc): making the
  // metatable may run a finalizer that raises, and a box without __gc would never let go.
  // Until then the box has no magic, so __gc and the checks pass it by.
  auto* box = static_cast<SharedBox*>(lua_newuserdata(L, sizeof(SharedBox)));
  box->magic = 0;
  PushClassMetatable(L, cls);
  lua_setmetatable(L, -2);
  new (box) SharedBox{SharedBox::kMagic, cls, std::move(value)};
  lua_pushvalue(L, -3);
  lua_pushvalue(L, -2);
  lua_rawset(L, -4);  // key cache ud
  lua_replace(L, -3);
  lua_pop(L, 1);
}

void* SharedAs(const SharedBox* box, const ClassInfo* target) {
  void* p = box->value.get();
  for (const ClassInfo* c = box->cls; c; c = c->base) {
    if (c == target) return p;
    if (!c->toBase) return nullptr;
    p = c->toBase(p);
  }
  return nullptr;
}

}  // namespace lua
