// The facade, the controller and the manager registry.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/app_facade.h"
#include "app/app_view.h"
#include "app/controller.h"
#include "app/manager_name.h"
#include "app/message.h"
#include "app/noti_const.h"
#include "app/start_up_command.h"
#include "app/view.h"
#include "audio/sound_manager.h"
#include "delivery/game_manager.h"
#include "delivery/resource_manager.h"
#include "delivery/thread_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "net/network_manager.h"
#include "scripting/lua_manager.h"
#include "scripting/object_pool_manager.h"
#include "scripting/timer_manager.h"
#include "support/engine_fixture.h"
#include "ui/panel_manager.h"
#include "ui/tips_manager.h"

namespace vuz {
namespace {

// Drives the facade, the controller and the manager registry, and watches them through small views
// and commands that record or count what reaches them. A message goes to the command registered
// under its name or, without one, to the views that asked for that name. The facade and the
// controller outlive each test, so the fixture registers the start-up command afresh and removes
// the shared test commands, and tests that add managers under names of their own remove them
// again.
struct RecordingView : IView {
  std::vector<std::string> heard;
  void OnMessage(IMessage& m) override { heard.push_back(m.Name() + "|" + m.Body().ToString()); }
};

// Atomic because the threading test executes commands on four sender threads at once.
std::atomic<int> g_executed{0};
// Registration takes the class and no object, so the test has no instance to ask and the count
// lives outside it.
struct CountingCommand : ControllerCommand {
  void Execute(IMessage&) override { ++g_executed; }
};
struct NotACommand {};

// Counts calls in static storage, so that a call reaching a destroyed one is still seen.
struct CountedView : View {
  static inline int calls = 0;
  void OnMessage(IMessage&) override { ++calls; }
};

class FacadeTest : public testsupport::EngineTest {
 protected:
  FacadeTest() {
    // The counter is shared by the whole process, so each test has to start it from zero.
    g_executed = 0;
    // The facade lives for the process; each test starts from a fresh "StartUp".
    facade.RegisterCommand<StartUpCommand>(NotiConst::START_UP);
  }
  ~FacadeTest() override {
    // A command left behind would take the messages that a later test expects its views to hear.
    for (const char* n : {"Test.A", "Test.B", "Test.Count"}) facade.RemoveCommand(n);
  }
  // Held as the interface; tests that need ViewCommands or ForgetView cast it to Controller.
  IController& controller = Controller::Instance();
  AppFacade& facade = AppFacade::Instance();
};

TEST_F(FacadeTest, StartUpAttachesTheNineManagersInOrderOnce) {
  engine::SceneObject* host = engine::SceneObject::Create("GameManager");
  engine::SceneObject* generator = engine::SceneObject::Create("GlobalGenerator");
  facade.StartUp();

  std::vector<std::string> attached;
  // The transform is a component too, and is left out along with components that have no
  // registered class, so that only the managers remain in attachment order.
  for (auto& c : host->Components())
    if (c->Class() && c.get() != &host->GetTransform()) attached.push_back(c->Class()->Name());
  EXPECT_EQ(attached,
            (std::vector<std::string>{"LuaManager", "PanelManager", "SoundManager", "TimerManager",
                                      "ResourceManager", "ThreadManager", "ObjectPoolManager",
                                      "TipsManager", "GameManager"}));
  for (auto& c : host->Components()) EXPECT_TRUE(c->Awoken());
  EXPECT_EQ(facade.GetManager<TimerManager>(ManagerName::Timer),
            host->GetComponent<TimerManager>());
  EXPECT_EQ(facade.GetManager<GameManager>(ManagerName::Game), host->GetComponent<GameManager>());
  // The network manager is not one of the nine, so its name has no entry.
  EXPECT_EQ(facade.GetManager<NetworkManager>(ManagerName::Network), nullptr);
  EXPECT_TRUE(facade.HasCommand(NotiConst::DISPATCH_MESSAGE));
  // Start-up removes its own command, which is why the second StartUp below attaches nothing.
  EXPECT_FALSE(facade.HasCommand(NotiConst::START_UP));
  EXPECT_NE(generator->GetComponent<AppView>(), nullptr);

  // A second start-up reaches no command, only a view that asked for the name.
  RecordingView view;
  // With the command gone, the name falls through to the views, and this one proves that the
  // message was still sent.
  controller.RegisterViewCommand(&view, {NotiConst::START_UP});
  size_t before = host->Components().size();
  facade.StartUp();
  EXPECT_EQ(host->Components().size(), before);
  EXPECT_EQ(view.heard, std::vector<std::string>{"StartUp|null"});
}

TEST_F(FacadeTest, MessageGoesToItsCommandOrElseToTheViewsInRegistrationOrder) {
  RecordingView first, second, other;
  controller.RegisterViewCommand(&first, {"Test.A"});
  controller.RegisterViewCommand(&other, {"Test.B"});
  controller.RegisterViewCommand(&second, {"Test.A"});
  facade.RegisterCommand<CountingCommand>("Test.A");

  facade.SendMessageCommand("Test.A", "x");
  EXPECT_EQ(g_executed, 1);
  EXPECT_TRUE(first.heard.empty());

  facade.RemoveCommand("Test.A");
  facade.SendMessageCommand("Test.A", "y");
  EXPECT_EQ(g_executed, 1);
  EXPECT_EQ(first.heard, std::vector<std::string>{"Test.A|y"});
  // Both views on "Test.A" heard exactly the one message sent after the command was removed.
  EXPECT_EQ(second.heard, first.heard);
  EXPECT_TRUE(other.heard.empty());

  // A class that is not a command is made and ignored; its views stay silent too.
  facade.RegisterCommand<NotACommand>("Test.A");
  facade.SendMessageCommand("Test.A");
  EXPECT_EQ(first.heard.size(), 1u);

  // The last registration under a name wins; multi-registration covers every name.
  facade.RegisterMultiCommand(CommandType::Of<CountingCommand>(), {"Test.A", "Test.B"});
  facade.SendMessageCommand("Test.A");
  facade.SendMessageCommand("Test.B");
  // One execution from the first send, then one each under "Test.A" and "Test.B", makes three. The
  // counting command has replaced NotACommand under "Test.A".
  EXPECT_EQ(g_executed, 3);
  facade.RemoveMultiCommand({"Test.A", "Test.B"});
  EXPECT_FALSE(facade.HasCommand("Test.A") || facade.HasCommand("Test.B"));
}

TEST_F(FacadeTest, ViewCommandListsKeepFirstDuplicatesAndLaterOnesAreSkipped) {
  auto& c = static_cast<Controller&>(controller);
  RecordingView view;
  // The first list for a view is stored as given, with the repeated name kept.
  controller.RegisterViewCommand(&view, {"Test.A", "Test.A", "Test.B"});
  EXPECT_EQ(c.ViewCommands(&view), (std::vector<std::string>{"Test.A", "Test.A", "Test.B"}));
  // Both names are already on the list, so neither the entries nor their order change.
  controller.RegisterViewCommand(&view, {"Test.B", "Test.A"});
  EXPECT_EQ(c.ViewCommands(&view), (std::vector<std::string>{"Test.A", "Test.A", "Test.B"}));
  // Only "Test.C" is new and goes to the end; "Test.B" is skipped.
  controller.RegisterViewCommand(&view, {"Test.C", "Test.B"});
  EXPECT_EQ(c.ViewCommands(&view),
            (std::vector<std::string>{"Test.A", "Test.A", "Test.B", "Test.C"}));

  // Each name given takes away one entry: A, A, B, C without one A and C leaves A, B. The unknown
  // name is ignored.
  controller.RemoveViewCommand(&view, {"Test.A", "Test.C", "Test.Missing"});
  EXPECT_EQ(c.ViewCommands(&view), (std::vector<std::string>{"Test.A", "Test.B"}));
  facade.SendMessageCommand("Test.A");  // one list entry left: heard once
  EXPECT_EQ(view.heard.size(), 1u);
}

TEST_F(FacadeTest, DestroyedViewLeavesTheControllerAndIsNeverCalled) {
  engine::SceneObject* go = engine::SceneObject::Create("Overlay");
  auto* overlay = go->AddComponent<AppView>();
  // Nothing here registers the overlay, so hearing this shows that the view signs up for its
  // messages itself.
  facade.SendMessageCommand(NotiConst::UPDATE_MESSAGE, "half way");
  EXPECT_EQ(overlay->Message(), "half way");
  facade.SendMessageCommand(NotiConst::UPDATE_DOWNLOAD);
  EXPECT_EQ(overlay->Message(), "");

  // A view that destroys the next one before its turn: the next is skipped, not called, and
  // the one after it still hears the message.
  engine::SceneObject* victimHolder = engine::SceneObject::Create("Victim");
  auto* victim = victimHolder->AddComponent<CountedView>();
  struct Destroyer : IView {
    engine::SceneObject* victim;
    int calls = 0;
    void OnMessage(IMessage&) override {
      ++calls;
      engine::DestroyImmediate(victim);
    }
  } destroyer;
  destroyer.victim = victimHolder;
  RecordingView last;
  auto& c = static_cast<Controller&>(controller);
  // Takes the overlay off the update message, so that the three views below are the ones under
  // test.
  c.ForgetView(overlay);
  CountedView::calls = 0;
  // The registration order is the delivery order, which puts the destroyer ahead of its victim and
  // the recording view behind it.
  controller.RegisterViewCommand(&destroyer, {NotiConst::UPDATE_MESSAGE});
  controller.RegisterViewCommand(victim, {NotiConst::UPDATE_MESSAGE});
  controller.RegisterViewCommand(&last, {NotiConst::UPDATE_MESSAGE});
  facade.SendMessageCommand(NotiConst::UPDATE_MESSAGE, "after");
  EXPECT_EQ(destroyer.calls, 1);
  EXPECT_EQ(CountedView::calls, 0);
  EXPECT_EQ(last.heard, std::vector<std::string>{"UpdateMessage|after"});
  // The victim is gone by now; its address only serves to look up the list.
  EXPECT_TRUE(c.ViewCommands(victim).empty());
  // The destroyer has to leave before the next message, or it would destroy the same object a
  // second time.
  controller.RemoveViewCommand(&destroyer, {NotiConst::UPDATE_MESSAGE});
  facade.SendMessageCommand(NotiConst::UPDATE_MESSAGE, "later");
  EXPECT_EQ(CountedView::calls, 0);
  // The last view heard "after" and "later", so two entries.
  EXPECT_EQ(last.heard.size(), 2u);
  // A view that goes out of scope leaves every list it was on.
  {
    RecordingView scoped;
    controller.RegisterViewCommand(&scoped, {"Test.A"});
    EXPECT_EQ(c.ViewCommands(&scoped), std::vector<std::string>{"Test.A"});
  }
  // Would call into a dead stack object if the scoped view were still on a list.
  facade.SendMessageCommand("Test.A");
  EXPECT_EQ(CountedView::calls, 0);
}

TEST_F(FacadeTest, MessagesFromManyThreadsAllArrive) {
  std::atomic<int> heard{0};
  struct CountingView : IView {
    std::atomic<int>* n;
    void OnMessage(IMessage&) override { ++*n; }
  } view;
  view.n = &heard;
  // "Test.B" has no command, so its messages take the view path, while "Test.Count" takes the
  // command path. Both run at the same time.
  controller.RegisterViewCommand(&view, {"Test.B"});
  facade.RegisterCommand<CountingCommand>("Test.Count");
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        facade.SendMessageCommand("Test.B", i);
        facade.SendMessageCommand("Test.Count");
      }
    });
  // While they send, views come and go and the command is registered again.
  for (int i = 0; i < 200; ++i) {
    // Its plain vector could not take calls from several threads. That is no concern here, because
    // nobody sends "Test.Other" and only the registration lists are put under load.
    RecordingView passing;
    controller.RegisterViewCommand(&passing, {"Test.Other"});
    // The same class replaces itself, so a message sent meanwhile must still find a command; one
    // lost in between would leave the count below 2000.
    facade.RegisterCommand<CountingCommand>("Test.Count");
  }
  // The counts are final only after the joins, and the threads use locals of this test, so they
  // must end before it returns.
  for (auto& s : senders) s.join();
  // 4 threads times 500 rounds gives 2000 on each path.
  EXPECT_EQ(heard, 2000);
  EXPECT_EQ(g_executed, 2000);
}

