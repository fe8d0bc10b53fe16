// Script face of the screen, the application and the stored settings.
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/platform/stored_settings.h"
#include "lua/class_builder.h"

// Scripts read the size but cannot set it; only sleepTimeout is writable, through a setter that
// stores any integer as given. In these chains a Doc, Params or Returns belongs to the entry just
// before it, and the first Doc to the class, so a new entry goes after the previous one's texts.
VUZ_LUA_BINDING(Screen) {
  using engine::Screen;
  lua::StaticClass("Screen")
      .Doc("The game's window or phone screen.")
      .StaticReadOnly("width", &Screen::Width)
      .Doc("Width in pixels.")
      .StaticReadOnly("height", &Screen::Height)
      .Doc("Height in pixels.")
      .StaticProperty("sleepTimeout", &Screen::GetSleepTimeout, &Screen::SetSleepTimeout)
      .Doc("Whether the device may dim and sleep: a SleepTimeout value.")
      .Returns("SleepTimeout|integer");
  // Takes its numbers (-1 and -2) from the C++ constants, so a script's comparison with
  // Screen.sleepTimeout still holds if they change.
  lua::StaticClass("SleepTimeout")
      .Doc("Values of Screen.sleepTimeout.")
      .Constant("NeverSleep", engine::SleepTimeout::NeverSleep)
      .Constant("SystemSetting", engine::SleepTimeout::SystemSetting);
}

// Binds the application's static functions and registers the two constant tables that go with its
// integer properties. Enum results are cast to int because scripts get them as plain numbers, to
// be compared with RuntimePlatform and NetworkReachability. Of the properties, only
// targetFrameRate can be assigned.
VUZ_LUA_BINDING(Application) {
  using engine::Application;
  lua::StaticClass("Application")
      .Doc("The running game: platform, data folders, frame rate, quitting.")
      .StaticReadOnly("platform", [] { return static_cast<int>(Application::Platform()); })
      .Doc("A RuntimePlatform value; Android unless the desktop flavour was chosen.")
      .Returns("RuntimePlatform|integer")
      .StaticReadOnly("isMobilePlatform", &Application::IsMobilePlatform)
      .Doc("True on the phone (and its emulation).")
      .StaticReadOnly("isEditor", &Application::IsEditor)
      .Doc("Always false in this host.")
      .StaticReadOnly("dataPath", [] { return Application::DataPath(); })
      .Doc("The folder of the application package.")
      .StaticReadOnly("persistentDataPath", [] { return Application::PersistentDataPath(); })
      .Doc("The writable folder that survives updates (downloaded bundles, saved files).")
      .StaticReadOnly("streamingAssetsPath", [] { return Application::StreamingAssetsPath(); })
      .Doc("Where shipped content is read; on the phone a jar:file:// URL read through WebRequest.")
      .StaticProperty("targetFrameRate", &Application::TargetFrameRate,
                      &Application::SetTargetFrameRate)
      .Doc("The frame rate a window is capped at (frames per second).")
      .StaticReadOnly("internetReachability",
                      [] { return static_cast<int>(Application::InternetReachability()); })
      .Doc("A NetworkReachability value.")
      .Returns("NetworkReachability|integer")
      .Static("OpenURL", [](const std::string& url) { Application::OpenURL(url); })
      .Params({"url"})
      .Doc("Opens an http or https `url` in the system browser; logged (not opened) when headless.")
      .Static("Quit", &Application::Quit)
      .Doc("Ends the game after this frame.");
  // The numbers are written out here, not taken from the C++ enum, so they must match what the
  // cast in Application.platform yields. A script that compares with Android, for instance, tests
  // for 11.
  lua::StaticClass("RuntimePlatform")
      .Doc("Values of Application.platform.")
      .Constant("OSXEditor", 0)
      .Constant("WindowsPlayer", 2)
      .Constant("IPhonePlayer", 8)
      .Constant("Android", 11)
      .Constant("LinuxPlayer", 13);
  // Also written out by hand: a change to the enum behind Application.internetReachability has to
  // be repeated here, or scripts would misread the state.
  lua::StaticClass("NetworkReachability")
      .Doc("Values of Application.internetReachability.")
      .Constant("NotReachable", 0)
      .Constant("ReachableViaCarrierDataNetwork", 1)
      .Constant("ReachableViaLocalAreaNetwork", 2);
}

// Binds the key-value calls; opening, closing, the path and the in-memory flag stay on the C++
// side. A bound call other than Save opens the default store if none is open, while Save then does
// nothing.
VUZ_LUA_BINDING(StoredSettings) {
  using engine::StoredSettings;
  // GetInt and GetString are registered twice, with and without a default, since a pointer to the
  // C++ function would lose its default argument. The default is also returned when the stored
  // value is of the other kind or, for GetInt, does not fit an int: with the text "5" stored under
  // "n", GetInt("n", 1) gives 1.
  lua::StaticClass("StoredSettings")
      .Doc(
          "Small stored values by key (integers and text) in one SQLite file in the persistent "
          "data folder, surviving restarts. Every write commits on its own.")
      .Static("GetInt", [](const std::string& k) { return StoredSettings::GetInt(k); })
      .Params({"key"})
      .Doc("The integer stored under `key`; 0 when there is none.")
      .Static("GetInt", [](const std::string& k, int d) { return StoredSettings::GetInt(k, d); })
      .Params({"key", "defaultValue"})
      .Doc("The integer stored under `key`; defaultValue when there is none.")
      .Static("SetInt", &StoredSettings::SetInt)
      .Params({"key", "value"})
      .Doc("Stores an integer under `key`, replacing what was there.")
      .Static("GetString", [](const std::string& k) { return StoredSettings::GetString(k); })
      .Params({"key"})
      .Doc("The text stored under `key`; \"\" when there is none.")
      .Static("GetString", [](const std::string& k,
                              const std::string& d) { return StoredSettings::GetString(k, d); })
      .Params({"key", "defaultValue"})
      .Doc("The text stored under `key`; defaultValue when there is none.")
      .Static("SetString", &StoredSettings::SetString)
      .Params({"key", "value"})
      .Doc("Stores text under `key`, replacing what was there.")
      .Static("HasKey", &StoredSettings::HasKey)
      .Params({"key"})
      .Doc("Whether anything is stored under `key`.")
      .Static("DeleteKey", &StoredSettings::DeleteKey)
      .Params({"key"})
      .Doc("Removes the value under `key` (nothing happens when there is none).")
      .Static("DeleteAll", &StoredSettings::DeleteAll)
      .Doc("Removes every stored value.")
      .Static("Save", &StoredSettings::Save)
      .Doc("Makes the writes so far durable against a power loss.");
}
