// The device identity reaches scripts as GameTools.GetUdid() and GameTools.GetIP(family),
// with the family as ADDRESSFAM.IPv4 / ADDRESSFAM.IPv6 (0 / 1).
#include "analytics/device_identity.h"
#include "gameplay/game_tools.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(DeviceIdentity) {
  using vuz::ADDRESSFAM;
  using vuz::DeviceIdentity;
  // On the one GameTools class, beside the number helpers.
  lua::Class<vuz::GameTools>("GameTools")
      .Static("GetUdid", &DeviceIdentity::GetUdid)
      .Doc(
          "The device id: 32 lower-case hexadecimal digits, made once and kept in the stored "
          "settings, the same in every call and across runs.")
      .Static("GetIP",
              [](int family) {
                if (family != 0 && family != 1)
                  throw lua::ConversionError("expected ADDRESSFAM (IPv4 = 0, IPv6 = 1)");
                return DeviceIdentity::GetIP(ADDRESSFAM(family));
              })
      .Params({"family"})
      .Doc(
          "The last local address of `family` (ADDRESSFAM.IPv4 = 0, IPv6 = 1) over every "
          "interface; \"\" when none; nil for IPv6 on a platform without it. Another family "
          "raises an error.")
      .TypeOf("family", "ADDRESSFAM|integer")
      .Constant("IPv4", 0)
      .Constant("IPv6", 1);
  lua::StaticClass("ADDRESSFAM")
      .Doc("Address families for GameTools.GetIP.")
      .Constant("IPv4", 0)
      .Constant("IPv6", 1);
}
