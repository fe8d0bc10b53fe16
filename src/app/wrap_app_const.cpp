// Script face of the application constants. Scripts see their own fixed numbers for the
// mode constants, not the host's values.
#include <memory>

#include "app/app_const.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(AppConst) {
  using vuz::AppConst;
  lua::Class<AppConst>("AppConst")
      .Doc(
          "Application constants. The mode numbers are the scripts' own fixed values, not the "
          "host's settings.")
      .Module("Harnwick")
      .NoEq()
      .Constructor([] { return std::make_shared<AppConst>(); })
      .Doc("A new instance (the members are on the class).")
      .Constant("DebugMode", 1)
      .Constant("ExampleMode", 0)
      .Constant("LuaByteMode", 0)
      .Constant("LuaBundleMode", 0)
      .Constant("TimerInterval", 1)
      .Constant("GameFrameRate", 30)
      .StaticReadOnly("AppName", [] { return std::string(AppConst::AppName); })
      .Doc("The game's name.")
      .StaticReadOnly("AppPrefix", [] { return std::string(AppConst::AppPrefix); })
      .Doc("The name prefix of the game's files.")
      .StaticReadOnly("AssetDir", [] { return std::string(AppConst::AssetDir); })
      .Doc("The folder of shipped content (\"StreamingAssets\").")
      .StaticReadOnly("ExtName", [] { return std::string(AppConst::ExtName); })
      .Doc("The bundle file extension (\".zbund\").")
      .StaticReadOnly("LuaTempDir", [] { return std::string(AppConst::LuaTempDir); })
      .Doc("The temporary folder of the script sources.")
      .StaticReadOnly("VersionUrl", [] { return AppConst::VersionUrl(); })
      .Doc("The version service address (from the settings).")
      .StaticReadOnly("FrameworkRoot", [] { return AppConst::FrameworkRoot(); })
      .Doc("The host's root folder.")
      .StaticProperty(
          "UpdateMode", [] { return AppConst::UpdateMode; },
          [](bool v) { AppConst::UpdateMode = v; })
      .Doc("Whether the boot checks for and downloads updates.")
      .StaticProperty(
          "WebUrl", [] { return AppConst::WebUrl; },
          [](const std::string& v) { AppConst::WebUrl = v; })
      .Doc("The update server address (from the settings).")
      .StaticProperty(
          "UserId", [] { return AppConst::UserId; },
          [](const std::string& v) { AppConst::UserId = v; })
      .Doc("The user id scripts may set.")
      .StaticProperty(
          "SocketPort", [] { return AppConst::SocketPort; },
          [](int v) { AppConst::SocketPort = v; })
      .Doc("The socket peer's port NetworkManager:SendConnect uses.")
      .StaticProperty(
          "SocketAddress", [] { return AppConst::SocketAddress; },
          [](const std::string& v) { AppConst::SocketAddress = v; })
      .Doc("The socket peer's host NetworkManager:SendConnect uses.");
}
