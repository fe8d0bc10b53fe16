// Script face of the screen, the application and the stored settings.
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/platform/stored_settings.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(Screen) {
  using engine::Screen;
  lua::StaticClass("Screen")
      .StaticReadOnly("width", &Screen::Width)
      .StaticReadOnly("height", &Screen::Height)
      .StaticProperty("sleepTimeout", &Screen::GetSleepTimeout, &Screen::SetSleepTimeout);
  lua::StaticClass("SleepTimeout")
      .Constant("NeverSleep", engine::SleepTimeout::NeverSleep)
      .Constant("SystemSetting", engine::SleepTimeout::SystemSetting);
}

VUZ_LUA_BINDING(Application) {
  using engine::Application;
  lua::StaticClass("Application")
      .StaticReadOnly("platform", [] { return static_cast<int>(Application::Platform()); })
      .StaticReadOnly("isMobilePlatform", &Application::IsMobilePlatform)
      .StaticReadOnly("isEditor", &Application::IsEditor)
      .StaticReadOnly("dataPath", [] { return Application::DataPath(); })
      .StaticReadOnly("persistentDataPath", [] { return Application::PersistentDataPath(); })
      .StaticReadOnly("streamingAssetsPath", [] { return Application::StreamingAssetsPath(); })
      .StaticProperty("targetFrameRate", &Application::TargetFrameRate,
                      &Application::SetTargetFrameRate)
      .StaticReadOnly("internetReachability",
                      [] { return static_cast<int>(Application::InternetReachability()); })
      .Static("OpenURL", [](const std::string& url) { Application::OpenURL(url); })
      .Params({"url"})
      .Static("Quit", &Application::Quit);
  lua::StaticClass("RuntimePlatform")
      .Constant("OSXEditor", 0)
      .Constant("WindowsPlayer", 2)
      .Constant("IPhonePlayer", 8)
      .Constant("Android", 11)
      .Constant("LinuxPlayer", 13);
  lua::StaticClass("NetworkReachability")
      .Constant("NotReachable", 0)
      .Constant("ReachableViaCarrierDataNetwork", 1)
      .Constant("ReachableViaLocalAreaNetwork", 2);
}

VUZ_LUA_BINDING(StoredSettings) {
  using engine::StoredSettings;
  lua::StaticClass("StoredSettings")
      .Static("GetInt", [](const std::string& k) { return StoredSettings::GetInt(k); })
      .Params({"key"})
      .Static("GetInt", [](const std::string& k, int d) { return StoredSettings::GetInt(k, d); })
      .Params({"key", "defaultValue"})
      .Static("SetInt", &StoredSettings::SetInt)
      .Params({"key", "value"})
      .Static("GetString", [](const std::string& k) { return StoredSettings::GetString(k); })
      .Params({"key"})
      .Static("GetString", [](const std::string& k,
                              const std::string& d) { return StoredSettings::GetString(k, d); })
      .Params({"key", "defaultValue"})
      .Static("SetString", &StoredSettings::SetString)
      .Params({"key", "value"})
      .Static("HasKey", &StoredSettings::HasKey)
      .Params({"key"})
      .Static("DeleteKey", &StoredSettings::DeleteKey)
      .Params({"key"})
      .Static("DeleteAll", &StoredSettings::DeleteAll)
      .Static("Save", &StoredSettings::Save);
}
