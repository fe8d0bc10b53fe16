/*
 * Checks that the component registry links classes to their bases and fields, and that a name
 * belongs to whichever class took it first. The classes come from the probe file, which registers
 * them by macro.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "probe.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class RegistryTwin : public Component {};

using ComponentRegistryTest = testsupport::EngineTest;

TEST_F(ComponentRegistryTest, ClassesKnowTheirBasesAndFields) {
  const ComponentClass* child = ComponentRegistry::Instance().Find("CoreProbeChild");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Base(), ComponentRegistry::Instance().Find("CoreProbe"));
  EXPECT_TRUE(child->IsA("Component"));
  EXPECT_FALSE(child->IsA("CoreQuiet"));
  EXPECT_NE(child->FindField("label"), nullptr);  // inherited
  // CoreProbeChild registers no fields, so all eight are those of CoreProbe, from label to place.
  EXPECT_EQ(child->AllFields().size(), 8u);
  EXPECT_EQ(ComponentRegistry::Instance().FindByType(typeid(CoreProbeChild)), child);
}

TEST_F(ComponentRegistryTest, ASecondRegistrationOfANameKeepsTheFirst) {
  const ComponentClass* first = ComponentRegistry::Instance().Find("CoreQuiet");
  ComponentRegistry::Instance().Register<RegistryTwin, Component>("CoreQuiet", nullptr);
  EXPECT_TRUE(log->Contains("component class registered twice: CoreQuiet", LogLevel::Error));
  EXPECT_EQ(ComponentRegistry::Instance().Find("CoreQuiet"), first);
  auto* go = SceneObject::Create("A");
  // Creating by name still builds a CoreQuiet and not a RegistryTwin, so the first registration's
  // factory was kept too.
  EXPECT_NE(dynamic_cast<CoreQuiet*>(go->AddComponent("CoreQuiet")), nullptr);
  EXPECT_EQ(first->Name(), "CoreQuiet");
}

}  // namespace
