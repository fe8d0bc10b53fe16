// The engine's message sending by name: operations and routines a class answers by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "support/engine_fixture.h"

namespace engine {
namespace {

std::vector<std::string> g_heard;

class Answering : public Component {
 protected:
  // Returning true marks the name as answered, which SendMessage adds to its count. "Count" is not
  // answered here, so it is left to MakeNamedRoutine.
  bool ReceiveMessage(std::string_view name) override {
    if (name == "Ping") {
      g_heard.push_back("Ping");
      return true;
    }
    if (name == "Vanish") {
      g_heard.push_back("Vanish");
      // This destroys the object that owns this component while its own method is running, so
      // nothing after it may touch a member.
      DestroyImmediate(&GetGameObject());
      return true;
    }
    return false;
  }
  Routine MakeNamedRoutine(std::string_view name) override {
    if (name == "Count") return Count();
    // An empty Routine means that this class has no routine of that name.
    return {};
  }

 private:
  Routine Count() {
    g_heard.push_back("count 1");
    co_await NextFrame();
    g_heard.push_back("count 2");
  }
};

class SendMessageTest : public testsupport::EngineTest {
 protected:
  // The list is global and outlives a test, so it is emptied before each one.
  SendMessageTest() { g_heard.clear(); }
};

TEST_F(SendMessageTest, ReachesEveryComponentThatAnswersTheName) {
  SceneObject* go = SceneObject::Create("Host");
  go->AddComponent<Answering>();
  go->AddComponent<Answering>();
  EXPECT_EQ(go->SendMessage("Ping"), 2);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"Ping", "Ping"}));

  // A routine by name is started on the component, not merely made.
  g_heard.clear();
  EXPECT_EQ(go->SendMessage("Count"), 2);
  engine.RunFrames(2);
  // Both components reach their first step before either resumes after NextFrame, hence the paired
  // order.
  EXPECT_EQ(g_heard, (std::vector<std::string>{"count 1", "count 1", "count 2", "count 2"}));

  EXPECT_EQ(go->SendMessage("Nothing"), 0);
  EXPECT_TRUE(log->Contains("SendMessage Nothing has no receiver on Host", LogLevel::Warning));
}

TEST_F(SendMessageTest, InactiveObjectsHearNothingAndAReceiverMayDestroyTheObject) {
  SceneObject* go = SceneObject::Create("Host");
  go->AddComponent<Answering>();
  go->SetActive(false);
  // An inactive host is a warning and a count of 0, not an error, and no component is called.
  EXPECT_EQ(go->SendMessage("Ping"), 0);
  EXPECT_TRUE(g_heard.empty());
  EXPECT_TRUE(log->Contains("SendMessage Ping: Host is not active", LogLevel::Warning));

  go->SetActive(true);
  go->AddComponent<Answering>();
  // Two components would answer, but the first destroys the host, so sending must stop there and
  // count 1.
  EXPECT_EQ(go->SendMessage("Vanish"), 1);  // the second one is destroyed with the object
  EXPECT_EQ(g_heard, std::vector<std::string>{"Vanish"});
}

}  // namespace
}  // namespace engine
