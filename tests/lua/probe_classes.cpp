/*
 * Registers Probe and ProbeChild as engine components and describes them, together with Record and
 * the static class Quiet, to Lua. Each binding chains calls that name what scripts can reach, and
 * a derived class names its base to take over the base's members.
 */
#include "probe_classes.h"

#include "engine/core/component_registry.h"
#include "lua/class_builder.h"

namespace luatest {

int Record::live = 0;

VUZ_REGISTER_COMPONENT(Probe, engine::Component) {}
VUZ_REGISTER_COMPONENT(ProbeChild, Probe) {}

}  // namespace luatest

VUZ_LUA_BINDING(Probe) {
  using luatest::Probe;
  // The Describe overloads go through lambdas because a bare &Probe::Describe would be ambiguous.
  // Describe(1) gives "int 1", Describe(1, 2) gives "ints 3".
  lua::Class<Probe>("Probe")
      .Base<engine::Component>()
      .Method("Describe", [](Probe& p, int a) { return p.Describe(a); })
      .Method("Describe", [](Probe& p, int a, int b) { return p.Describe(a, b); })
      .Method("Describe", [](Probe& p, const std::string& s) { return p.Describe(s); })
      .Method("Twice", &Probe::Twice)
      .Method("Fail", &Probe::Fail)
      .Field("hits", &Probe::hits)
      .Field("big", &Probe::big)
      .ReadOnly("level", &Probe::Level)
      .Constant("MaxLevel", 99)
      .Static("Sum", [](double a, double b) { return a + b; });
  lua::Class<luatest::ProbeChild>("ProbeChild")
      .Base<Probe>()
      .Method("Child", &luatest::ProbeChild::Child)
      .Module("Harnwick");
  // Scripts hold a record through a shared_ptr, so it lives until the last holder, script or host,
  // lets go.
  lua::Class<luatest::Record>("Record")
      .Constructor([] { return std::make_shared<luatest::Record>(); })
      .Field("value", &luatest::Record::value)
      .NoEq()
      .Module("Harnwick");
  lua::StaticClass("Quiet")
      .NoToString()
      .Static("Echo", [](const std::string& s) { return s; })
      .StaticReadOnly("mood", [] { return std::string("calm"); });
}

// A class's registration continued in another binding: its members and its subclasses' reach
// of them come from both.
VUZ_LUA_BINDING(ProbeMore) {
  lua::Class<luatest::Probe>("Probe")
      .Method("Thrice", [](luatest::Probe&, int a) { return 3 * a; })
      .Constant("Step", 2);
}
