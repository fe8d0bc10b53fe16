// Random draws, layer names, direct children and placed copies from scripts.
#include <gtest/gtest.h>

#include "lua_test_fixture.h"

namespace {

using luatest::LuaTest;

// Seeding twice with the same number must repeat the same draws, for whole and fractional ranges
// alike.
TEST_F(LuaTest, SceneHelpersAndRandomFromScripts) {
  // With whole numbers the upper end is left out, so Range(0, 2) gives 0 or 1. FindDirectChild
  // takes "A/B" as one name and not as a path. Instantiate takes a world position: under a parent
  // at x = 10, a copy placed at x = 3 has local x = -7.
  Run(R"(
    Random.InitState(42)
    local a = {Random.Range(0, 2), Random.Range(-200, 200), Random.Range(0.5, 1.5)}
    Random.InitState(42)
    local b = {Random.Range(0, 2), Random.Range(-200, 200), Random.Range(0.5, 1.5)}
    for i = 1, 3 do assert(a[i] == b[i]) end
    assert(a[1] == 0 or a[1] == 1)
    assert(a[3] >= 0.5 and a[3] <= 1.5)
    local ok, err = pcall(Random.Range, 0, math.huge)
    assert(not ok and err:find("finite"), err)
    assert(LayerMask.NameToLayer("Default") == 0 and LayerMask.NameToLayer("Nope") == -1)

    local root = GameObject.New("Root")
    local slash = GameObject.New("A/B")
    slash.transform:SetParent(root.transform)
    assert(root:FindDirectChild("A/B") == slash and root:FindDirectChild("A") == nil)
    root.transform.position = Vector3.New(10, 0, 0)
    local copy = Object.Instantiate(slash, Vector3.New(3, 4, 0), Quaternion.identity, root.transform)
    assert(copy.transform.parent == root.transform)
    assert(copy.transform.localPosition == Vector3.New(-7, 4, 0), tostring(copy.transform.localPosition))
  )");
}

}  // namespace
