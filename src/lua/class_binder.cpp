#include "lua/class_binder.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "lua/class_info.h"
#include "lua/lua_error.h"
#include "lua/object_box.h"
#include "lua/registry_keys.h"
#include "lua/stack_guard.h"
#include "lua/state_life.h"

namespace lua {
namespace {

constexpr const char* kEq = "vuz.eq";
constexpr const char* kToString = "vuz.tostring";
constexpr const char* kGc = "vuz.gc";

// "Class.member: ", naming the object's own class when it has the member, else the member's.
std::string Prefix(lua_State* L, const Member& m, bool hasSelf) {
  const ClassInfo* cls = hasSelf ? BoxClass(L, 1) : nullptr;
  if (!cls || (m.owner && !cls->IsA(m.owner))) cls = m.owner;
  return (cls ? cls->name + "." : std::string()) + m.name + ": ";
}

// A message that already names the member is not named again.
void PushPrefixed(lua_State* L, const Member& m, bool hasSelf, const char* what) {
  std::string prefix = Prefix(L, m, hasSelf);
  std::string text = std::strncmp(what, prefix.c_str(), prefix.size()) == 0 ? what : prefix + what;
  lua_pushlstring(L, text.data(), text.size());
}

// Runs one callable; a host exception becomes a Lua error naming the class and member.
// Raises the message at the top with the script position of the call in front.
int RaiseWithWhere(lua_State* L) {
  luaL_where(L, 1);
  lua_insert(L, -2);
  lua_concat(L, 2);
  return lua_error(L);
}

int Run(lua_State* L, const Member& m, const Callable& c, bool hasSelf) {
  bool asItIs = false;
  {
    RunningThread running(L);
    try {
      return c.Call(L, m);
    } catch (const LuaError& e) {
      // A script's error leaving a nested call goes on as it is: its position and traceback
      // were taken where it was raised, and no level adds a prefix or a second traceback.
      asItIs = !e.Traceback().empty();
      if (asItIs)
        lua_pushstring(L, e.what());
      else
        PushPrefixed(L, m, hasSelf, e.what());
    } catch (const std::exception& e) {
      PushPrefixed(L, m, hasSelf, e.what());
    }
  }
  return asItIs ? lua_error(L) : RaiseWithWhere(L);
}

std::string ArgTypes(lua_State* L, int first) {
  std::string out;
  for (int i = first; i <= lua_gettop(L); ++i) out += (out.empty() ? "" : ", ") + TypeNameAt(L, i);
  return out;
}

const Callable* Choose(lua_State* L, const Member& m, int first) {
  const auto& all = m.overloads;
  if (all.size() == 1) return all[0].get();
  int count = lua_gettop(L) - first + 1;
  for (auto& c : all)
    if (c->Arity() == count && c->Matches(L, first, count)) return c.get();
  for (auto& c : all)
    if ((c->Arity() > count || c->Arity() < 0) && c->Matches(L, first, count)) return c.get();
  return nullptr;
}

int Dispatch(lua_State* L, bool method) {
  const auto* m = static_cast<const Member*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (method && !BoxClass(L, 1) && m->overloads.size() > 1) {
    lua_pushstring(
        L,
        (Prefix(L, *m, false) + "self is not a " + m->owner->name + " (call it with ':')").c_str());
    return RaiseWithWhere(L);
  }
  const Callable* c = Choose(L, *m, method ? 2 : 1);
  if (!c) {
    lua_pushstring(
        L, (Prefix(L, *m, method) + "no overload takes (" + ArgTypes(L, method ? 2 : 1) + ")")
               .c_str());
    return RaiseWithWhere(L);
  }
  return Run(L, *m, *c, method);
}
int DispatchMethod(lua_State* L) {
  return Dispatch(L, true);
}
int DispatchStatic(lua_State* L) {
  return Dispatch(L, false);
}

[[noreturn]] void RaiseMember(lua_State* L, const Member& m, bool hasSelf, const char* what) {
  lua_pushstring(L, (Prefix(L, m, hasSelf) + what).c_str());
  RaiseWithWhere(L);
  __builtin_unreachable();
}

// __index of instances: (object, key), upvalue 1 = members.
int IndexInstance(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  // The members table holds methods (closures: no pointer) and properties (light userdata).
  const auto* m = static_cast<const Member*>(lua_touserdata(L, -1));
  if (!m) return 1;  // a method, or nil
  lua_pop(L, 1);
  if (!m->get) RaiseMember(L, *m, true, "cannot be read");
  return Run(L, *m, *m->get, true);
}

// __newindex of instances: (object, key, value).
int NewIndexInstance(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  if (lua_type(L, -1) != LUA_TLIGHTUSERDATA) {
    const ClassInfo* cls = BoxClass(L, 1);
    lua_pushfstring(L, "%s has no field or property '%s' to assign", cls ? cls->name.c_str() : "?",
                    lua_tostring(L, 2) ? lua_tostring(L, 2) : "?");
    return RaiseWithWhere(L);
  }
  const auto* m = static_cast<const Member*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (!m->set) RaiseMember(L, *m, true, "is read-only");
  Run(L, *m, *m->set, true);
  return 0;
}

// __index of class tables: (table, key), upvalue 1 = static properties, 2 = members.
int IndexClass(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  if (lua_type(L, -1) == LUA_TLIGHTUSERDATA) {
    const auto* m = static_cast<const Member*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (!m->get) RaiseMember(L, *m, false, "cannot be read");
    return Run(L, *m, *m->get, false);
  }
  lua_pop(L, 1);
  // Instance methods can also be called as Class.Method(object, ...).
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(2));
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    lua_pushnil(L);
  }
  return 1;
}

