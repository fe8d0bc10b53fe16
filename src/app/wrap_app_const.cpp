// Script face of the application constants. Scripts see their own fixed numbers for the
// mode constants, not the host's values.
#include <memory>

#include "app/app_const.h"
#include "lua/class_builder.h"

// Gives scripts three kinds of access to the application constants. The numeric constants are
// literals written here, so a change to the host's value does not reach scripts unless the number
// is changed here as well. The read-only entries go through a getter that asks AppConst for the
// value. The remaining properties also have a setter that writes straight into the static host
// field, so an assignment in a script changes what host code reads from then on.
VUZ_LUA_BINDING(AppConst) {
  using vuz::AppConst;
  // Each entry here reads or writes static data, so a constructed object carries no settings of
  // its own.
  lua::Class<AppConst>("AppConst")
      .Module("Harnwick")
      .NoEq()
      .Constructor([] { return std::make_shared<AppConst>(); })
      .Constant("DebugMode", 1)
      .Constant("ExampleMode", 0)
      .Constant("LuaByteMode", 0)
      .Constant("LuaBundleMode", 0)
      .Constant("TimerInterval", 1)
      .Constant("GameFrameRate", 30)
      .StaticReadOnly("AppName", [] { return std::string(AppConst::AppName); })
      .StaticReadOnly("AppPrefix", [] { return std::string(AppConst::AppPrefix); })
      .StaticReadOnly("AssetDir", [] { return std::string(AppConst::AssetDir); })
      .StaticReadOnly("ExtName", [] { return std::string(AppConst::ExtName); })
      .StaticReadOnly("LuaTempDir", [] { return std::string(AppConst::LuaTempDir); })
      .StaticReadOnly("VersionUrl", [] { return AppConst::VersionUrl(); })
      .StaticReadOnly("FrameworkRoot", [] { return AppConst::FrameworkRoot(); })
      .StaticProperty(
          "UpdateMode", [] { return AppConst::UpdateMode; },
          [](bool v) { AppConst::UpdateMode = v; })
      .StaticProperty(
          "WebUrl", [] { return AppConst::WebUrl; },
          [](const std::string& v) { AppConst::WebUrl = v; })
      .StaticProperty(
          "UserId", [] { return AppConst::UserId; },
          [](const std::string& v) { AppConst::UserId = v; })
      .StaticProperty(
          "SocketPort", [] { return AppConst::SocketPort; },
          [](int v) { AppConst::SocketPort = v; })
      .StaticProperty(
          "SocketAddress", [] { return AppConst::SocketAddress; },
          [](const std::string& v) { AppConst::SocketAddress = v; });
}
