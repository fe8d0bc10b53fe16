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

// The error is raised only after the inner block ends: lua_error may leave by longjmp, which skips
// destructors, so the RunningThread, the caught exception and the strings must be gone by then.
// The message waits on the Lua stack.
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

// A lone overload is taken unchecked. Otherwise an exact count is tried first, then forms with
// more parameters or a negative arity. For obj:Find("a") the top is 2 and first is 2, so count is
// 1 and a matching one-parameter form beats a two-parameter one. Within a pass, registration order
// decides.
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

// Arguments start at index 2 for methods, after self, and at 1 for statics. A wrong self is
// reported here only when there are several overloads; a single form goes on to its own Call.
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

// The message string is a temporary that is destroyed before the raise, since lua_error never
// returns to clean it up.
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
  // Method names hold closures, not light userdata, so assigning to a method fails here just as an
  // unknown key does.
  if (lua_type(L, -1) != LUA_TLIGHTUSERDATA) {
    const ClassInfo* cls = BoxClass(L, 1);
    lua_pushfstring(L, "%s has no field or property '%s' to assign", cls ? cls->name.c_str() : "?",
                    lua_tostring(L, 2) ? lua_tostring(L, 2) : "?");
    return RaiseWithWhere(L);
  }
  const auto* m = static_cast<const Member*>(lua_touserdata(L, -1));
  // With the Member popped, self is at index 1 and the new value at 3, the position setters are
  // built for.
  lua_pop(L, 1);
  if (!m->set) RaiseMember(L, *m, true, "is read-only");
  Run(L, *m, *m->set, true);
  return 0;
}

void PushInstanceMembers(lua_State* L, const ClassInfo* cls);

// The static property in `statics` named by the key at 2, or nullptr.
const Member* StaticProperty(lua_State* L, int statics) {
  lua_pushvalue(L, 2);
  lua_rawget(L, statics);
  const auto* m = lua_type(L, -1) == LUA_TLIGHTUSERDATA
                      ? static_cast<const Member*>(lua_touserdata(L, -1))
                      : nullptr;
  lua_pop(L, 1);
  return m;
}

// A class table's key that is not in it: (table, key).
int ReadClassKey(lua_State* L, const Member* property, const ClassInfo* cls) {
  if (property) {
    if (!property->get) RaiseMember(L, *property, false, "cannot be read");
    return Run(L, *property, *property->get, false);
  }
  // Instance methods can also be called as Class.Method(object, ...).
  PushInstanceMembers(L, cls);
  lua_pushvalue(L, 2);
  lua_rawget(L, -2);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    lua_pushnil(L);
  }
  return 1;
}

// Static setters; read-only ones refuse; new keys are stored: (table, key, value).
int WriteClassKey(lua_State* L, const Member* property) {
  if (property) {
    if (!property->set) RaiseMember(L, *property, false, "is read-only");
    Run(L, *property, *property->set, false);
    return 0;
  }
  lua_rawset(L, 1);
  return 0;
}

// __index of class tables: upvalue 1 = static properties, 2 = the class.
int IndexClass(lua_State* L) {
  return ReadClassKey(L, StaticProperty(L, lua_upvalueindex(1)),
                      static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2))));
}

// __newindex of class tables: upvalue 1 = static properties.
int NewIndexClass(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  return WriteClassKey(L, StaticProperty(L, lua_upvalueindex(1)));
}

// Class(...) is Class.New(...).
int CallClass(lua_State* L) {
  // Class(a, b) arrives as (Class, a, b) and becomes (New, a, b), so 2 arguments are passed. The
  // call consumes them all, which makes the new top the number of results. New was captured at
  // binding, so replacing Class.New later does not change this.
  lua_remove(L, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// Ids are compared without resolving the objects, so handles to a destroyed object still compare.
// Shared boxes are equal when they hold the same instance; a mix of the two kinds is unequal.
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

// Lua frees the userdata's memory but runs no C++ destructor, so the held value is released by an
// explicit destructor call, not by delete.
int Gc(lua_State* L) {
  if (SharedBox* box = ToSharedBox(L, 1)) {
    box->~SharedBox();
    box->magic = 0;
  }
  return 0;
}

// Keeps one function per key in the registry and leaves it on the stack. For operands with
// different metatables Lua calls __eq only if both carry the very same function, so a fresh push
// per class would make handles of different classes unequal.
void PushShared(lua_State* L, const char* key, lua_CFunction f) {
  lua_getfield(L, LUA_REGISTRYINDEX, key);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_pushcfunction(L, f);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, key);
  }
}

// Root first: for C derived from B derived from A the result is A, B, C. Tables filled in that
// order let a derived entry replace its base's.
std::vector<const ClassInfo*> Chain(const ClassInfo* cls) {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = cls; c; c = c->base) chain.insert(chain.begin(), c);
  return chain;
}

// What a state keeps of a class in its registry under light userdata keys: the instance
// metatable under the class itself, and the instance members table.
void* MetatableKey(const ClassInfo* cls) {
  return const_cast<ClassInfo*>(cls);
}
void* MembersKey(const ClassInfo* cls) {
  return const_cast<void*>(static_cast<const void*>(&cls->members));
}

