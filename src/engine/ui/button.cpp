/*
 * Runs a button's clicks and reads, copies and describes the calls wired in scene data. A pointer
 * click goes through Click, which runs the wired calls in list order and then the run-time
 * listeners. The scene field named onClick fills persistentCalls, not those listeners.
 */
#include "engine/ui/button.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace engine {

template <>
struct FieldCodec<PersistentCall> {
  static void Read(PersistentCall& v, const nlohmann::json& j, RefResolver& r) {
    if (!j.is_object() || !j.contains("call") || !j["call"].is_string())
      throw FieldError("expected {\"target\": {\"ref\": ...}, \"call\": \"SetActive\", ...}");
    v.call = j["call"].get<std::string>();
    if (v.call != "SetActive") throw FieldError("unknown call \"" + v.call + "\"");
    FieldCodec<WeakRef<SceneObject>>::Read(v.target, j.value("target", nlohmann::json()), r);
    // Without a "value" key v.value stays as it was, false in a fresh PersistentCall.
    if (j.contains("value")) FieldCodec<bool>::Read(v.value, j["value"], r);
  }
  static void Copy(const PersistentCall& from, PersistentCall& to, const RefRemap& m) {
    to.call = from.call;
    to.value = from.value;
    FieldCodec<WeakRef<SceneObject>>::Copy(from.target, to.target, m);
  }
  static std::string Describe(ClassNameOf) {
    return "{\"target\": reference to an object, \"call\": \"SetActive\", \"value\": boolean}";
  }
  static nlohmann::json Write(const PersistentCall& v) {
    return {{"target", nullptr}, {"call", v.call}, {"value", v.value}};
  }
};

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  // If a wired call destroys this button, self turns null and the run-time listeners are skipped.
  WeakRef<Button> self = this;
  // Looping over a copy keeps the iteration valid when a call changes persistentCalls.
  auto calls = persistentCalls;
  for (const PersistentCall& c : calls) {
    SceneObject* target = c.target.Get();
    if (!target) {
      Log::Warning("Button " + Name() + ": the target of a " + c.call + " call is gone");
      continue;
    }
    if (c.call == "SetActive") target->SetActive(c.value);
  }
  if (self) onClick_.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  Click();
}

VUZ_REGISTER_COMPONENT(Button, Component) {
  c.Field("interactable", &Button::interactable).Field("onClick", &Button::persistentCalls);
}

}  // namespace engine
