/*
 * Writes the callbacks of CoreProbe into one list shared by the whole test program and registers
 * the probe classes by name, so that scene files and AddComponent can create them.
 */
#include "probe.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

namespace coretest {

std::vector<std::string>& Trace() {
  // Built on first use, so it is ready whatever the order of static initialization.
  static std::vector<std::string> t;
  return t;
}

std::string TakeTrace() {
  std::string out;
  for (auto& e : Trace()) out += (out.empty() ? "" : " ") + e;
  Trace().clear();
  return out;
}

}  // namespace coretest

void CoreProbe::Note(std::string_view callback) {
  // Recorded before the action runs, so callbacks set off by the action come later in the trace.
  coretest::Trace().push_back(label + "." + std::string(callback));
  if (on) on(*this, callback);  // last: it may destroy this component
}

VUZ_REGISTER_COMPONENT(CoreProbe, engine::Component) {
  // These names are the keys a scene file uses under "fields".
  c.Field("label", &CoreProbe::label)
      .Field("number", &CoreProbe::number)
      .Field("ratio", &CoreProbe::ratio)
      .Field("flag", &CoreProbe::flag)
      .Field("list", &CoreProbe::list)
      .Field("target", &CoreProbe::target)
      .Field("peer", &CoreProbe::peer)
      .Field("place", &CoreProbe::place);
}
VUZ_REGISTER_COMPONENT(CoreQuiet, engine::Component) {}
VUZ_REGISTER_COMPONENT(CoreProbeChild, CoreProbe) {}
