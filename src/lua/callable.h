/*
 * Wraps a host function so that a script call reaches it with typed arguments. Signature gives
 * BoundCallable the parameter list at compile time, and Call then takes the object through SelfOf,
 * reads the rest through ReadArgs, invokes the function and pushes what it returns. Matches and
 * Arity answer from the same parameter list without running anything, which is how the binder
 * picks an overload. Failures in the reading code here are thrown as ConversionError; the binder
 * turns them into Lua errors after the C++ frames have unwound.
 */
#pragma once
// Turns host callables (member functions, free functions, lambdas) into Callable forms that
// read their arguments from the Lua stack and push their result.
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <lua.hpp>

#include "lua/class_info.h"
#include "lua/converter.h"
#include "lua/lua_type_name.h"
#include "lua/object_box.h"

namespace lua {

// Signature of any callable: its result and its parameters.
template <class F, class = void>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
};
// The object is put in front as an ordinary first parameter, so a member function and a free
// function taking the object by reference look alike to BoundCallable, which skips that entry when
// it has a self.
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
  using Result = R;
  using Args = std::tuple<C&, A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> {
  using Result = R;
  using Args = std::tuple<const C&, A...>;
};
// noexcept is part of a function's type, so without these forwarding forms a noexcept function
// would match no specialization.
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...) const> {};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
// Closures and other function objects. An overloaded or templated operator() has no single
// address, so such a type fails to compile here.
template <class F>
struct Signature<F, std::void_t<decltype(&F::operator())>> {
  using Op = Signature<decltype(&F::operator())>;
  using Result = typename Op::Result;
  // Drop the closure object itself.
  template <class T>
  struct Tail;
  // For a lambda taking a float, Op::Args is (const closure&, float) and Args becomes (float).
  template <class H, class... Rest>
  struct Tail<std::tuple<H, Rest...>> {
    using type = std::tuple<Rest...>;
  };
  using Args = typename Tail<typename Op::Args>::type;
};

// `self` (stack index 1) as T: a live engine object or a shared record of class T.
template <class T>
T& SelfOf(lua_State* L, const Member& m) {
  const ClassInfo* want = ClassOf<T>();
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    ObjectBox* box = ToObjectBox(L, 1);
    if (!box || !want || !box->cls->IsA(want))
      throw ConversionError("self is not a " + (want ? want->name : m.owner->name) +
                            " (call it with ':')");
    // The box holds only an id, so the object is looked up on each call and a destroyed one is
    // reported instead of being dereferenced.
    engine::Object* o = engine::Object::Resolve(box->id);
    if (!o) throw ConversionError("the " + box->cls->name + " is destroyed");
    // The cast is unchecked; it relies on the IsA test above.
    return *static_cast<T*>(o);
  } else {
    SharedBox* box = ToSharedBox(L, 1);
    void* p = box && want ? SharedAs(box, want) : nullptr;
    if (!p)
      throw ConversionError("self is not a " + (want ? want->name : m.owner->name) +
                            " (call it with ':')");
    return *static_cast<T*>(p);
  }
}

// One parameter read from the stack.
template <class A, class = void>
struct Arg {
  using P = ParamType<A>;
  static constexpr bool kLua = false;
  static P Get(lua_State* L, int i) { return Converter<P>::Check(L, i); }
  static bool Is(lua_State* L, int i) { return Converter<P>::Is(L, i); }
};
// Raw access for the few functions that need the state.
template <>
struct Arg<lua_State*> {
  static constexpr bool kLua = true;
  static lua_State* Get(lua_State* L, int) { return L; }
  static bool Is(lua_State*, int) { return true; }
};
// An engine object by reference: it must be there and alive.
template <class A>
struct Arg<A, std::enable_if_t<std::is_reference_v<A> &&
                               std::is_base_of_v<engine::Object, ParamType<A>>>> {
  using P = ParamType<A>;
  static constexpr bool kLua = false;
  static P& Get(lua_State* L, int i) {
    P* p = CheckObject<P>(L, i);
    // A null pointer stops here, because the callable takes a reference and could not test for it.
    if (!p) throw ConversionError("expected a live object, got " + TypeNameAt(L, i));
    return *p;
  }
  static bool Is(lua_State* L, int i) { return !lua_isnoneornil(L, i) && Converter<P*>::Is(L, i); }
};

template <class R>
int PushResult(lua_State* L, R&& r) {
  using P = ParamType<R>;
  // R is given explicitly by Finish, so a function returning a reference to an engine object gets
  // here with R still a reference, and that very object is pushed.
  if constexpr (std::is_reference_v<R> && std::is_base_of_v<engine::Object, P>) {
    PushObject(L, const_cast<engine::Object*>(static_cast<const engine::Object*>(&r)));
  } else {
    Converter<P>::Push(L, r);
  }
  return 1;
}