// __newindex of class tables: static setters; read-only ones refuse; new keys are stored.
int NewIndexClass(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  if (lua_type(L, -1) == LUA_TLIGHTUSERDATA) {
    const auto* m = static_cast<const Member*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (!m->set) RaiseMember(L, *m, false, "is read-only");
    Run(L, *m, *m->set, false);
    return 0;
  }
  lua_pop(L, 1);
  lua_rawset(L, 1);
  return 0;
}

// Class(...) is Class.New(...).
int CallClass(lua_State* L) {
  lua_remove(L, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

int Eq(lua_State* L) {
  ObjectBox* a = ToObjectBox(L, 1);
  ObjectBox* b = ToObjectBox(L, 2);
  if (a && b) {
    lua_pushboolean(L, a->id == b->id);
    return 1;
  }
  SharedBox* sa = ToSharedBox(L, 1);
  SharedBox* sb = ToSharedBox(L, 2);
  lua_pushboolean(L, sa && sb && sa->value.get() == sb->value.get());
  return 1;
}

int ToString(lua_State* L) {
  if (ObjectBox* box = ToObjectBox(L, 1)) {
    engine::Object* o = engine::Object::Resolve(box->id);
    if (!o) {
      lua_pushstring(L, "null");
    } else if (auto* go = dynamic_cast<engine::SceneObject*>(o)) {
      lua_pushfstring(L, "%s (%s)", go->Name().c_str(), box->cls->name.c_str());
    } else if (auto* c = dynamic_cast<engine::Component*>(o)) {
      lua_pushfstring(L, "%s (%s)", c->Name().c_str(), box->cls->name.c_str());
    } else {
      lua_pushstring(L, box->cls->name.c_str());
    }
    return 1;
  }
  if (SharedBox* box = ToSharedBox(L, 1)) {
    lua_pushstring(L, box->cls->name.c_str());
    return 1;
  }
  // A class table: upvalue 1 is its name.
  lua_pushvalue(L, lua_upvalueindex(1));
  return 1;
}

int Gc(lua_State* L) {
  if (SharedBox* box = ToSharedBox(L, 1)) {
    box->~SharedBox();
    box->magic = 0;
  }
  return 0;
}

void PushShared(lua_State* L, const char* key, lua_CFunction f) {
  lua_getfield(L, LUA_REGISTRYINDEX, key);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_pushcfunction(L, f);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, key);
  }
}

std::vector<const ClassInfo*> Chain(const ClassInfo* cls) {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = cls; c; c = c->base) chain.insert(chain.begin(), c);
  return chain;
}

// A table of the class's members (or static properties), its bases' first: methods as
// closures, properties as light userdata of their Member.
void PushMembers(lua_State* L, const ClassInfo* cls, bool staticProperties) {
  lua_newtable(L);
  for (const ClassInfo* c : Chain(cls)) {
    for (auto& [name, m] : staticProperties ? c->statics : c->members) {
      if (staticProperties && m->kind != Member::Kind::StaticProperty) continue;
      lua_pushstring(L, name.c_str());
      lua_pushlightuserdata(L, m.get());
      if (m->kind == Member::Kind::Method) lua_pushcclosure(L, DispatchMethod, 1);
      lua_rawset(L, -3);
    }
  }
}

