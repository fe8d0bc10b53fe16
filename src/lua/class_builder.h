#pragma once
// Registers a host class for scripts:
//   lua::Class<engine::Transform>("Transform").Base<engine::Component>()
//       .Method("Find", &engine::Transform::Find)
//       .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
//       .ReadOnly("childCount", &Transform::ChildCount);
// Methods are called with ':' and get `self` first; statics, constants and the constructor
// "New" sit on the class table. Registering a method name again adds an overload, chosen by
// the number and types of the arguments.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "lua/callable.h"
#include "lua/class_info.h"

namespace lua {

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class B>
  ClassBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = typeid(B);
    if constexpr (!std::is_base_of_v<engine::Object, T>)
      info_.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    return *this;
  }
  // Places the class in a module table (such as "Harnwick") instead of the globals.
  ClassBuilder& Module(std::string module) {
    info_.module = std::move(module);
    return *this;
  }
  ClassBuilder& NoEq() {
    info_.eq = false;
    return *this;
  }
  ClassBuilder& NoToString() {
    info_.tostring = false;
    return *this;
  }

  template <class F>
  ClassBuilder& Method(std::string_view name, F f) {
    if (Declaring()) return *this;
    Add(name, Member::Kind::Method, std::make_unique<BoundCallable<F, true, T>>(std::move(f)));
    return *this;
  }
  ClassBuilder& RawMethod(std::string_view name, lua_CFunction f) {
    if (Declaring()) return *this;
    Add(name, Member::Kind::Method, std::make_unique<RawCallable>(f));
    return *this;
  }
  // The same with the types it takes and gives, as the reference shows them.
  ClassBuilder& RawMethod(std::string_view name, lua_CFunction f, std::vector<std::string> params,
                          std::string result) {
    if (Declaring()) return *this;
    Add(name, Member::Kind::Method,
        std::make_unique<RawCallable>(f, std::move(params), std::move(result)));
    return *this;
  }
  template <class F>
  ClassBuilder& Static(std::string_view name, F f) {
    if (Declared(name)) return *this;
    Add(name, Member::Kind::Static, std::make_unique<BoundCallable<F, false>>(std::move(f)));
    return *this;
  }
  ClassBuilder& RawStatic(std::string_view name, lua_CFunction f) {
    if (Declared(name)) return *this;
    Add(name, Member::Kind::Static, std::make_unique<RawCallable>(f));
    return *this;
  }
  ClassBuilder& RawStatic(std::string_view name, lua_CFunction f, std::vector<std::string> params,
                          std::string result) {
    if (Declared(name)) return *this;
    Add(name, Member::Kind::Static,
        std::make_unique<RawCallable>(f, std::move(params), std::move(result)));
    return *this;
  }
  // Names the parameters of the member form registered last, for the editor stubs:
  //   .Method("TweenMove", ...).Params({"to", "duration", "snapping"})
  ClassBuilder& Params(std::initializer_list<std::string_view> names) {
    if (last_) last_->paramNames.assign(names.begin(), names.end());
    return *this;
  }
  // One or two lines of behaviour for the member registered last (the class itself before any
  // member): what it does, units, side effects, what nil does, a callback's arguments.
  ClassBuilder& Doc(std::string_view text) {
    if (Declaring()) return *this;
    if (last_)
      last_->doc = text;
    else if (lastMember_)
      lastMember_->doc = text;
    else if (!lastConstant_.empty())
      info_.constantDocs[lastConstant_] = text;
    else
      info_.doc = text;
    return *this;
  }
  // The editor type of a named parameter of the last form, where the C++ type says too little:
  //   .Params({"onDone"}).TypeOf("onDone", "fun(ok: boolean)")
  ClassBuilder& TypeOf(std::string_view name, std::string_view type) {
    if (last_) last_->paramTypes[std::string(name)] = type;
    return *this;
  }
  // The editor type of the last form's result, or of the property registered last.
  ClassBuilder& Returns(std::string_view type) {
    if (last_)
      last_->resultType = type;
    else if (lastMember_)
      lastMember_->type = type;
    return *this;
  }
  // The form returns the component class its string parameter `name` names.
  ClassBuilder& ClassByName(std::string_view name, bool array = false) {
    if (!last_) return *this;
    last_->generic = "T : Component";
    last_->paramTypes[std::string(name)] = "`T`";
    last_->resultType = array ? "T[]" : "T";
    return *this;
  }
  // "New", also reached by calling the class table.
  template <class F>
  ClassBuilder& Constructor(F f) {
    return Static("New", std::move(f));
  }

  template <class G>
  ClassBuilder& ReadOnly(std::string_view name, G get) {
    if (Declaring()) return *this;
    Member& m = Mark(info_.AddMember(name, Member::Kind::Property));
    m.get = MakeGetter(std::move(get));
    m.set.reset();
    return *this;
  }
  template <class G, class S>
  ClassBuilder& Property(std::string_view name, G get, S set) {
    if (Declaring()) return *this;
    Member& m = Mark(info_.AddMember(name, Member::Kind::Property));
    m.get = MakeGetter(std::move(get));
    m.set = MakeSetter(std::move(set));
    return *this;
  }
  // A data member that scripts read and assign.
  template <class V>
  ClassBuilder& Field(std::string_view name, V T::*member) {
    return Property(name, member, [member](T& t, ParamType<V> v) { t.*member = std::move(v); });
  }

  template <class G>
  ClassBuilder& StaticReadOnly(std::string_view name, G get) {
    if (Declaring()) return *this;
    Member& m = Mark(info_.AddMember(name, Member::Kind::StaticProperty));
    m.get = std::make_unique<BoundCallable<G, false>>(std::move(get));
    return *this;
  }
  template <class G, class S>
  ClassBuilder& StaticProperty(std::string_view name, G get, S set) {
    if (Declaring()) return *this;
    Member& m = Mark(info_.AddMember(name, Member::Kind::StaticProperty));
    m.get = std::make_unique<BoundCallable<G, false>>(std::move(get));
    m.set = std::make_unique<BoundCallable<S, false, void, 3>>(std::move(set));
    return *this;
  }
  // A plain number on the class table.
  ClassBuilder& Constant(std::string_view name, double value) {
    if (Declaring()) return *this;
    info_.constants.emplace_back(std::string(name), value);
    last_ = nullptr;
    lastMember_ = nullptr;
    lastConstant_ = name;
    return *this;
  }

 private:
  static bool Declaring() { return Bindings::Declaring(); }
  // A constructor is known from the declaration on: the class table's metatable needs it.
  bool Declared(std::string_view staticName) {
    if (staticName == "New") info_.constructor = true;
    return Declaring();
  }
  void Add(std::string_view name, Member::Kind kind, std::unique_ptr<Callable> c) {
    last_ = c.get();
    lastMember_ = nullptr;
    lastConstant_.clear();
    info_.AddMember(name, kind).overloads.push_back(std::move(c));
  }
  Member& Mark(Member& m) {
    last_ = nullptr;
    lastMember_ = &m;
    lastConstant_.clear();
    return m;
  }
  template <class G>
  static std::unique_ptr<Callable> MakeGetter(G get) {
    if constexpr (std::is_member_object_pointer_v<G>) {
      auto read = [get](T& t) { return t.*get; };
      return std::make_unique<BoundCallable<decltype(read), true, T>>(std::move(read));
    } else {
      return std::make_unique<BoundCallable<G, true, T>>(std::move(get));
    }
  }
  template <class S>
  static std::unique_ptr<Callable> MakeSetter(S set) {
    return std::make_unique<BoundCallable<S, true, T, 3>>(std::move(set));
  }

  ClassInfo& info_;
  Callable* last_ = nullptr;
  Member* lastMember_ = nullptr;
  std::string lastConstant_;
};

// Starts (or continues) the registration of T under its script name.
template <class T>
ClassBuilder<T> Class(std::string name) {
  ClassInfo& info = ClassRegistry::Registering().Add(std::move(name), typeid(T));
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    info.kind = ClassInfo::Kind::Object;
    info.isInstance = [](engine::Object* o) { return dynamic_cast<T*>(o) != nullptr; };
  } else {
    info.kind = ClassInfo::Kind::Shared;
  }
  return ClassBuilder<T>(info);
}

// A class with statics only (no instances): Time, Screen, StoredSettings, Debug.
struct NoInstances {};
inline ClassBuilder<NoInstances> StaticClass(std::string name) {
  ClassInfo& info = ClassRegistry::Registering().Add(std::move(name), typeid(void));
  info.kind = ClassInfo::Kind::Static;
  info.eq = false;
  return ClassBuilder<NoInstances>(info);
}

}  // namespace lua
