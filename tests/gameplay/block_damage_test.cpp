// Blocks damaged and killed by a script through the gameplay faces: the native death runs
// (coins and bursts, the death callback once), as when bullets strike.
#include <gtest/gtest.h>

#include "play_field_fixture.h"

namespace gameplaytest {
namespace {

TEST_F(PlayFieldTest, AScriptDamagesAndKillsBlocksWithTheNativeDeath) {
  Block("Bomb", {0, 0, 0});
  Block("Near", {100, 0, 0});
  Block("Far", {300, 0, 0});
  engine.RunFrame();
  SceneObject* effects = &mc->EffectContainer->GetGameObject();
  RunScript("block_damage.lua");
  int coins = CountIn(effects, "GoldCoin");
  EXPECT_TRUE(coins >= 10 && coins <= 18) << "each death drops 5 to 9 coins, not " << coins;
  SceneObject* field = &mc->EnemyContainer->GetGameObject();
  EXPECT_EQ(CountIn(field, "BoomEffect1"), 2) << "and plays its burst";
  engine.RunFrame();
  EXPECT_EQ(field->FindDirectChild("Bomb"), nullptr);
  EXPECT_EQ(field->FindDirectChild("Near"), nullptr);
  EXPECT_NE(field->FindDirectChild("Far"), nullptr);
}

}  // namespace
}  // namespace gameplaytest
