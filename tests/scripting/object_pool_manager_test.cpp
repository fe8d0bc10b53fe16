// Pools of template copies and of plain objects.
#include <gtest/gtest.h>

#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "scripting/object_pool_manager.h"
#include "support/engine_fixture.h"

namespace vuz {
namespace {

// The host is moved and scaled on purpose. A root that kept its world placement when parented here
// would show a local position of (-50, -25, 0) and a scale of 0.5, not the clean values tested
// below.
class ObjectPoolManagerTest : public testsupport::EngineTest {
 protected:
  ObjectPoolManagerTest() {
    host = engine::SceneObject::Create("GameManager");
    host->GetTransform().SetLocalPosition({100, 50, 0});
    host->GetTransform().SetLocalScale({2, 2, 2});
    pools = host->AddComponent<ObjectPoolManager>();
    bullet = engine::SceneObject::Create("Bullet");
  }
  engine::SceneObject* host = nullptr;
  ObjectPoolManager* pools = nullptr;
  engine::SceneObject* bullet = nullptr;
};

TEST_F(ObjectPoolManagerTest, PoolRootSitsAtTheManagersOrigin) {
  engine::Transform* root = pools->PoolRootObject();
  EXPECT_EQ(root->GetGameObject().Name(), "ObjectPool");
  EXPECT_EQ(root->Parent(), &host->GetTransform());
  EXPECT_EQ(root->LocalPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(root->LocalScale(), (engine::Vec3{1, 1, 1}));
  // A second call must give the same root, not add another one under the host.
  EXPECT_EQ(pools->PoolRootObject(), root);
}

TEST_F(ObjectPoolManagerTest, ThreeCopiesThenNoneThenTheLastReturned) {
  // The three copies exist at once and inactive. The 10 does not let the pool grow: the fourth Get
  // below still finds nothing.
  auto pool = pools->CreatePool("bullets", 3, 10, bullet);
  EXPECT_EQ(pools->GetPool("bullets"), pool);
  EXPECT_EQ(pools->PoolRootObject()->ChildCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(pools->PoolRootObject()->GetChild(i)->GetGameObject().ActiveSelf());

  std::vector<engine::SceneObject*> out;
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject* go = pools->Get("bullets");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_NE(go, bullet);
    out.push_back(go);
  }
  // One Get on an empty pool logs two warnings, one with the pool's name and one with advice.
  EXPECT_EQ(pools->Get("bullets"), nullptr);
  EXPECT_TRUE(
      log->Contains("No object available & cannot grow pool: bullets", engine::LogLevel::Warning));
  EXPECT_TRUE(
      log->Contains("No object available in pool. Consider setting fixedSize to false.: bullets",
                    engine::LogLevel::Warning));

  // Detached and moved first, so that the checks after Release can tell what it restores and what
  // it leaves.
  out[0]->GetTransform().SetParent(nullptr);
  out[0]->GetTransform().SetLocalPosition({7, 0, 0});
  pools->Release("bullets", out[0]);
  EXPECT_FALSE(out[0]->ActiveSelf());
  EXPECT_EQ(out[0]->GetTransform().Parent(), pools->PoolRootObject());
  // Release switches the object off and puts it back under the root but keeps its local position,
  // so whoever gets it next must place it.
  EXPECT_EQ(out[0]->GetTransform().LocalPosition(), (engine::Vec3{7, 0, 0}));
  EXPECT_EQ(pools->Get("bullets"), out[0]);
}

TEST_F(ObjectPoolManagerTest, MisuseOnlyLogs) {
  auto pool = pools->CreatePool("bullets", 1, 1, bullet);
  EXPECT_EQ(pools->Get("nope"), nullptr);
  EXPECT_TRUE(log->Contains("Invalid pool name specified: nope", engine::LogLevel::Error));
  pools->Release("nope", bullet);
  EXPECT_TRUE(log->Contains("No pool available with name: nope", engine::LogLevel::Warning));
  // The name passed must equal the pool's own name; "other" against "bullets" is refused.
  pool->ReturnObjectToPool("other", bullet);
  EXPECT_TRUE(
      log->Contains("Trying to add object to incorrect pool bullets ", engine::LogLevel::Error));
  // The refused returns changed nothing: the template is still active and the pool still counts
  // its single copy.
  EXPECT_TRUE(bullet->ActiveSelf());
  EXPECT_EQ(pool->Available(), 1u);

  // A copy destroyed while pooled is skipped, not handed out.
  engine::DestroyImmediate(&pools->PoolRootObject()->GetChild(0)->GetGameObject());
  EXPECT_EQ(pools->Get("bullets"), nullptr);

  // Replacing a pool keeps the old one alive for whoever holds it.
  auto replaced = pools->CreatePool("bullets", 0, 0, bullet);
  EXPECT_NE(replaced, pool);
  EXPECT_EQ(pools->GetPool("bullets"), replaced);
  EXPECT_EQ(pool->PoolName(), "bullets");
}

TEST_F(ObjectPoolManagerTest, PlainObjectPools) {
  std::vector<std::string> calls;
  auto pool =
      pools->CreatePool<int>([&](int& v) { calls.push_back("get " + std::to_string(v)); },
                             [&](int& v) { calls.push_back("release " + std::to_string(v)); });
  // Plain pools are found by element type, not by name, so int has one and std::string has none.
  EXPECT_EQ(pools->GetPool<int>(), pool);
  EXPECT_EQ(pools->GetPool<std::string>(), nullptr);
  EXPECT_EQ(pools->Get<std::string>(), std::nullopt);
  pools->Release<std::string>("ignored");

  pools->Release(1);
  pools->Release(2);
  pools->Release(2);  // already on top: logged, pushed anyway
  EXPECT_TRUE(
      log->Contains("Internal error. Trying to destroy object that is already released to pool.",
                    engine::LogLevel::Error));
  // Releasing does not raise the total, so it is set by hand: 5 in all less 3 inactive leaves 2
  // active.
  pool->setCountAll(5);
  EXPECT_EQ(pool->countInactive(), 3);
  EXPECT_EQ(pool->countActive(), 2);
  // The last one released comes out first, and the manager and the pool draw on the same stack: 2,
  // 2, then 1.
  EXPECT_EQ(pools->Get<int>(), 2);
  EXPECT_EQ(pool->Get(), 2);
  EXPECT_EQ(pool->Get(), 1);
  EXPECT_THROW(pool->Get(), std::out_of_range);
  // The callbacks also run for the doubled release, and the Get that throws adds no entry.
  EXPECT_EQ(calls, (std::vector<std::string>{"release 1", "release 2", "release 2", "get 2",
                                             "get 2", "get 1"}));
}

}  // namespace
}  // namespace vuz