void PushFromRegistry(lua_State* L, void* key) {
  lua_pushlightuserdata(L, key);
  lua_rawget(L, LUA_REGISTRYINDEX);
}
// Stores the value at the top under `key`, leaving it there.
void KeepInRegistry(lua_State* L, void* key) {
  lua_pushlightuserdata(L, key);
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// A table of the class's members (or static properties), its bases' first: methods as
// closures, properties as light userdata of their Member.
void PushMembers(lua_State* L, const ClassInfo* cls, bool staticProperties) {
  ClassRegistry::Instance().Complete(cls);
  std::vector<const ClassInfo*> chain = Chain(cls);
  size_t count = 0;
  for (const ClassInfo* c : chain) count += (staticProperties ? c->statics : c->members).size();
  lua_createtable(L, 0, static_cast<int>(count));
  for (const ClassInfo* c : chain) {
    for (auto& [name, m] : staticProperties ? c->statics : c->members) {
      if (staticProperties && m->kind != Member::Kind::StaticProperty) continue;
      lua_pushlstring(L, name.data(), name.size());
      lua_pushlightuserdata(L, m.get());
      if (m->kind == Member::Kind::Method) lua_pushcclosure(L, DispatchMethod, 1);
      lua_rawset(L, -3);
    }
  }
}

// The members table is made once per state, the first time an instance or the class table
// needs it: most classes are never reached by a given game.
void PushInstanceMembers(lua_State* L, const ClassInfo* cls) {
  PushFromRegistry(L, MembersKey(cls));
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  PushMembers(L, cls, false);
  KeepInRegistry(L, MembersKey(cls));
}

void PushNewMetatable(lua_State* L, const ClassInfo* cls) {
  lua_createtable(L, 0, 6);  // mt
  PushInstanceMembers(L, cls);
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
  KeepInRegistry(L, MetatableKey(cls));
}

// Registry table of the class tables not made yet (weak keys): table -> light userdata of the
// class. Such a table is empty and has one of the shared waiting metatables, which make the
// class on its first use.
constexpr const char* kWaitingClasses = "vuz.waiting";
// How many of the registered classes this state has bound (they are only ever appended).
constexpr const char* kBoundCount = "vuz.bound";

bool HasOwnConstructor(const ClassInfo* cls) {
  return cls->constructor;
}

// Sets table[key] = the value at the top (popped), unless the table already has the key: the
// derived class's entry came first, or a script stored its own before the class was made.
void SetIfAbsent(lua_State* L, int table, const std::string& key) {
  lua_pushlstring(L, key.data(), key.size());
  lua_pushvalue(L, -1);
  lua_rawget(L, table);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_insert(L, -2);
    lua_rawset(L, table);
  } else {
    lua_pop(L, 3);
  }
}

// Statics and constants, the class's own before its bases'; a base's constructor is not
// inherited, and a constant wins over a static of the same name.
void PushStaticFunctions(lua_State* L, const ClassInfo* cls, int table) {
  for (const ClassInfo* c = cls; c; c = c->base) {
    for (auto it = c->constants.rbegin(); it != c->constants.rend(); ++it) {
      lua_pushnumber(L, it->second);
      SetIfAbsent(L, table, it->first);
    }
    for (auto& [name, m] : c->statics) {
      if (m->kind != Member::Kind::Static || (c != cls && name == "New")) continue;
      lua_pushlightuserdata(L, m.get());
      lua_pushcclosure(L, DispatchStatic, 1);
      SetIfAbsent(L, table, name);
    }
  }
}

// Fills the class table at `tbl` and gives it its metatable; leaves the table of static
// properties at the top.
void MakeClassTable(lua_State* L, const ClassInfo* cls, int tbl) {
  ClassRegistry::Instance().Complete(cls);
  PushStaticFunctions(L, cls, tbl);
  lua_createtable(L, 0, 4);
  int cmt = lua_gettop(L);
  PushMembers(L, cls, true);
  int statics = cmt + 1;
  lua_pushvalue(L, statics);
  lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
  lua_pushcclosure(L, IndexClass, 2);
  lua_setfield(L, cmt, "__index");
  lua_pushvalue(L, statics);
  lua_pushcclosure(L, NewIndexClass, 1);
  lua_setfield(L, cmt, "__newindex");
  if (HasOwnConstructor(cls)) {
    lua_pushlightuserdata(L, cls->statics.find("New")->second.get());
    lua_pushcclosure(L, DispatchStatic, 1);
    lua_pushcclosure(L, CallClass, 1);
    lua_setfield(L, cmt, "__call");
  }
  if (cls->tostring) {
    lua_pushstring(L, cls->name.c_str());
    lua_pushcclosure(L, ToString, 1);
    lua_setfield(L, cmt, "__tostring");
  }
  lua_pushvalue(L, cmt);
  lua_setmetatable(L, tbl);
  lua_remove(L, cmt);
}

