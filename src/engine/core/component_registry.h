#pragma once
// Registered component classes: a name, a factory, a base class and the fields that scene and
// template files set. Classes register themselves with VUZ_REGISTER_COMPONENT in their .cpp.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"

namespace engine {

class Component;

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, RefResolver&)> read;
  std::function<void(const Component&, Component&, const RefRemap&)> copy;
  // For the content format reference: the form a file gives, and a component's value as JSON.
  std::function<std::string(ClassNameOf)> describe;
  std::function<nlohmann::json(const Component&)> write;
};

class ComponentClass {
 public:
  const std::string& Name() const { return name_; }
  std::unique_ptr<Component> Create() const { return factory_ ? factory_() : nullptr; }
  const ComponentClass* Base() const;
  // Whether this class is `name` or derives from a registered class of that name.
  bool IsA(std::string_view name) const;
  // Fields of this class and of its registered bases, bases first.
  std::vector<const FieldInfo*> AllFields() const;
  // Fields of this class only, in registration order.
  const std::vector<FieldInfo>& OwnFields() const { return fields_; }
  const FieldInfo* FindField(std::string_view name) const;

 private:
  friend class ComponentRegistry;
  template <class C>
  friend class ClassBuilder;
  std::string name_;
  std::type_index type_ = typeid(void);
  std::type_index base_ = typeid(void);
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<FieldInfo> fields_;
};

template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(ComponentClass& cls) : cls_(cls) {}
  template <class T>
  ClassBuilder& Field(std::string name, T C::*member) {
    cls_.fields_.push_back({std::move(name),
                            [member](Component& c, const nlohmann::json& j, RefResolver& r) {
                              FieldCodec<T>::Read(static_cast<C&>(c).*member, j, r);
                            },
                            [member](const Component& from, Component& to, const RefRemap& m) {
                              FieldCodec<T>::Copy(static_cast<const C&>(from).*member,
                                                  static_cast<C&>(to).*member, m);
                            },
                            [](ClassNameOf name) { return FieldCodec<T>::Describe(name); },
                            [member](const Component& c) {
                              return FieldCodec<T>::Write(static_cast<const C&>(c).*member);
                            }});
    return *this;
  }

 private:
  ComponentClass& cls_;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  template <class C, class Base>
  ComponentClass& Register(std::string name, void (*fields)(ClassBuilder<C>&)) {
    auto& cls = Add(std::move(name), typeid(C), typeid(Base));
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
      cls.factory_ = [] {
        auto c = std::make_unique<C>();
        c->template NoteFrameCallbacksOf<C>();
        return std::unique_ptr<Component>(std::move(c));
      };
    ClassBuilder<C> b(cls);
    if (fields) fields(b);
    return cls;
  }

  const ComponentClass* Find(std::string_view name) const;
  const ComponentClass* FindByType(std::type_index type) const;
  // Every class by name, sorted.
  std::vector<const ComponentClass*> All() const;

 private:
  ComponentClass& Add(std::string name, std::type_index type, std::type_index base);
  std::unordered_map<std::string, std::unique_ptr<ComponentClass>> byName_;
  std::unordered_map<std::type_index, ComponentClass*> byType_;
  // Second registrations of a name: kept alive for their builder, never found by name.
  std::vector<std::unique_ptr<ComponentClass>> rejected_;
};

}  // namespace engine

// Registers `Cls` (deriving from `BaseCls`) under its own name; the braces that follow list
// its fields on the builder `c`. Use inside the class's namespace.
#define VUZ_REGISTER_COMPONENT(Cls, BaseCls)                                                    \
  static void vuz_fields_##Cls(::engine::ClassBuilder<Cls>& c);                                 \
  [[maybe_unused]] static const bool vuz_registered_##Cls =                                     \
      (::engine::ComponentRegistry::Instance().Register<Cls, BaseCls>(#Cls, &vuz_fields_##Cls), \
       true);                                                                                   \
  static void vuz_fields_##Cls([[maybe_unused]] ::engine::ClassBuilder<Cls>& c)