TEST_F(FacadeTest, ManagerRegistryKeepsTheFirstAndChecksClasses) {
  engine::SceneObject::Create("GameManager");
  auto* first = facade.AddManager<SoundManager>("Test.Sound");
  ASSERT_NE(first, nullptr);
  // Adding again under a taken name returns the manager already there and creates no second
  // component.
  EXPECT_EQ(facade.AddManager<SoundManager>("Test.Sound"), first);
  EXPECT_EQ(facade.AppGameManager()->GetComponents<SoundManager>().size(), 1u);
  // A name held by another class throws, for getting and for adding alike. Null is kept for a name
  // that has no entry.
  EXPECT_THROW(facade.GetManager<TipsManager>("Test.Sound"), std::bad_cast);
  EXPECT_THROW(facade.AddManager<TipsManager>("Test.Sound"), std::bad_cast);
  EXPECT_EQ(facade.GetManager<SoundManager>("Test.Missing"), nullptr);

  engine::SceneObject* other = engine::SceneObject::Create("Other");
  // The overload that takes a finished component also leaves the first entry in place.
  facade.AddManager("Test.Sound", other->AddComponent<SoundManager>());
  EXPECT_EQ(facade.GetManager<SoundManager>("Test.Sound"), first);

  facade.RemoveManager("Test.Sound");
  // The name is free at once, although the component itself lives on until the frame ends.
  EXPECT_EQ(facade.GetManager<SoundManager>("Test.Sound"), nullptr);
  engine.RunFrame();  // the removed component goes at the end of the frame
  EXPECT_TRUE(facade.AppGameManager()->GetComponents<SoundManager>().empty());
  facade.RemoveManager("Test.Sound");  // unknown now: nothing happens
}