void PushStaticFunctions(lua_State* L, const ClassInfo* cls, int table) {
  for (const ClassInfo* c : Chain(cls)) {
    for (auto& [name, m] : c->statics) {
      if (m->kind != Member::Kind::Static || (name == "New" && c != cls)) continue;
      lua_pushstring(L, name.c_str());
      lua_pushlightuserdata(L, m.get());
      lua_pushcclosure(L, DispatchStatic, 1);
      lua_rawset(L, table);
    }
    for (auto& [name, value] : c->constants) {
      lua_pushstring(L, name.c_str());
      lua_pushnumber(L, value);
      lua_rawset(L, table);
    }
  }
}

// Pushes the table that holds the class (the globals or a module table, made on demand).
void PushHome(lua_State* L, const ClassInfo* cls) {
  if (cls->module.empty()) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    return;
  }
  lua_getfield(L, LUA_GLOBALSINDEX, cls->module.c_str());
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_GLOBALSINDEX, cls->module.c_str());
  }
}

void BindClass(lua_State* L, const ClassInfo* cls) {
  StackGuard guard(L);
  // Instance metatable.
  if (cls->kind != ClassInfo::Kind::Static) {
    lua_newtable(L);  // mt
    PushMembers(L, cls, false);
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, IndexInstance, 1);
    lua_setfield(L, -3, "__index");
    lua_pushcclosure(L, NewIndexInstance, 1);
    lua_setfield(L, -2, "__newindex");
    if (cls->eq) {
      PushShared(L, kEq, Eq);
      lua_setfield(L, -2, "__eq");
    }
    if (cls->tostring) {
      PushShared(L, kToString, ToString);
      lua_setfield(L, -2, "__tostring");
    }
    if (cls->kind == ClassInfo::Kind::Shared) {
      PushShared(L, kGc, Gc);
      lua_setfield(L, -2, "__gc");
    }
    lua_pushstring(L, cls->name.c_str());
    lua_setfield(L, -2, "__name");
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }

  // Class table with its own metatable.
  PushHome(L, cls);
  lua_newtable(L);  // home tbl
  int tbl = lua_gettop(L);
  PushStaticFunctions(L, cls, tbl);
  lua_newtable(L);  // home tbl cmt
  PushMembers(L, cls, true);
  PushMembers(L, cls, false);
  lua_pushvalue(L, -2);
  lua_pushvalue(L, -2);
  lua_pushcclosure(L, IndexClass, 2);
  lua_setfield(L, -4, "__index");
  lua_pop(L, 1);
  lua_pushcclosure(L, NewIndexClass, 1);
  lua_setfield(L, -2, "__newindex");
  lua_getfield(L, tbl, "New");
  if (lua_isfunction(L, -1)) {
    lua_pushcclosure(L, CallClass, 1);
    lua_setfield(L, -2, "__call");
  } else {
    lua_pop(L, 1);
  }
  if (cls->tostring) {
    lua_pushstring(L, cls->name.c_str());
    lua_pushcclosure(L, ToString, 1);
    lua_setfield(L, -2, "__tostring");
  }
  lua_setmetatable(L, tbl);
  lua_setfield(L, -2, cls->name.c_str());
  lua_pop(L, 1);
  guard.Check();
}

}  // namespace

void PushRegistryTable(lua_State* L, const char* name, const char* mode) {
  lua_getfield(L, LUA_REGISTRYINDEX, name);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_newtable(L);
  lua_pushstring(L, mode);
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, name);
}

void PushClassMetatable(lua_State* L, const ClassInfo* cls) {
  lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
  lua_rawget(L, LUA_REGISTRYINDEX);
}

void ClassBinder::BindAll(lua_State* L) {
  auto& registry = ClassRegistry::Instance();
  registry.Resolve();
  for (auto& cls : registry.All()) {
    lua_pushlightuserdata(L, cls.get());
    lua_rawget(L, LUA_REGISTRYINDEX);
    bool bound = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (bound) continue;
    BindClass(L, cls.get());
    if (cls->kind == ClassInfo::Kind::Static) {
      // Static classes have no metatable of their own; mark them bound all the same.
      lua_pushlightuserdata(L, cls.get());
      lua_pushboolean(L, 1);
      lua_rawset(L, LUA_REGISTRYINDEX);
    }
  }
}

void ClassBinder::PushFunction(lua_State* L, const Member* m) {
  lua_pushlightuserdata(L, const_cast<Member*>(m));
  lua_pushcclosure(L, DispatchStatic, 1);
}

bool ClassBinder::IsNull(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return true;
  if (lua_type(L, index) == LUA_TBOOLEAN) return !lua_toboolean(L, index);
  if (ObjectBox* box = ToObjectBox(L, index)) return !engine::Object::Resolve(box->id);
  return false;
}

}  // namespace lua
