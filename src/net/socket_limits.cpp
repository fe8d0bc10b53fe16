#include "net/socket_limits.h"

#include "app/app_settings.h"

namespace vuz {

SocketLimits SocketLimits::Current() {
  SocketLimits l;
  if (!AppSettings::Installed()) return l;
  const AppSettings& s = AppSettings::Current();
  l.sendLimitBytes = static_cast<size_t>(
      s.Number(AppSettings::kSocketSendLimitBytes, static_cast<double>(l.sendLimitBytes)));
  l.drainPerFrame = static_cast<size_t>(
      s.Number(AppSettings::kSocketDrainPerFrame, static_cast<double>(l.drainPerFrame)));
  l.readIdleSeconds = s.Number(AppSettings::kSocketReadIdleSeconds, l.readIdleSeconds);
  if (l.drainPerFrame == 0) l.drainPerFrame = 1;
  return l;
}

}  // namespace vuz
