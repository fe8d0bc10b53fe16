/*
 * Draws the latest boot or update progress text over the screen. Awake subscribes the view to the
 * progress messages, OnMessage stores the text of each one, and OnGUI draws it below a block of
 * fixed lines.
 */
#include "app/app_view.h"

#include <algorithm>
#include <vector>

#include "app/controller.h"
#include "app/noti_const.h"
#include "engine/core/component_registry.h"
#include "engine/gui/gui.h"

namespace vuz {
namespace {

const std::vector<std::string>& Heard() {
  static const std::vector<std::string> names = {
      NotiConst::UPDATE_MESSAGE, NotiConst::UPDATE_EXTRACT, NotiConst::UPDATE_DOWNLOAD,
      NotiConst::UPDATE_PROGRESS};
  return names;
}

}  // namespace

AppView::~AppView() {
  Controller::ForgetView(this);
}

void AppView::Awake() {
  // Removing first does no harm on the first call: the controller ignores a view it does not know.
  RemoveMessage(this, Heard());
  RegisterMessage(this, Heard());
}

void AppView::OnMessage(IMessage& m) {
  const auto& names = Heard();
  if (std::find(names.begin(), names.end(), m.Name()) == names.end()) return;
  // A message without a body clears the shown text.
  SetMessage(m.Body().HasValue() ? m.Body().ToString() : std::string());
}

// Returns a copy made under the lock; a reference would be read after the lock is released, while
// another thread may be replacing the text.
std::string AppView::Message() const {
  std::lock_guard lock(mutex_);
  return message;
}

void AppView::SetMessage(std::string text) {
  std::lock_guard lock(mutex_);
  message = std::move(text);
}

void AppView::OnGUI() {
  engine::GUI::Label({10, 120, 960, 50}, Message());
  engine::GUI::Label({10, 0, 500, 50}, "Debug overlay: boot and update progress");
  engine::GUI::Label({10, 20, 500, 50}, "Content goes to the data directory on first start");
  engine::GUI::Label({10, 40, 500, 50}, "Scripts start once the bundle manifest is loaded");
  engine::GUI::Label({10, 60, 900, 50},
                     "Remove the data folder to extract the shipped content again");
  engine::GUI::Label({10, 80, 500, 50}, "Progress lines appear below");
}

VUZ_REGISTER_COMPONENT(AppView, View) {}

}  // namespace vuz
