/*
 * Paints the advert card and keeps the pointer from the game while it is up. Draw works from the
 * AdCard it is given and changes nothing in the view; TakePointer keeps the press state between
 * samples and turns a fresh press on the close button into a queued AdSdk::PressClose. Both use
 * CloseButton, so the drawn button and the touched area stay the same. Layout is in game units,
 * and ViewFit converts it to output pixels when painting.
 */
#include "sdk/ads/ad_card_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/render/painter.h"
#include "engine/render/view_fit.h"
#include "sdk/ads/ad_sdk.h"

namespace vuz {
namespace {

constexpr float kCloseSize = 130, kCloseMargin = 40;

engine::Rect OutputRect(const engine::ViewFit& fit, engine::Rect game) {
  // Game rectangles are bottom up; output pixels are top down.
  engine::Vec2 topLeft = fit.ToOutput({game.x, game.y + game.height});
  return {topLeft.x, topLeft.y, game.width * fit.scale, game.height * fit.scale};
}

// A text centred on `centre` (game units), `size` UI units high.
void Label(engine::Painter& p, const engine::ViewFit& fit, const std::string& text,
           engine::Vec2 centre, int size, engine::Color color) {
  const engine::PaintTexture* tex =
      p.TextOf({text, std::max(1, int(std::lround(size * fit.scale))), 0});
  if (!tex) return;
  engine::Vec2 c = fit.ToOutput(centre);
  float w = float(tex->width), h = float(tex->height);
  float x = c.x - w / 2, y = c.y - h / 2;
  engine::Vec2 q[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  p.DrawQuad(tex, q, color);
}

std::string Countdown(const AdCard& card) {
  // Rounds up, so 1.5 s shows as 2; the small subtraction keeps a value a hair above 1 from
  // showing as 2.
  int seconds = int(std::ceil(card.secondsLeft - 1e-6));
  if (seconds > 0)
    return (card.kind == "rewarded" ? "Reward in " : "Ends in ") + std::to_string(seconds);
  return card.kind == "rewarded" ? "Reward earned" : "Advert over";
}

}  // namespace

// Top right corner, as y grows upwards: a 1080 x 1920 screen gives x = 910 and y = 1750.
engine::Rect AdCardView::CloseButton() const {
  return {gameWidth_ - kCloseMargin - kCloseSize, gameHeight_ - kCloseMargin - kCloseSize,
          kCloseSize, kCloseSize};
}

void AdCardView::Draw(engine::Painter& p, const engine::ViewFit& fit, const AdCard& card) const {
  if (!card.showing) return;
  float w = float(gameWidth_), h = float(gameHeight_);
  p.FillRect(fit.Area(), {0.04f, 0.04f, 0.09f, 0.97f});
  // The "video": a bright panel in the middle of the screen.
  p.FillRect(OutputRect(fit, {w * 0.08f, h * 0.36f, w * 0.84f, h * 0.3f}),
             {0.16f, 0.42f, 0.78f, 1});
  p.FillRect(OutputRect(fit, {w * 0.08f, h * 0.36f, w * 0.84f, h * 0.03f}), {1, 0.78f, 0.25f, 1});
  engine::Color white{1, 1, 1, 1};
  Label(p, fit, "ADVERT", {w / 2, h * 0.56f}, 110, white);
  Label(p, fit, card.kind == "rewarded" ? "rewarded video" : "interstitial", {w / 2, h * 0.47f}, 50,
        {0.85f, 0.9f, 1, 1});
  Label(p, fit, Countdown(card), {w / 2, h * 0.28f}, 64, {1, 0.85f, 0.3f, 1});
  if (card.closeVisible) {
    engine::Rect b = CloseButton();
    p.FillRect(OutputRect(fit, b), {0.92f, 0.92f, 0.95f, 1});
    Label(p, fit, "X", {b.x + b.width / 2, b.y + b.height / 2}, 80, {0.1f, 0.1f, 0.16f, 1});
    Label(p, fit, "close", {b.x + b.width / 2, b.y - 40}, 36, {0.85f, 0.9f, 1, 1});
  }
}

bool AdCardView::TakePointer(const engine::PointerSample& sample, const AdCard& card) {
  // wasDown_ is updated even with no card up, so a finger already down when the card opens is not
  // taken for a press on the close button.
  bool pressed = sample.down && !wasDown_;
  wasDown_ = sample.down;
  if (!card.showing) {
    // A press that began on the card stays off the game until it is released.
    if (!holding_) return false;
    if (!sample.down) holding_ = false;
    return true;
  }
  // A pointer held since before the card opened counts too.
  if (sample.down) holding_ = true;
  engine::Rect b = CloseButton();
  bool onClose = sample.position.x >= b.x && sample.position.x <= b.x + b.width &&
                 sample.position.y >= b.y && sample.position.y <= b.y + b.height;
  if (pressed && card.closeVisible && onClose && engine::Engine::HasCurrent()) {
    engine::Log::Info("advert card: close button pressed");
    // Posted, so the advert's handlers run outside the input phase; if the card closes before
    // then, PressClose does nothing.
    engine::Engine::Current().Queue().Post([] { AdSdk::PressClose(); });
  }
  if (!sample.down) holding_ = false;
  return true;
}

}  // namespace vuz
