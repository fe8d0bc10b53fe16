/*
 * Works out how many screen pixels one canvas unit covers and hands that factor to the Canvas on
 * the same object. Apply runs on enabling, and again from Update when the screen size or the
 * wanted factor has changed. Disabling puts the factor back to 1.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"

namespace engine {

float CanvasScaler::FactorFor(int screenWidth, int screenHeight) const {
  // Factors that are not finite or not above 1e-4 become 1; large ones are capped at 1e4.
  auto sane = [](float f) { return std::isfinite(f) && f > 1e-4f ? std::min(f, 1e4f) : 1.0f; };
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return sane(scaleFactor);
  // Written as !(x > 0) so that a NaN resolution is caught too.
  if (screenWidth <= 0 || screenHeight <= 0 || !(referenceResolution.x > 0) ||
      !(referenceResolution.y > 0))
    return 1;
  float rw = float(screenWidth) / referenceResolution.x;
  float rh = float(screenHeight) / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return sane(std::min(rw, rh));
    case ScreenMatchMode::Shrink:
      return sane(std::max(rw, rh));
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Ratios 1 and 4 at m = 0.5 give exp2(0 + 1) = 2, where a plain average would give 2.5.
  float m = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.f, 0.f, 1.f);
  // Blended in log space, so a screen twice as tall and half as wide keeps the factor 1.
  return sane(std::exp2(std::log2(rw) * (1 - m) + std::log2(rh) * m));
}

void CanvasScaler::Apply() {
  appliedWidth_ = Screen::Width();
  appliedHeight_ = Screen::Height();
  // The settings may have changed since: they are read again each time.
  if (auto* canvas = GetGameObject().GetComponent<Canvas>())
    canvas->SetScaleFactor(FactorFor(appliedWidth_, appliedHeight_));
}

void CanvasScaler::OnEnable() {
  Apply();
}

void CanvasScaler::OnDisable() {
  if (auto* canvas = GetGameObject().GetComponent<Canvas>()) canvas->SetScaleFactor(1);
}

void CanvasScaler::Update() {
  auto* canvas = GetGameObject().GetComponent<Canvas>();
  // Comparing factors catches edited settings, and a factor set on the canvas by other code, while
  // the screen size stays the same.
  if (Screen::Width() != appliedWidth_ || Screen::Height() != appliedHeight_ ||
      (canvas && canvas->ScaleFactor() != FactorFor(Screen::Width(), Screen::Height())))
    Apply();
}

VUZ_REGISTER_COMPONENT(CanvasScaler, Component) {
  c.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

}  // namespace engine
