// Enemy blocks: hit points and their texts, deaths, effects, the lines and the pauses.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/destruction.h"
#include "play_field_fixture.h"

namespace {

using engine::SceneObject;
using gameplaytest::PlayFieldTest;

// Drives one enemy block from both sides: the C++ component directly, and Lua code through Run.
// Every test starts with a block that has had its first frame and a callback that appends each
// death's arguments to the Lua table `deaths`. Shots arrive through Hit, time passes through Steps
// or the engine's run calls, and the results are read from the component, the block's children and
// the Lua globals. The block must exist before the script runs, since the script finds it by its
// path.
class EnemyTest : public PlayFieldTest {
 protected:
  EnemyTest() {
    block = Block("Block", {0, 500, 0});
    engine.RunFrame();  // the block starts
    Run(R"(
      deaths = {}
      overflows = 0
      block = GameObject.Find("Main/EnemyContainer/Block"):GetComponent("Enemy")
      block:SetBeAttackedLuaCall(function(left, init, kind, flag)
        deaths[#deaths + 1] = {left, init, kind, flag}
      end)
    )");
  }
  std::string Text(const char* child) {
    return block->FindDirectChild(child)->GetComponent<engine::Text>()->text;
  }
  // Counts callback runs, not removed blocks; a test that installs its own callback no longer
  // feeds this table.
  int Deaths() { return int(Number("#deaths")); }
  SceneObject* effects() { return &mc->EffectContainer->GetGameObject(); }
  SceneObject* field() { return &mc->EnemyContainer->GetGameObject(); }
  // Not owned here: once the block is destroyed the pointer dangles, so look it up by path
  // instead.
  SceneObject* block = nullptr;
};

// Traced: 50 - 49 leaves 1, 1 - 1 reaches 0 and kills, and 0 - 5 gives -5 without a second death.
TEST_F(EnemyTest, ExactZeroDiesOnceAndLaterContactsOnlyFlash) {
  EnemyOf(block).SetBlood(1500);
  EnemyOf(block).SetBlood(50);  // the first value stays the initial one
  EXPECT_EQ(Text("TxtBlood"), "50");
  Hit(block, Shot(49));
  EXPECT_EQ(Text("TxtBlood"), "1");  // 1 left lives
  EXPECT_EQ(Deaths(), 0);
  Hit(block, Shot(1));
  ASSERT_EQ(Deaths(), 1);
  // Hit points reach Lua as decimal text, hence the quoted numbers; the second is 1500 from the
  // first SetBlood, not 50.
  Run(R"(
    local d = deaths[1]
    assert(d[1] == "0" and d[2] == "1500" and d[3] == 0 and d[4] == true, table.concat({d[1], d[2]}, " "))
  )");
  Hit(block, Shot(5));
  EXPECT_EQ(Deaths(), 1);
  EXPECT_EQ(EnemyOf(block).GetBlood(), -5);
  EXPECT_EQ(Text("TxtBlood"), "1");  // the last positive display stays
  auto* shadows = block->FindDirectChild("shadowContainer");
  EXPECT_EQ(shadows->Children().size(), 2u);  // the flashes of the living hit and the late one
  engine.RunSeconds(0.25);
  EXPECT_TRUE(shadows->Children().empty());  // each flash removes itself
}

// The flash may not depend on anything the block's Start would prepare.
TEST_F(EnemyTest, ABlockHitBeforeItsStartStillFlashes) {
  SceneObject* fresh = Block("Fresh", {0, 300, 0});  // no frame yet: its Start has not run
  EnemyOf(fresh).SetBlood(10);
  Hit(fresh, Shot(1));
  EXPECT_EQ(fresh->FindDirectChild("shadowContainer")->Children().size(), 1u);
  EXPECT_EQ(log->Count("lacks imgShadow"), 0);
}

// 30 - 50 reports -20. Taking the largest int64 from -20 would pass the minimum by 19, so the
// first huge hit already clamps and the second must leave the value there; wrapping would turn it
// positive.
TEST_F(EnemyTest, OverkillReportsTheNegativeRemainderAndHitPointsSaturate) {
  EnemyOf(block).SetBlood(30);
  Hit(block, Shot(50));
  Run(R"(assert(deaths[1][1] == "-20" and deaths[1][2] == "30"))");
  Hit(block, Shot(std::numeric_limits<int64_t>::max()));
  Hit(block, Shot(std::numeric_limits<int64_t>::max()));
  EXPECT_EQ(EnemyOf(block).GetBlood(), std::numeric_limits<int64_t>::min());
}

// Without SetBlood a single point of damage kills. The death has to count as done even though its
// callback throws, or the second hit would log the error again.
TEST_F(EnemyTest, NoSetBloodReportsMinusOneAndAFailingCallbackStillDiesOnce) {
  Run(R"(block:SetBeAttackedLuaCall(function() error("death handler broke") end))");
  Hit(block, Shot(1));
  Hit(block, Shot(1));
  EXPECT_EQ(log->Count("death handler broke"), 1);
  EXPECT_EQ(EnemyOf(block).initBlood, -1);
}

// Type 5 gives 2 to 4 stars and no burst; types 1 to 4 give coins and the burst of their own
// number; 0 and 9 fall back to burst 1.
TEST_F(EnemyTest, TypesChooseStarsOrCoinsWithTheirBurst) {
  struct Case {
    int type;
    bool stars;
    int burst;
  } cases[] = {{5, true, 0},  {1, false, 1}, {2, false, 2}, {3, false, 3},
               {4, false, 4}, {0, false, 1}, {9, false, 1}};
  for (auto& c : cases) {
    SceneObject* b = Block("T", {0, 100, 0});
    engine.RunFrame();
    EnemyOf(b).SetEnemyType(c.type);
    Run(R"(GameObject.Find("Main/EnemyContainer/T"):GetComponent("Enemy"):SetBeAttackedLuaCall(function() end))");
    // Coins and stars of earlier rounds may still be in the container, so only the difference
    // belongs to this block.
    int starsBefore = CountIn(effects(), "Star"), coinsBefore = CountIn(effects(), "GoldCoin");
    Hit(b, Shot(1));
    int stars = CountIn(effects(), "Star") - starsBefore;
    int coins = CountIn(effects(), "GoldCoin") - coinsBefore;
    if (c.stars) {
      EXPECT_GE(stars, 2) << c.type;
      EXPECT_LE(stars, 4) << c.type;
      EXPECT_EQ(coins, 0) << c.type;
    } else {
      EXPECT_GE(coins, 5) << c.type;
      EXPECT_LE(coins, 9) << c.type;
      EXPECT_EQ(stars, 0) << c.type;
    }
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(CountIn(field(), "BoomEffect" + std::to_string(k)), k == c.burst ? 1 : 0)
          << c.type << " burst " << k;
    // Gone at once, not at the next frame, because the next round's script looks up a block with
    // the same path.
    engine::DestroyImmediate(b);
    // Gathered first, since destroying a child while walking the list would change it. Leftovers
    // would spoil later rounds: types 1, 0 and 9 all expect exactly one BoomEffect1.
    std::vector<SceneObject*> bursts;
    for (auto& ch : field()->Children())
      if (ch->Name().rfind("BoomEffect", 0) == 0) bursts.push_back(ch.get());
    for (SceneObject* e : bursts) engine::DestroyImmediate(e);
  }
}

TEST_F(EnemyTest, CoinsAndStarsFlyToTheirTargetsAndRemoveThemselves) {
  EnemyOf(block).SetEnemyType(1);
  Hit(block, Shot(1));
  // Without this check the zero count below would also pass if no coin had ever dropped.
  ASSERT_GT(CountIn(effects(), "GoldCoin"), 0);
  engine.RunSeconds(1.2);  // every coin has started its flight to the coin target
  engine.RunSeconds(1.5);
  EXPECT_EQ(CountIn(effects(), "GoldCoin"), 0);
  EXPECT_EQ(CountIn(field(), "BoomEffect1"), 0);  // the burst removed itself too
}

// The warning limit is inclusive: 300 above overflowY warns, 301 does not. Positions are set
// relative to overflowY, so its own value doesn't matter.
TEST_F(EnemyTest, WarningAndOverflowThresholds) {
  Run("block:SetOverflowLuaCall(function() overflows = overflows + 1 end)");
  auto& e = EnemyOf(block);
  block->GetTransform().SetLocalPosition({0, e.overflowY + 300, 0});
  EXPECT_TRUE(e.IsWarn());
  block->GetTransform().SetLocalPosition({0, e.overflowY + 301, 0});
  EXPECT_FALSE(e.IsWarn());
  // One step down: at overflowY + 300 the line shows, no overflow yet.
  Steps(1);
  EXPECT_TRUE(cordon->ActiveSelf());
  EXPECT_EQ(Number("overflows"), 0);
  block->GetTransform().SetLocalPosition({0, e.overflowY + 66, 0});
  Steps(1);  // after its step it stands at + 65
  EXPECT_EQ(Number("overflows"), 1);
  EXPECT_FALSE(cordon->ActiveSelf());  // hidden before the call
  Steps(5);
  EXPECT_EQ(Number("overflows"), 6);  // on every step while it stays there
}

// Suspension stops the descent but not the damage: 10 - 4 leaves 6 while y stays put. Afterwards 5
// steps of 1 move it 5 down, and 4 steps of 2.5 move it 10.
TEST_F(EnemyTest, PausesFreezeDescentButContactsStillCount) {
  EnemyOf(block).SetBlood(10);
  float y = block->GetTransform().LocalPosition().y;
  mc->IsSuspendGame = true;
  engine.RunSeconds(0.5);
  EXPECT_EQ(block->GetTransform().LocalPosition().y, y);
  Hit(block, Shot(4));
  EXPECT_EQ(EnemyOf(block).GetBlood(), 6);
  mc->IsSuspendGame = false;
  Steps(5);
  EXPECT_EQ(block->GetTransform().LocalPosition().y, y - 5);  // one unit per step
  // A game quickens later levels from its script.
  Run(R"(block.descentPerStep = 2.5)");
  y = block->GetTransform().LocalPosition().y;
  Steps(4);
  EXPECT_NEAR(block->GetTransform().LocalPosition().y, y - 10, 1e-3);
}

// Both flashes are still running when the block goes; a tween left behind would keep working on a
// destroyed object, so the count must drop to 0.
TEST_F(EnemyTest, DestroyingABlockCompletesItsFlashesAndDisposesItsCallbacks) {
  EnemyOf(block).SetBlood(10);
  Hit(block, Shot(1));
  Hit(block, Shot(1));
  engine::Destroy(block);
  engine.RunFrame();
  EXPECT_FALSE(SceneObject::Find("Main/EnemyContainer/Block"));
  EXPECT_EQ(engine::TweenManager::Current().Count(), 0);
}

}  // namespace