TEST_F(FacadeTest, DestroyedManagerReadsAsNoneAndIsReplacedOnAdd) {
  engine::SceneObject::Create("GameManager");
  auto* first = facade.AddManager<PanelManager>("Test.Panel");
  engine::DestroyImmediate(first);
  EXPECT_EQ(facade.GetManager<PanelManager>("Test.Panel"), nullptr);
  // An entry whose component was destroyed counts as vacant, so this creates a new one where a
  // live entry would have been returned.
  auto* second = facade.AddManager<PanelManager>("Test.Panel");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(facade.GetManager<PanelManager>("Test.Panel"), second);
  // The registry outlives the test, so the entry is taken out for those that follow.
  facade.RemoveManager("Test.Panel");
}

TEST_F(FacadeTest, AddManagerWithoutGameManagerObjectLogsAndGivesNone) {
  // The fixture creates no "GameManager" object, so there is nothing to attach the component to.
  EXPECT_EQ(facade.AddManager<PanelManager>("Test.Panel"), nullptr);
  EXPECT_TRUE(log->Contains("GameManager", engine::LogLevel::Error));
}

TEST(MessageTest, TextForm) {
  // A missing body or type prints as "null", while an empty string prints as nothing. A custom
  // body prints through the function given with it, here 1 + 2 as "3".
  struct Case {
    Message m;
    std::string text;
  } cases[] = {
      {Message("A"), "Notification Name: A\nBody:null\nType:null"},
      {Message("A", "b"), "Notification Name: A\nBody:b\nType:null"},
      {Message("A", "", "t"), "Notification Name: A\nBody:\nType:t"},
      {Message("A", 42, "t"), "Notification Name: A\nBody:42\nType:t"},
      {Message("A", MessageBody::Of<std::pair<int, int>>(
                        {1, 2}, [](auto& p) { return std::to_string(p.first + p.second); })),
       "Notification Name: A\nBody:3\nType:null"},
  };
  for (auto& c : cases) EXPECT_EQ(c.m.ToString(), c.text);
  Message m("A");
  m.SetBody(true);
  m.SetType("kind");
  EXPECT_EQ(m.ToString(), "Notification Name: A\nBody:True\nType:kind");
  EXPECT_EQ(*m.Body().As<bool>(), true);
  // As() gives a pointer only for the stored type: a bool is not converted to int.
  EXPECT_EQ(m.Body().As<int>(), nullptr);
}

}  // namespace
}  // namespace vuz
