// The game executable, headless, whose script connects to the devserver's socket peer, sends
// a message and logs the echoed reply.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "net/socket_peer_process.h"
#include "scripted_game.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Game.lua of the sample content, with a socket round trip after the start.
std::string GameScript(int port) {
  // The port is spliced between two raw strings, so port 4000 gives the script line
  // "Harnwick.AppConst.SocketPort = 4000"; address and port must both be set before SendConnect.
  // The script sends its message when id 101 arrives. The short 1001 written first is the message
  // id: the echo comes back as id 1001, leaving only the string to read.
  return R"(
local Util = Harnwick.Util
Game = {}
Network = {}

function Network.OnSocket(id, buf)
  if id == 101 then
    local b = Harnwick.ByteBuffer.New()
    b:WriteShort(1001)
    b:WriteString("ping")
    Network.manager:SendMessage(b)
  elseif id == 1001 then
    Util.Log("echo: " .. buf:ReadString())
  end
end

function Game.OnInitOK()
  Util.Log("Game.OnInitOK")
  Network.manager = GameObject.Find("GameManager"):AddComponent("NetworkManager")
  Harnwick.AppConst.SocketAddress = "127.0.0.1"
  Harnwick.AppConst.SocketPort = )" +
         std::to_string(port) + R"(
  Network.manager:SendConnect()
end

return Game
)";
}

TEST(SocketGameTest, ScriptSendsAMessageAndLogsTheEchoWithoutAnError) {
  // Started before packing because its port goes into the script, and declared first so that it is
  // destroyed after the game.
  nettest::SocketPeerProcess peer("");
  testsupport::TempDir dir;
  const std::string package = e2etest::PackScriptedGame(
      dir.path(), "", {}, {{"lua/Logic/Game.lua", GameScript(peer.Port())}});
  ASSERT_FALSE(package.empty());

  testsupport::ChildProcess game(
      testsupport::GameExecutable(),
      {"--headless", "--package", package, "--persistent-dir", dir / "persistent"});
  ASSERT_TRUE(game.Started());
  // The result is kept instead of asserted, so that the game is still stopped and its whole log
  // can be printed on failure. Without --seconds the game runs until the signal.
  bool echoed = game.WaitForLine("I echo: ping", std::chrono::seconds(30));
  game.Signal(SIGTERM);
  game.Wait(std::chrono::seconds(30));
  std::string all;
  for (const auto& line : game.Lines()) all += line + "\n";
  EXPECT_TRUE(echoed) << all;
  // rfind with position 0 matches only at the start of the line, so an "E " further along does not
  // count as an error.
  for (const auto& line : game.Lines()) EXPECT_NE(line.rfind("E ", 0), 0u) << line;
}

// Recorded with the peer, replayed without it: the echo comes from the recording, in the same
// frame, to the same final state.
TEST(SocketGameTest, ARecordedSocketSessionReplaysWithoutThePeer) {
  // Outside the inner block, because the replay needs the package and the recording after the peer
  // is gone.
  testsupport::TempDir dir;
  std::string file = dir / "socket.rpl";
  std::vector<std::string> recorded;
  {
    nettest::SocketPeerProcess peer("");
    ASSERT_FALSE(e2etest::PackScriptedGame(dir.path(), "", {},
                                           {{"lua/Logic/Game.lua", GameScript(peer.Port())}})
                     .empty());
    testsupport::ChildProcess game(testsupport::GameExecutable(),
                                   {"--headless", "--package", dir / "package", "--persistent-dir",
                                    dir / "recorded", "--record", file});
    ASSERT_TRUE(game.WaitForLine("I echo: ping", std::chrono::seconds(30)))
        << testsupport::Joined(game.Lines());
    game.Signal(SIGTERM);
    // The log is read only after the exit, since the state hash line comes at the end of the run.
    ASSERT_EQ(game.Wait(std::chrono::seconds(30)), 0);
    recorded = game.Lines();
  }
  // The same package, still holding the ended peer's port, but a fresh persistent folder. No
  // signal is sent: the replay has to finish by itself.
  auto replay = testsupport::RunProgram(testsupport::GameExecutable(),
                                        {"--headless", "--package", dir / "package",
                                         "--persistent-dir", dir / "replayed", "--replay", file});
  ASSERT_EQ(replay.exitCode, 0) << testsupport::Joined(replay.lines);
  // Error lines are kept too, so an error in just one of the runs makes the lists differ.
  auto kept = [](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind("I echo:", 0) == 0 || l.rfind("I state hash at the end", 0) == 0 ||
          l.rfind("E ", 0) == 0)
        out.push_back(l);
    return out;
  };
  EXPECT_EQ(kept(replay.lines), kept(recorded)) << testsupport::Joined(replay.lines);
  // One echo and one state hash. Without this count two empty lists would pass as equal, and an
  // error in both runs would make it three.
  EXPECT_EQ(kept(recorded).size(), 2u) << testsupport::Joined(recorded);
}

}  // namespace
