// Tweens through their script face: chained settings, eases, completions and kills.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "lua_test_fixture.h"

namespace {

using luatest::LuaTest;

// Drives tweens from Lua chunks and lets the engine run simulated seconds between them, so each
// later chunk checks what the earlier one started. Variables set without `local` (`steps`, `go`,
// `ufo`) are globals and carry state from one chunk to the next. The first test chains tweens
// through their completions and then kills running ones; the second covers rejected arguments and
// a completion that raises an error.
TEST_F(LuaTest, TweensFromScripts) {
  Run(R"(
    go = GameObject.New("Tip")
    img = go:AddComponent("Image")
    txt = go:AddComponent("Text")
    steps = {}
    local t = go.transform
    t.localScale = Vector3.zero
    local tw = t:TweenScale(Vector3.one, 0.2)
    assert(tw:IsActive())
    tw:OnComplete(function()
      steps[#steps + 1] = "open"
      t:TweenLocalMove(Vector3.New(0, 400, 0), 1, false):OnComplete(function()
        steps[#steps + 1] = "rise"
        img:TweenColor(Color.New(0, 0, 0, 0), 1)
        txt:TweenFade(0, 1):OnComplete(function() steps[#steps + 1] = "faded" end)
      end)
    end)
    ufo = GameObject.New("UFO").transform
    ufo:TweenLocalMoveY(50, 5):SetEase(Ease.OutBack, 10):SetDelay(0.1)
        :OnComplete(function() steps[#steps + 1] = "ufo" end)
  )");
  // The chain needs 0.2 s for the scale, 1 s for the move and 1 s for the fades, 2.2 s in all, so
  // 2.3 s just covers it. The ufo needs 0.1 + 5 s and must still be running here, since the next
  // chunk expects KillTweens to find exactly one tween.
  engine.RunSeconds(2.3);
  engine::SceneObject* tip = engine::SceneObject::Find("Tip");
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->GetComponent<engine::Image>()->color, (engine::Color{0, 0, 0, 0}));
  EXPECT_EQ(tip->GetComponent<engine::Text>()->color.a, 0);
  Run(R"(
    assert(table.concat(steps, ",") == "open,rise,faded", table.concat(steps, ","))
    assert(go.transform.localPosition.y == 400)
    -- Kill completing: the completion runs before the call returns.
    assert(ufo:KillTweens(true) == 1)
    assert(steps[#steps] == "ufo" and ufo.localPosition.y == 50)
    assert(ufo:KillTweens(true) == 0)
    local n = 0
    ufo:TweenMoveX(10, 1):OnComplete(function() n = n + 1 end)
    assert(Tweens.Kill(ufo, false) == 1 and n == 0)
    -- A paused game's panel still opens.
    Time.timeScale = 0
    panel = GameObject.New("Panel").transform
    panel:TweenScale(2, 0.2):SetUpdate(true):OnComplete(function() steps[#steps + 1] = "panel" end)
    frozen = GameObject.New("Frozen").transform
    frozen:TweenScale(2, 0.2):SetUpdate(false)
  )");
  // With timeScale at 0, 0.3 s outlasts both 0.2 s tweens, yet only the one with SetUpdate(true)
  // may advance.
  engine.RunSeconds(0.3);
  Run(R"(
    Time.timeScale = 1
    assert(steps[#steps] == "panel" and panel.localScale.x == 2)
    assert(frozen.localScale.x == 1)
  )");
}

TEST_F(LuaTest, TweenScriptErrorsAndFailingCompletions) {
  Run(R"(
    local t = GameObject.New("A").transform
    local ok, err = pcall(function() t:TweenLocalMove("up", 1) end)
    assert(not ok and err:find("TweenLocalMove") and err:find("Vector3"), err)
    ok, err = pcall(function() t:TweenScale(1, 1):SetEase(99) end)
    assert(not ok and err:find("unknown ease"), err)
    t:TweenLocalMoveX(1, 0.1):OnComplete(function() error("tween handler broke") end)
    t:TweenLocalMoveY(2, 0.1):OnComplete(function() reached = true end)
  )");
  engine.RunSeconds(0.3);
  EXPECT_TRUE(log->Contains("tween handler broke", engine::LogLevel::Error));
  // Both completions fall due after 0.1 s; `reached` proves that the error raised by the first did
  // not keep the second from running.
  Run("assert(reached)");
}

}  // namespace