// Makes the waiting class table at 1 and pushes its static properties; nullptr, with nothing
// pushed, when the table waits for no class.
const ClassInfo* MakeWaiting(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  PushRegistryTable(L, kWaitingClasses, "k");
  lua_pushvalue(L, 1);
  lua_rawget(L, -2);
  const auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (cls) {
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    lua_rawset(L, -3);
  }
  lua_pop(L, 1);
  if (cls) MakeClassTable(L, cls, 1);
  return cls;
}

// The waiting metamethods do in their own call what the made class's would, so that errors
// name the script's position as they would have.
int WaitingIndex(lua_State* L) {
  lua_settop(L, 2);
  const ClassInfo* cls = MakeWaiting(L);
  lua_pushvalue(L, 2);
  lua_rawget(L, 1);
  if (!cls || !lua_isnil(L, -1)) return 1;
  lua_pop(L, 1);
  const Member* property = StaticProperty(L, 3);
  lua_settop(L, 2);
  return ReadClassKey(L, property, cls);
}

int WaitingNewIndex(lua_State* L) {
  lua_settop(L, 3);
  if (!MakeWaiting(L)) {
    lua_rawset(L, 1);
    return 0;
  }
  lua_pushvalue(L, 2);
  lua_rawget(L, 1);
  bool present = !lua_isnil(L, -1);
  lua_pop(L, 1);
  const Member* property = present ? nullptr : StaticProperty(L, 4);
  lua_settop(L, 3);
  return WriteClassKey(L, property);
}

int WaitingCall(lua_State* L) {
  if (!MakeWaiting(L)) return luaL_error(L, "attempt to call a table value");
  lua_pop(L, 1);
  lua_getmetatable(L, 1);
  lua_getfield(L, -1, "__call");
  lua_remove(L, -2);
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

int WaitingToString(lua_State* L) {
  const ClassInfo* cls = MakeWaiting(L);
  if (!cls) {
    lua_pushfstring(L, "table: %p", lua_topointer(L, 1));
    return 1;
  }
  lua_pushstring(L, cls->name.c_str());
  return 1;
}

// The waiting metatable of classes with (bit 0) a constructor and (bit 1) a printed name.
void PushWaitingMetatable(lua_State* L, int variant) {
  std::string key = "vuz.waiting." + std::to_string(variant);
  lua_getfield(L, LUA_REGISTRYINDEX, key.c_str());
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 4);
  lua_pushcfunction(L, WaitingIndex);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, WaitingNewIndex);
  lua_setfield(L, -2, "__newindex");
  if (variant & 1) {
    lua_pushcfunction(L, WaitingCall);
    lua_setfield(L, -2, "__call");
  }
  if (variant & 2) {
    lua_pushcfunction(L, WaitingToString);
    lua_setfield(L, -2, "__tostring");
  }
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, key.c_str());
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

// Places the class's table, empty and waiting, in its home: most classes are never used by
// a given game, and making one costs a table entry and a closure per member.
void BindClass(lua_State* L, const ClassInfo* cls, int waiting, int metatables) {
  PushHome(L, cls);
  lua_newtable(L);
  lua_pushvalue(L, metatables + (HasOwnConstructor(cls) ? 1 : 0) + (cls->tostring ? 2 : 0));
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
  lua_rawset(L, waiting);
  lua_setfield(L, -2, cls->name.c_str());
  lua_pop(L, 1);
}

}  // namespace

// Leaves the table on the stack either way. `mode` counts only on creation, where "k" or "v" makes
// Lua hold keys or values weakly; an existing table keeps its own mode.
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
  PushFromRegistry(L, MetatableKey(cls));
  if (!lua_isnil(L, -1) || cls->kind == ClassInfo::Kind::Static) return;
  lua_pop(L, 1);
  PushNewMetatable(L, cls);
}

void ClassBinder::BindAll(lua_State* L) {
  auto& registry = ClassRegistry::Instance();
  registry.Resolve();
  const auto& all = registry.All();
  StackGuard guard(L);
  lua_getfield(L, LUA_REGISTRYINDEX, kBoundCount);
  auto from = static_cast<size_t>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  if (from >= all.size()) return;
  PushRegistryTable(L, kWaitingClasses, "k");
  int waiting = lua_gettop(L);
  for (int variant = 0; variant < 4; ++variant) PushWaitingMetatable(L, variant);
  for (size_t i = from; i < all.size(); ++i) BindClass(L, all[i].get(), waiting, waiting + 1);
  lua_settop(L, waiting - 1);
  lua_pushinteger(L, static_cast<lua_Integer>(all.size()));
  lua_setfield(L, LUA_REGISTRYINDEX, kBoundCount);
  guard.Check();
}

void ClassBinder::PushFunction(lua_State* L, const Member* m) {
  lua_pushlightuserdata(L, const_cast<Member*>(m));
  lua_pushcclosure(L, DispatchStatic, 1);
}

// An index past the top counts as null; true, 0 and "" do not, and neither does a shared box.
bool ClassBinder::IsNull(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return true;
  if (lua_type(L, index) == LUA_TBOOLEAN) return !lua_toboolean(L, index);
  if (ObjectBox* box = ToObjectBox(L, index)) return !engine::Object::Resolve(box->id);
  return false;
}

}  // namespace lua
