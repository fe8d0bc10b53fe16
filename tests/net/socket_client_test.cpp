// The socket client against the devserver's socket peer on loopback, seen from the scripts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/destruction.h"
#include "net_host_fixture.h"
#include "socket_peer_process.h"

namespace nettest {
namespace {

using namespace std::chrono_literals;

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v) s += e + " | ";
  return s;
}

// The id is the text before the first colon, so "102:6600:reason" gives "102".
std::vector<std::string> Ids(const std::vector<std::string>& events) {
  std::vector<std::string> ids;
  for (const auto& e : events) ids.push_back(e.substr(0, e.find(':')));
  return ids;
}

using V = std::vector<std::string>;

class SocketClientTest : public NetHostTest {};

TEST_F(SocketClientTest, EchoedMessageReachesOnSocketWithItsIdAndBytes) {
  SocketPeerProcess peer("");
  Connect(peer.Port());
  // The 101 event marks the connection as up. The test waits for it because a message sent earlier
  // would be refused and its buffer closed.
  ASSERT_TRUE(PumpUntilEvents(1));
  EXPECT_EQ(Events(), V{"101:"});
  Run(lua,
      "local b = Harnwick.ByteBuffer.New()\n"
      "b:WriteShort(1001); b:WriteInt(1); b:WriteFloat(1.0); b:WriteString('hi')\n"
      "Harnwick.LuaHelper.GetNetManager():SendMessage(b)\n"
      "sent = b");
  ASSERT_TRUE(PumpUntilEvents(2)) << Joined(Events());
  // The bytes keep the id in front: E903 is 1001 lowest byte first, 01000000 the int 1, 3F800000
  // the float 1.0 highest byte first, 0200 the string's count and 6869 "hi".
  EXPECT_EQ(Events()[1], "1001:E903010000003F80000002006869");
  // The buffer was closed once sent.
  EXPECT_THROW(Run(lua, "sent:ToBytes()"), lua::LuaError);
}

TEST_F(SocketClientTest, MessagesCutAnyWayByThePeerArriveWholeAndInOrder) {
  struct Case {
    const char* name;
    const char* steps;
    V events;
  };
  for (const Case& c : {
           Case{"two frames in one write", "send 1 a; send 2 bc; write; echo",
                V{"101:", "1:010061", "2:02006263"}},
           Case{"a payload that is only the id", "send 9; write; echo", V{"101:", "9:0900"}},
           Case{"a frame split in its body", "send 7 hello; write 5; pause 300; write; echo",
                V{"101:", "7:070068656C6C6F"}},
           Case{"a frame split in its length prefix",
                "send 7 hello; write 1; pause 300; write; echo", V{"101:", "7:070068656C6C6F"}},
       }) {
    SCOPED_TRACE(c.name);
    SocketPeerProcess peer(c.steps);
    Run(lua, "events = {}");
    Connect(peer.Port());
    // Nothing of a split message is handed on before its last byte came.
    ASSERT_TRUE(PumpUntilEvents(1));
    PumpFor(150ms);
    if (std::string(c.steps).find("pause") != std::string::npos) {
      EXPECT_EQ(Events().size(), 1u);
    }
    ASSERT_TRUE(PumpUntilEvents(c.events.size())) << Joined(Events());
    // Then the peer echoes: the echo comes after anything more it had sent.
    Run(lua,
        "local b = Harnwick.ByteBuffer.New(); b:WriteShort(8)\n"
        "Harnwick.LuaHelper.GetNetManager():SendMessage(b)");
    ASSERT_TRUE(PumpUntil([&] { return Events().back() == "8:0800"; })) << Joined(Events());
    V events = c.events;
    events.push_back("8:0800");
    EXPECT_EQ(Events(), events);
  }
}

