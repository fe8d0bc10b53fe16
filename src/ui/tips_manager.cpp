/*
 * Shows a text message as a copy of a template object that unfolds, moves up, fades out and is
 * then destroyed. ShowTips first has TipScene check the scene, then makes the copy and starts a
 * chain of tweens, each started by the completion of the one before, with Fade as the last step.
 * The callbacks hold a weak reference, so a tip destroyed midway ends the chain quietly. Each call
 * makes its own copy, so tips may overlap.
 */
#include "ui/tips_manager.h"

#include "app/defult_object_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_copier.h"
#include "engine/core/ui_transform.h"
#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vuz {
namespace {
using engine::SceneObject;
using engine::WeakRef;

// Returns false so that a failed check in Find can log and leave in one statement.
bool Missing(const char* what) {
  engine::Log::Error(std::string("TipsManager.ShowTips: ") + what + "; no tip is shown");
  return false;
}

// The tip's pieces, checked before anything is made.
struct TipScene {
  SceneObject* root = nullptr;
  engine::Canvas* canvas = nullptr;
  SceneObject* item = nullptr;

  // The order matters, as later checks use pointers found by earlier ones. ShowTips relies on a
  // true result and uses these pieces without testing them again.
  bool Find() {
    DefultObjectManager* dom = DefultObjectManager::getInstance();
    root = dom ? dom->GetTipsRoot() : nullptr;
    if (!root) return Missing("no tips root");
    canvas = root->GetComponent<engine::Canvas>();
    if (!canvas) return Missing("the tips root has no Canvas");
    item = root->FindDirectChild("TipItem");
    if (!item) return Missing("the tips root has no child \"TipItem\"");
    if (!item->GetUiTransform()) return Missing("\"TipItem\" has no rectangle transform");
    if (!item->GetComponent<engine::Image>()) return Missing("\"TipItem\" has no Image");
    SceneObject* text = item->FindDirectChild("Text");
    if (!text || !text->GetComponent<engine::Text>())
      return Missing("\"TipItem\" has no child \"Text\" with a Text");
    return true;
  }
};

void Fade(WeakRef<SceneObject> tip) {
  SceneObject* go = tip.Get();
  if (!go) return;
  auto* image = go->GetComponent<engine::Image>();
  SceneObject* textGo = go->FindDirectChild("Text");
  auto* text = textGo ? textGo->GetComponent<engine::Text>() : nullptr;
  if (image) engine::Tweens::Colour(*image, {0, 0, 0, 0}, 1);
  // The text's tween is what triggers the destruction, so without a text the tip goes at once
  // instead of staying forever.
  if (!text) {
    engine::Destroy(go);
    return;
  }
  engine::Tweens::Colour(*text, {0, 0, 0, 0}, 1).OnComplete([tip] {
    if (SceneObject* g = tip.Get()) engine::Destroy(g);
  });
}
}  // namespace

void TipsManager::ShowTips(const std::string& txt) {
  TipScene scene;
  if (!scene.Find()) return;
  scene.root->SetActive(true);
  SceneObject* tip = engine::Instantiate(*scene.item, &scene.root->GetTransform(), true);
  tip->SetActive(true);
  tip->SetName("tempTip");
  // Find saw this child and its Text on the template, which the copy repeats.
  tip->FindDirectChild("Text")->GetComponent<engine::Text>()->SetText(txt);
  tip->GetTransform().SetLocalPosition({0, 0, 0});
  scene.canvas->SetEnabled(false);
  scene.canvas->SetEnabled(true);
  tip->GetUiTransform()->SetSizeWithCurrentAnchors(engine::Axis::Horizontal,
                                                   engine::Canvas::ScreenWidthIn(*tip));
  engine::Transform& t = tip->GetTransform();
  // Starts with no height, so the first tween opens the tip vertically at full width.
  t.SetLocalScale({1, 0, 1});
  engine::Tweens::Kill(t, true);
  WeakRef<SceneObject> weak = tip;
  engine::Tweens::Scale(t, {1, 1, 1}, 0.2f).OnComplete([weak] {
    SceneObject* go = weak.Get();
    if (!go) return;
    // Rises from local y 0 to 400. With durations 0.2, 1 and 1, an undisturbed tip lasts about 2.2
    // in all.
    engine::Tweens::LocalMove(go->GetTransform(), {0, 400, 0}, 1, false).OnComplete([weak] {
      Fade(weak);
    });
  });
}

VUZ_REGISTER_COMPONENT(TipsManager, Manager) {}

}  // namespace vuz
