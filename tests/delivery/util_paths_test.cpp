// Data directory, shipped content and loader base per platform; network state.
#include <gtest/gtest.h>

#include "delivery/util.h"
#include "engine/platform/application.h"

namespace vuz {
namespace {

using engine::RuntimePlatform;

// Checks which folders and addresses Util derives from the engine's application settings on four
// platforms, and how it reads the network state. The fixture copies the global configuration when
// it is built, and the path test then installs made-up paths before each round of checks. The
// configuration is shared by the process, so the destructor puts the saved copy back for whatever
// test runs next.
class UtilPathsTest : public ::testing::Test {
 protected:
  UtilPathsTest() : saved(engine::Application::Config()) {}
  ~UtilPathsTest() override { engine::Application::Configure(saved); }
  // Starts from the saved configuration each time, so nothing set for one platform carries over to
  // the next.
  void Use(RuntimePlatform platform) {
    engine::ApplicationConfig c = saved;
    c.platform = platform;
    c.dataPath = "/opt/game/base.apk";
    c.persistentDataPath = "/home/u/.local/share/VuzOzez";
    c.streamingAssetsPath = "/opt/game/StreamingAssets";
    engine::Application::Configure(c);
  }
  engine::ApplicationConfig saved;
};

TEST_F(UtilPathsTest, PathsPerPlatform) {
  struct Case {
    RuntimePlatform platform;
    const char *data, *content, *relative;
  } cases[] = {
      {RuntimePlatform::Android, "/home/u/.local/share/VuzOzez/vuzozez/",
       "jar:file:///opt/game/base.apk!/assets/", "file:////home/u/.local/share/VuzOzez/vuzozez/"},
      {RuntimePlatform::IPhonePlayer, "/home/u/.local/share/VuzOzez/vuzozez/",
       "/opt/game/base.apk/Raw/", "file:////home/u/.local/share/VuzOzez/vuzozez/"},
      {RuntimePlatform::LinuxPlayer, "/home/u/.local/share/VuzOzez/vuzozez/",
       "/opt/game/base.apk/StreamingAssets/", "file:///opt/game/StreamingAssets/"},
      {RuntimePlatform::OSXEditor, "/opt/game/vuzozez/", "/opt/game/base.apk/StreamingAssets/",
       "file:///opt/game/StreamingAssets/"},
  };
  for (const Case& c : cases) {
    Use(c.platform);
    EXPECT_EQ(Util::DataPath(), c.data) << int(c.platform);
    EXPECT_EQ(Util::AppContentPath(), c.content) << int(c.platform);
    EXPECT_EQ(Util::GetRelativePath(), c.relative) << int(c.platform);
  }
}

TEST_F(UtilPathsTest, NetworkState) {
  using engine::NetworkReachability;
  struct Case {
    NetworkReachability r;
    // Carrier data counts as available but not as wifi.
    bool available, wifi;
  } cases[] = {{NetworkReachability::NotReachable, false, false},
               {NetworkReachability::ViaCarrierDataNetwork, true, false},
               {NetworkReachability::ViaLocalAreaNetwork, true, true}};
  for (const Case& c : cases) {
    engine::Application::SetInternetReachability(c.r);
    EXPECT_EQ(Util::NetAvailable(), c.available);
    EXPECT_EQ(Util::IsWifi(), c.wifi);
  }
}

}  // namespace
}  // namespace vuz
