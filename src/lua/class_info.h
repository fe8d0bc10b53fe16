#pragma once
// What the binding knows of one script-visible class: its name and table, its base, how its
// instances cross (engine objects as weak handles, records as shared owned values, or no
// instances at all) and its members. Class infos are declared when the registry is first used
// and live for the whole process; a class's members are added when it is first needed (most
// classes are never reached by a given run). Each Lua state builds its metatables from them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <lua.hpp>

namespace engine {
class Object;
}

namespace lua {

struct Member;

// One callable form of a method, property accessor, static or constructor.
class Callable {
 public:
  virtual ~Callable() = default;
  // Runs with the script's arguments on the stack; returns the number of results pushed.
  virtual int Call(lua_State* L, const Member& m) const = 0;
  // Whether the arguments from stack index `first` on fit this form (overload choice).
  virtual bool Matches(lua_State* L, int first, int count) const = 0;
  virtual int Arity() const = 0;
  // For the generated reference: what a script passes ("..." for raw functions) and gets.
  virtual std::vector<std::string> ParamTypes() const { return {"..."}; }
  virtual std::string ResultType() const { return "any"; }

  // Parameter names for the stubs, when the registration gives them.
  std::vector<std::string> paramNames;
  // What it does, for the reference and the stubs.
  std::string doc;
  // Editor types that say more than the C++ types ("fun(go: GameObject)"), by parameter name,
  // and the result's; `generic` declares a type variable ("T : Component").
  std::map<std::string, std::string> paramTypes;
  std::string resultType, generic;
};

struct ClassInfo;

struct Member {
  enum class Kind { Method, Property, Static, StaticProperty };
  Kind kind = Kind::Method;
  std::string name;
  const ClassInfo* owner = nullptr;
  std::vector<std::unique_ptr<Callable>> overloads;  // methods and statics
  std::unique_ptr<Callable> get, set;                // properties
  std::string doc;                                   // properties
  std::string type;  // a property's editor type where the C++ type says too little
};

struct ClassInfo {
  enum class Kind { Object, Shared, Static };
  std::string name;
  std::string module;  // "" for the global table, else the module table's name
  Kind kind = Kind::Static;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  const ClassInfo* base = nullptr;  // resolved once every class is known
  bool eq = true;
  bool tostring = true;
  bool constructor = false;  // a static "New", known before the members are added
  int depth = 0;             // number of registered bases
  std::vector<int> binders;  // the binders that add to it (none: registered directly)
  // Object classes: whether an engine object is of this class.
  bool (*isInstance)(engine::Object*) = nullptr;
  // Shared classes: the base-class pointer of an instance pointer.
  void* (*toBase)(void*) = nullptr;
  std::map<std::string, std::unique_ptr<Member>> members;  // instance side
  std::map<std::string, std::unique_ptr<Member>> statics;  // class table side
  std::vector<std::pair<std::string, double>> constants;
  std::map<std::string, std::string> constantDocs;
  std::string doc;

  bool IsA(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->base)
      if (c == other) return true;
    return false;
  }
  Member& AddMember(std::string_view n, Member::Kind k);
  std::string FullName() const { return module.empty() ? name : module + "." + name; }
};

// Every class the libraries registered.
class ClassRegistry {
 public:
  static ClassRegistry& Instance();
  // The same for the builder: while the registry is being made, its binders reach it here.
  static ClassRegistry& Registering() { return made_ ? *made_ : Instance(); }
  ClassInfo& Add(std::string name, std::type_index type);
  // Adds the members of the class and of its bases, where they were only declared.
  void Complete(const ClassInfo* cls);
  // Every class with its members: for the reference and its checks.
  void CompleteAll();
  const ClassInfo* Find(std::type_index type) const;
  const ClassInfo* FindByName(const std::string& name) const;
  // The most derived registered class of an engine object (cached by its dynamic type).
  const ClassInfo* ClassOfObject(engine::Object* object);
  // Links bases; call after loading more libraries.
  void Resolve();
  const std::vector<std::unique_ptr<ClassInfo>>& All() const { return classes_; }

 private:
  friend class Bindings;
  using Binder = void (*)();
  void Declare(Binder binder);
  void RunBinder(size_t index, bool declaring);

  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::vector<Binder> binders_;
  std::vector<char> completed_;  // per binder
  int running_ = -1;             // the binder running now
  static inline ClassRegistry* made_ = nullptr;
  std::map<std::type_index, ClassInfo*> byType_;
  std::map<std::type_index, const ClassInfo*> byDynamicType_;
  size_t resolved_ = 0;
};

// Functions that register classes; each wrapper file adds one when its library loads. The
// registry runs each twice: when it is first used, declaring the classes only (names, kinds,
// bases; the builder skips members), and when one of the binder's classes is first needed.
class Bindings {
 public:
  using Binder = void (*)();
  static bool Add(Binder binder);
  // Whether the binder running now only declares its classes.
  static bool Declaring() { return declaring_; }

 private:
  friend class ClassRegistry;
  static inline bool declaring_ = false;
};

}  // namespace lua

// Defines a function that registers classes with lua::Class<...>(...), run when the library
// loads: VUZ_LUA_BINDING(Transform) { lua::Class<engine::Transform>("Transform")...; }
#define VUZ_LUA_BINDING(Id)                               \
  static void vuz_lua_bind_##Id();                        \
  [[maybe_unused]] static const bool vuz_lua_bound_##Id = \
      ::lua::Bindings::Add(&vuz_lua_bind_##Id);           \
  static void vuz_lua_bind_##Id()
