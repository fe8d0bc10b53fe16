#pragma once
// A script runtime whose "Network" module records every OnSocket call, and a NetworkManager
// beside it, for tests against the socket peer on loopback.
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/noti_const.h"
#include "net/network_manager.h"
#include "net/socket_command.h"
#include "scripting/lua_host_fixture.h"

namespace nettest {

// Each event as "id:bytes in hex", and for 102 and 103 also ":reason".
inline constexpr const char* kNetworkLua = R"(
Network = {}
events = {}
failOn = -1
local function Hex(s)
  return (s:gsub(".", function(c) return string.format("%02X", c:byte()) end))
end
function Network.OnSocket(id, buf)
  local e = id .. ":" .. Hex(buf:ToBytes())
  if id == 102 or id == 103 then
    assert(buf:ReadShort() == id)
    e = e .. ":" .. buf:ReadString()
  end
  events[#events + 1] = e
  if id == failOn then error("OnSocket failed on " .. id) end
end
function Events() return table.concat(events, "|") end
function Main() end
)";

class NetHostTest : public vuz::scripttest::LuaHostTest {
 protected:
  NetHostTest() {
    WriteMain(kNetworkLua);
    lua = AddLuaManager();
    lua->InitStart();
    vuz::AppFacade::Instance().RegisterCommand<vuz::SocketCommand>(
        vuz::NotiConst::DISPATCH_MESSAGE);
    net = vuz::AppFacade::Instance().AddManager<vuz::NetworkManager>(vuz::ManagerName::Network);
  }

  void Connect(int port) {
    vuz::AppConst::SocketAddress = "127.0.0.1";
    vuz::AppConst::SocketPort = port;
    net->SendConnect();
  }
  std::vector<std::string> Events() {
    auto r = lua->CallFunction("Events");
    std::vector<std::string> out;
    std::istringstream all(r ? (*r)[0].String() : "");
    for (std::string e; std::getline(all, e, '|');) out.push_back(e);
    return out;
  }
  // Runs frames until `done` or the time is up; whether `done` came true.
  bool PumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool PumpUntilEvents(size_t n) {
    return PumpUntil([&] { return Events().size() >= n; });
  }
  void PumpFor(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
  }

  vuz::LuaManager* lua = nullptr;
  vuz::NetworkManager* net = nullptr;
};

}  // namespace nettest