TEST_F(SocketClientTest, MessagesOfOneReadAreDeliveredInTheSameFrame) {
  SocketPeerProcess peer("pause 100; send 1 a; send 2 b; write");
  // The replacement handler notes the frame number and then calls the original, so Events still
  // fills up. The first entry belongs to 101, which is why Frames returns the second and third.
  Run(lua,
      "frames = {}\n"
      "local on = Network.OnSocket\n"
      "function Network.OnSocket(id, buf) frames[#frames + 1] = Time.frameCount; on(id, buf) end\n"
      "function Frames() return frames[2], frames[3] end");
  Connect(peer.Port());
  ASSERT_TRUE(PumpUntilEvents(3)) << Joined(Events());
  auto frames = lua->CallFunction("Frames");
  ASSERT_TRUE(frames);
  EXPECT_GT((*frames)[0].Number(), 0);
  EXPECT_EQ((*frames)[0].Number(), (*frames)[1].Number());
}

TEST_F(SocketClientTest, EndsOfTheConnectionReachTheScriptsWithTheirReason) {
  struct Case {
    const char* name;
    const char* steps;
    bool refuse;
    std::string last;
    std::string logLine;
  };
  for (const Case& c : {
           Case{"clean close", "send 5 x; write; close", false,
                "103:67000D00627974657352656164203C2031:bytesRead < 1",
                "Connection was closed by the server:>bytesRead < 1 Distype:>Disconnect"},
           Case{"reset", "reset", false, "102:", " Distype:>Exception"},
           Case{"refused connect", "", true, "102:", "Connection refused Distype:>Exception"},
           Case{"payload too short for an id", "sendhex 07; write", false,
                "102:", "has no 2-byte message id Distype:>Exception"},
       }) {
    SCOPED_TRACE(c.name);
    SocketPeerProcess peer(c.steps, c.refuse);
    Run(lua, "events = {}");
    log->Clear();
    Connect(peer.Port());
    ASSERT_TRUE(PumpUntil([&] {
      auto ids = Ids(Events());
      return !ids.empty() && (ids.back() == "102" || ids.back() == "103");
    })) << Joined(Events());
    PumpFor(50ms);
    auto events = Events();
    EXPECT_EQ(events.back().rfind(c.last, 0), 0u) << events.back();
    EXPECT_TRUE(log->Contains(c.logLine)) << c.logLine;
    // Exactly one end, and nothing after it.
    auto ids = Ids(events);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "102") + std::count(ids.begin(), ids.end(), "103"),
              1)
        << Joined(events);
    // The connection is gone: sending is refused, and said so once, not once per message.
    log->Clear();
    Run(lua,
        "for i = 1, 5 do\n"
        "  local b = Harnwick.ByteBuffer.New(); b:WriteShort(1)\n"
        "  assert(Harnwick.LuaHelper.GetNetManager():SendMessage(b) == false)\n"
        "end");
    EXPECT_EQ(log->Count("client.connected----->>false"), 1);
  }
}

TEST_F(SocketClientTest, RefusedSendsAreLoggedAndStillCloseTheBuffer) {
  SocketPeerProcess peer("");
  Connect(peer.Port());
  ASSERT_TRUE(PumpUntilEvents(1));
  struct Case {
    const char* name;
    const char* fill;
    const char* logLine;
  };
  for (const Case& c : {Case{"one byte", "b:WriteByte(1)", "refused a message of 1 bytes"},
                        Case{"over 65535 bytes", "b:WriteBytes(string.rep('x', 65532))",
                             "refused a message of 65536 bytes"}}) {
    SCOPED_TRACE(c.name);
    log->Clear();
    Run(lua, std::string("b = Harnwick.ByteBuffer.New(); ") + c.fill +
                 "\nHarnwick.LuaHelper.GetNetManager():SendMessage(b)");
    EXPECT_TRUE(log->Contains(c.logLine));
    EXPECT_THROW(Run(lua, "b:ToBytes()"), lua::LuaError);
  }
  // Nothing of them reached the peer: the peer echoes in order, so the echo of the next
  // message comes after any of theirs.
  Run(lua,
      "local b = Harnwick.ByteBuffer.New(); b:WriteShort(3)\n"
      "Harnwick.LuaHelper.GetNetManager():SendMessage(b)");
  ASSERT_TRUE(PumpUntil([&] { return Events().back() == "3:0300"; })) << Joined(Events());
  EXPECT_EQ(Events(), (V{"101:", "3:0300"}));
}