// Reads parameter k from stack index first + (its Lua position).
template <class Tuple, size_t... I>
auto ReadArgs(lua_State* L, int first, std::index_sequence<I...>) {
  int pos = first;
  // Parameters (int, lua_State*, string) with first = 2 give {2, 3, 3, 0}: the state takes no
  // stack slot, so the string is still read at 3. The final 0 keeps the array from having zero
  // length when there are no parameters.
  int idx[sizeof...(I) + 1] = {((Arg<std::tuple_element_t<I, Tuple>>::kLua ? pos : pos++))..., 0};
  auto read = [&](auto tag, int at) -> decltype(auto) {
    using A = typename decltype(tag)::type;
    try {
      return Arg<A>::Get(L, at);
    } catch (const ConversionError& e) {
      // Numbered as the script counts, without self: for a method first is 2, so a bad value at
      // index 3 is argument #2.
      throw ConversionError("bad argument #" + std::to_string(at - first + 1) + ": " + e.what());
    }
  };
  (void)read;
  (void)idx;
  // Braces make the reads run left to right, so the first bad argument is the one reported. The
  // element types are exactly what Get returns, so object references stay references.
  return std::tuple<decltype(Arg<std::tuple_element_t<I, Tuple>>::Get(L, 0))...>{
      read(std::type_identity<std::tuple_element_t<I, Tuple>>{}, idx[I])...};
}

template <class Tuple, size_t... I>
constexpr int CountLuaArgs(std::index_sequence<I...>) {
  return (0 + ... + (Arg<std::tuple_element_t<I, Tuple>>::kLua ? 0 : 1));
}

// Stops at the first mismatch. The binder may also ask with fewer arguments than parameters, in
// which case Is is called on indices above the stack top; surplus arguments are not looked at.
template <class Tuple, size_t... I>
bool MatchArgs(lua_State* L, int first, std::index_sequence<I...>) {
  int pos = first;
  bool ok = true;
  ((ok = ok && (Arg<std::tuple_element_t<I, Tuple>>::kLua ||
                Arg<std::tuple_element_t<I, Tuple>>::Is(L, pos++))),
   ...);
  (void)L;
  (void)pos;
  return ok;
}

// A callable whose parameters come from the script from stack index kFirst on. Methods read
// `self` at index 1 as their first parameter; setters find the value at index 3 (after the
// object and the key).
template <class F, bool kHasSelf, class Self = void, int kFirst = kHasSelf ? 2 : 1>
class BoundCallable : public Callable {
  using Sig = Signature<std::decay_t<F>>;
  using All = typename Sig::Args;
  static constexpr size_t kSkip = kHasSelf ? 1 : 0;
  template <size_t... I>
  static auto TailType(std::index_sequence<I...>)
      -> std::tuple<std::tuple_element_t<I + kSkip, All>...>;
  using Params = decltype(TailType(std::make_index_sequence<std::tuple_size_v<All> - kSkip>{}));
  using Seq = std::make_index_sequence<std::tuple_size_v<Params>>;

 public:
  explicit BoundCallable(F f) : f_(std::move(f)) {}

  int Call(lua_State* L, const Member& m) const override {
    using R = typename Sig::Result;
    if constexpr (kHasSelf) {
      // Self is checked before the arguments, so a call made with '.' instead of ':' is reported
      // as such and not as a bad argument.
      Self& self = SelfOf<Self>(L, m);
      auto args = ReadArgs<Params>(L, kFirst, Seq{});
      auto run = [&](auto&&... a) -> decltype(auto) {
        return std::invoke(f_, self, std::forward<decltype(a)>(a)...);
      };
      return Finish<R>(L, run, std::move(args));
    } else {
      (void)m;
      auto args = ReadArgs<Params>(L, kFirst, Seq{});
      auto run = [&](auto&&... a) -> decltype(auto) {
        return std::invoke(f_, std::forward<decltype(a)>(a)...);
      };
      return Finish<R>(L, run, std::move(args));
    }
  }
  bool Matches(lua_State* L, int first, int) const override {
    return MatchArgs<Params>(L, first, Seq{});
  }
  int Arity() const override { return CountLuaArgs<Params>(Seq{}); }
  std::vector<std::string> ParamTypes() const override { return TypesOf(Seq{}); }
  std::string ResultType() const override { return TypeNameOf<typename Sig::Result>(); }

 private:
  template <class R, class Run, class Args>
  static int Finish(lua_State* L, Run& run, Args&& args) {
    if constexpr (std::is_void_v<R>) {
      std::apply(run, std::forward<Args>(args));
      return 0;
    } else {
      // The arguments live in Call until this returns, so a result that refers into one of them is
      // still valid while it is pushed.
      return PushResult<R>(L, std::apply(run, std::forward<Args>(args)));
    }
  }
  template <size_t... I>
  static std::vector<std::string> TypesOf(std::index_sequence<I...>) {
    // State parameters are left out, so the list has as many entries as Arity reports.
    std::vector<std::string> out;
    ((Arg<std::tuple_element_t<I, Params>>::kLua
          ? void()
          : out.push_back(ParamTypeNameOf<std::tuple_element_t<I, Params>>())),
     ...);
    return out;
  }
  // Call is const, so f_ is invoked as const and a mutable lambda will not compile.
  F f_;
};

// A Lua C function used as is; it may declare what it takes and gives for the reference.
class RawCallable : public Callable {
 public:
  explicit RawCallable(lua_CFunction f, std::vector<std::string> params = {"..."},
                       std::string result = "any")
      : f_(f), params_(std::move(params)), result_(std::move(result)) {}
  int Call(lua_State* L, const Member&) const override { return f_(L); }
  bool Matches(lua_State*, int, int) const override { return true; }
  // Negative means any count. The binder tries overloads of the exact count first, so a raw
  // function among several is reached only when none of those match.
  int Arity() const override { return -1; }
  std::vector<std::string> ParamTypes() const override { return params_; }
  std::string ResultType() const override { return result_; }

 private:
  lua_CFunction f_;
  std::vector<std::string> params_;
  std::string result_;
};

}  // namespace lua
