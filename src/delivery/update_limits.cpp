#include "delivery/update_limits.h"

#include "app/app_settings.h"

namespace vuz {

UpdateLimits UpdateLimits::FromSettings(const AppSettings& s) {
  UpdateLimits l;
  l.maxEntries =
      static_cast<int64_t>(s.Number(AppSettings::kUpdateMaxEntries, double(l.maxEntries)));
  l.maxBytes = static_cast<int64_t>(s.Number(AppSettings::kUpdateMaxBytes, double(l.maxBytes)));
  l.idleSeconds = s.Number(AppSettings::kUpdateIdleSeconds, l.idleSeconds);
  l.deadlineSeconds = s.Number(AppSettings::kUpdateDeadlineSeconds, l.deadlineSeconds);
  // Parse saw that it is a text; whether it is a key is checked where it is used.
  if (s.Has(AppSettings::kUpdatePublicKey)) l.publicKeyPem = s.Get(AppSettings::kUpdatePublicKey);
  return l;
}

UpdateLimits UpdateLimits::Current() {
  return AppSettings::Installed() ? FromSettings(AppSettings::Current()) : UpdateLimits();
}

}  // namespace vuz