TEST_F(SocketClientTest, SendingBeforeAnyConnectionLogsAndClosesTheBuffer) {
  // No Connect has run in this test, so the manager has to cope with a send while there is no
  // connection at all.
  Run(lua,
      "b = Harnwick.ByteBuffer.New(); b:WriteShort(1)\n"
      "Harnwick.LuaHelper.GetNetManager():SendMessage(b)");
  EXPECT_TRUE(log->Contains("client.connected----->>false"));
  EXPECT_THROW(Run(lua, "b:ToBytes()"), lua::LuaError);
}

TEST_F(SocketClientTest, ConnectingAgainClosesTheOldConnectionAndDropsItsEvents) {
  // The old peer sends one message at once and, later, another and a clean close.
  SocketPeerProcess oldPeer("send 1 early; write; pause 300; send 2 late; write; echo");
  SocketPeerProcess newPeer("");
  Connect(oldPeer.Port());
  // The first message is queued but not yet handed on when the script connects again.
  auto end = std::chrono::steady_clock::now() + 5s;
  while (vuz::NetworkManager::PendingEvents() < 2 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(1ms);
  ASSERT_EQ(vuz::NetworkManager::PendingEvents(), 2u);
  Connect(newPeer.Port());
  // The old peer sees the close only after its late message, so that is on its way or gone.
  EXPECT_TRUE(oldPeer.WaitForLine("the client closed the connection", 5s));
  ASSERT_TRUE(PumpUntilEvents(1));
  // The new connection is the one that answers, and the old one's events, queued ahead of
  // the answer, were dropped.
  Run(lua,
      "local b = Harnwick.ByteBuffer.New(); b:WriteShort(4)\n"
      "Harnwick.LuaHelper.GetNetManager():SendMessage(b)");
  ASSERT_TRUE(PumpUntil([&] { return Events().back() == "4:0400"; })) << Joined(Events());
  EXPECT_EQ(Events(), (V{"101:", "4:0400"}));
}

TEST_F(SocketClientTest, ReconnectingOrDestroyingInsideABatchDropsTheRestOfIt) {
  SocketPeerProcess newPeer("");
  struct Case {
    const char* name;
    std::string onFirst;  // run by the script on message 1
    V events;             // once the batch is delivered
    V later;              // once the new connection, if any, answered
  };
  for (const Case& c : {
           Case{"connect again",
                "Harnwick.AppConst.SocketPort = " + std::to_string(newPeer.Port()) +
                    "; Harnwick.LuaHelper.GetNetManager():SendConnect()",
                V{"101:", "1:010061"}, V{"101:", "1:010061", "101:"}},
           Case{"destroy the manager",
                "Object.DestroyImmediate(Harnwick.LuaHelper.GetNetManager())",
                V{"101:", "1:010061"}, V{}},
       }) {
    SCOPED_TRACE(c.name);
    SocketPeerProcess peer("send 1 a; send 2 b; send 3 c; write; echo");
    Run(lua,
        "events = {}\n"
        "recordSocket = recordSocket or Network.OnSocket\n"
        "function Network.OnSocket(id, buf) recordSocket(id, buf); if id == 1 then " +
            c.onFirst + " end end");
    Connect(peer.Port());
    // All four wait for one frame, so they are one batch.
    auto end = std::chrono::steady_clock::now() + 5s;
    while (vuz::NetworkManager::PendingEvents() < 4 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(1ms);
    ASSERT_EQ(vuz::NetworkManager::PendingEvents(), 4u);
    engine.RunFrame();
    EXPECT_EQ(Events(), c.events);
    if (c.later.empty()) continue;
    // The old batch's rest was queued ahead of the new connection's events: it never comes.
    ASSERT_TRUE(PumpUntilEvents(c.later.size())) << Joined(Events());
    EXPECT_EQ(Events(), c.later);
  }
}

TEST_F(SocketClientTest, ScriptErrorInOnSocketIsLoggedAndTheNextMessageStillArrives) {
  SocketPeerProcess peer("send 1 a; send 2 b; write");
  Run(lua, "failOn = 1");
  Connect(peer.Port());
  ASSERT_TRUE(PumpUntilEvents(3)) << Joined(Events());
  // The Lua handler records an event before it raises the error, so message 1 is listed although
  // its handling failed.
  EXPECT_EQ(Ids(Events()), (V{"101", "1", "2"}));
  EXPECT_TRUE(log->Contains("OnSocket failed on 1", engine::LogLevel::Error));
}

TEST_F(SocketClientTest, DestroyingTheManagerMidStreamStopsTheClientFirst) {
  // The peer keeps writing while the manager goes; nothing may run on the freed client.
  SocketPeerProcess peer(
      "send 1 a; write; pause 20; send 1 a; write; pause 20; send 1 a; write; pause 20; "
      "send 1 a; write");
  Connect(peer.Port());
  // The second event is the first of the peer's four messages, so the manager is destroyed while
  // more are probably still on their way.
  ASSERT_TRUE(PumpUntilEvents(2));
  engine::DestroyImmediate(net);
  EXPECT_TRUE(log->Contains("~NetworkManager was destroy"));
  size_t seen = Events().size();
  PumpFor(150ms);
  EXPECT_EQ(Events().size(), seen);
  // The queue is reached through the class and not through an instance, so it can be asked after
  // the manager is gone. It must be empty, as no manager is left to drain it.
  EXPECT_EQ(vuz::NetworkManager::PendingEvents(), 0u);
}

TEST_F(SocketClientTest, EventsQueuedByScriptsAreDeliveredInOrderWithTheSocketsOwn) {
  Run(lua,
      "local b = Harnwick.ByteBuffer.New(string.char(0x2a, 0x00))\n"
      "Harnwick.NetworkManager.AddEvent(42, b)\n"
      "Harnwick.NetworkManager.AddEvent(43, Harnwick.ByteBuffer.New(string.char(0x2b, 0x00)))");
  // One frame must hand on both queued events, in the order they were added and without any socket
  // connection.
  engine.RunFrame();
  EXPECT_EQ(Events(), (V{"42:2A00", "43:2B00"}));
}

TEST_F(SocketClientTest, APeerThatDoesNotReadMeetsTheSendLimit) {
  SocketPeerProcess peer("pause 3000");
  net->limits.sendLimitBytes = 64 * 1024;
  Connect(peer.Port());
  ASSERT_TRUE(PumpUntilEvents(1));
  // Far more than the kernel's buffers take: the rest waits with us, up to the limit.
  Run(lua,
      "local net = Harnwick.LuaHelper.GetNetManager()\n"
      "local payload = string.rep('x', 60000)\n"
      "sent, dropped = 0, 0\n"
      "for i = 1, 600 do\n"
      "  local b = Harnwick.ByteBuffer.New(); b:WriteShort(7); b:WriteBytes(payload)\n"
      "  if net:SendMessage(b) then sent = sent + 1 else dropped = dropped + 1 end\n"
      "end\n"
      "assert(sent > 0 and dropped > 0, sent .. ' sent, ' .. dropped .. ' dropped')");
  int warnings = 0;
  for (const auto& e : log->Entries())
    if (e.text.rfind("SendMessage dropped a message", 0) == 0) ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(SocketClientTest, TheDrainHasABudgetPerFrameAndKeepsTheOrder) {
  net->limits.drainPerFrame = 3;
  Run(lua,
      "for id = 1, 8 do\n"
      "  Harnwick.NetworkManager.AddEvent(id, Harnwick.ByteBuffer.New(string.char(id, 0)))\n"
      "end");
  engine.RunFrame();
  EXPECT_EQ(Events(), (V{"1:0100", "2:0200", "3:0300"}));
  engine.RunFrame();
  engine.RunFrame();
  EXPECT_EQ(Ids(Events()), (V{"1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST_F(SocketClientTest, AQuietPeerEndsTheConnectionWhenTheSettingsAskForIt) {
  // A length prefix, then nothing: without a limit the connection would stay for ever.
  SocketPeerProcess peer("raw 0500; write; pause 5000");
  net->limits.readIdleSeconds = 0.3;
  Connect(peer.Port());
  ASSERT_TRUE(PumpUntil([&] { return Events().size() >= 2; }, 3s)) << Joined(Events());
  EXPECT_EQ(Events().back().substr(0, 4), "102:");
  EXPECT_TRUE(Events().back().ends_with(":no data for 0.3 s")) << Events().back();
  EXPECT_TRUE(log->Contains("no data for 0.3 s Distype:>Exception"));
}

}  // namespace
}  // namespace nettest
