#include "analytics/my_game_analytics_mgr.h"

#include <cstring>
#include <functional>
#include <set>
#include <stdexcept>

#include "analytics/device_identity.h"
#include "analytics/payload_seal.h"
#include "app/app_facade.h"
#include "app/app_settings.h"
#include "delivery/game_manager.h"
#include "delivery/local_date_time.h"
#include "engine/crypto/aes_cipher.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/percent_encoding.h"
#include "engine/log/log.h"
#include "engine/platform/system_info.h"
#include "engine/text/text_encoding.h"
#include "engine/web/web_request.h"
#include "scripting/guarded_call.h"

namespace vuz {

using Json = nlohmann::ordered_json;

void MyGameAnalyticsMgr::ApplySettings(const AppSettings& settings) {
  // A missing setting reads as empty text, so it meets the same warning as a blank one; the values
  // are stored either way.
  auto text = [&](const char* key) { return settings.Has(key) ? settings.Get(key) : ""; };
  baseUrl = text(AppSettings::kAnalyticsUrl);
  iv = text(AppSettings::kAnalyticsIv);
  AesKey = text(AppSettings::kAnalyticsAesKey);
  if (baseUrl.empty() || iv.empty() || AesKey.empty())
    engine::Log::Warning("settings: no analytics address, key or IV; reports will fail");
}

std::shared_ptr<MyGameAnalyticsMgr> MyGameAnalyticsMgr::GetInstance() {
  // The check takes no lock and relies on main-thread use.
  if (!instance) instance = Create();
  return instance;
}

std::shared_ptr<MyGameAnalyticsMgr> MyGameAnalyticsMgr::Create() {
  return std::make_shared<MyGameAnalyticsMgr>();
}

MyGameAnalyticsMgr::MyGameAnalyticsMgr()
    : dotUrl(baseUrl + "/r?"), getRankUrl(baseUrl + "/gr?q="), setRankUrl(baseUrl + "/ur?q=") {}

int MyGameAnalyticsMgr::GetVersion() {
  try {
    if (GameManager* gm = AppFacade::Instance().GetManager<GameManager>("GameManager"))
      return gm->GetGameVersion();
  } catch (const std::bad_cast&) {
    engine::Log::Warning("analytics: the \"GameManager\" entry is no boot manager; version 0");
    return 0;
  }
  return 0;
}

int64_t MyGameAnalyticsMgr::GenerateIntID() {
  auto bytes = engine::SystemInfo::NewGuidBytes();
  uint64_t v = 0;
  // Byte 0 ends up lowest whatever the host's byte order: bytes 1, 2 and then zeros give 1 + 2 *
  // 256 = 513. The GUID's other bytes are unused.
  for (int i = 7; i >= 0; --i) v = v << 8 | bytes[size_t(i)];
  int64_t id;
  // Copies the bits unchanged, so an id with the top bit set comes out negative.
  std::memcpy(&id, &v, sizeof id);
  return id;
}

Json MyGameAnalyticsMgr::Envelope(int type, const Json& param) {
  const std::string udid = DeviceIdentity::GetUdid();
  Json envelope = Json::object();
  // As text, the id keeps all its digits even for readers that hold JSON numbers as doubles.
  envelope["_id"] = std::to_string(GenerateIntID());
  envelope["_game_id"] = kGameId;
  envelope["_type"] = type;
  envelope["_time"] = LocalDateTime::Now().UnixSeconds();
  envelope["_v"] = GetVersion();
  Json user = Json::object();
  user["uid"] = udid;
  user["ua"] = "";
  user["ip"] = DeviceIdentity::GetIP(ADDRESSFAM::IPv4).value_or("");
  user["gaid"] = udid;
  user["device"] = std::string(kPlatformWord) + "|" + engine::SystemInfo::DeviceName() + "|" +
                   engine::SystemInfo::DeviceModel();
  envelope["_user"] = std::move(user);
  envelope["_param"] = param;
  return envelope;
}

void MyGameAnalyticsMgr::Dot(int type, const std::optional<Json>& param) {
  if (type < 1 || !param || param->is_null()) return;
  const int v = GetVersion();
  std::string q = SealJson(Envelope(type, *param));
  engine::WebRequest::Get(
      dotUrl + "v=" + std::to_string(v) + "&game_id=" + std::to_string(kGameId) + "&q=" + q, 0,
      [address = ServiceAddress(dotUrl)](engine::WebRequest& r) {
        if (r.HasError() && r.Status() == 0) WarnUnreachable(address, r.Error());
      });
}

std::string MyGameAnalyticsMgr::ServiceAddress(const std::string& url) {
  size_t scheme = url.find("://");
  size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  size_t end = url.find_first_of("/?", start);
  return url.substr(0, end);
}

// Once per address: a game without its service sends a report every few seconds.
void MyGameAnalyticsMgr::WarnUnreachable(const std::string& address, const std::string& why) {
  static std::set<std::string> warned;
  if (warned.size() >= 64 || !warned.insert(address).second) return;
  engine::Log::Warning("analytics: " + address + " cannot be reached (" + why +
                       "); reports to it are lost, and this is said once");
}

void MyGameAnalyticsMgr::GetRank(int topnum, lua::LuaFunction callback) {
  GetRankCallBack = std::move(callback);
  Json payload = Json::object();
  payload["game_id"] = kGameId;
  payload["uid"] = DeviceIdentity::GetUdid();
  payload["topn"] = topnum;
  std::string q = SealJson(payload);
  auto self = shared_from_this();
  engine::WebRequest::Get(getRankUrl + q, 0, [self](engine::WebRequest& r) {
    self->OnRankAnswer(std::string(r.Bytes().begin(), r.Bytes().end()));
  });
}

void MyGameAnalyticsMgr::OnRankAnswer(const std::string& body) {
  // Cleared before the call, so that a GetRank made inside the callback keeps its handle.
  lua::LuaFunction callback = std::move(GetRankCallBack);
  // Emptied explicitly, so nothing depends on what the move leaves behind.
  GetRankCallBack = {};
  if (!callback) return;
  GuardedCall("MyGameAnalyticsMgr.GetRank callback", [&] { callback.Invoke(body); });
}

void MyGameAnalyticsMgr::SetRank(const std::string& cenum, const std::string& level) {
  Json payload = Json::object();
  payload["game_id"] = kGameId;
  payload["uid"] = DeviceIdentity::GetUdid();
  payload["score"] = cenum;
  payload["ce"] = cenum;
  payload["level"] = level;
  std::string q = SealJson(payload);
  // One handler for every submission.
  static const engine::WebRequest::Completion onDone = [](engine::WebRequest& r) {
    if (r.HasError())
      engine::Log::Warning("SetRank failed: " + r.Error());
    else
      engine::Log::Info("成功");
  };
  engine::WebRequest::Get(setRankUrl + q, 0, onDone);
}

std::string MyGameAnalyticsMgr::Seal(const std::string& text) {
  return PayloadSeal::Seal(text, AesKey, iv);
}

std::string MyGameAnalyticsMgr::SealJson(const Json& value) {
  return PayloadSeal::SealJson(value, AesKey, iv);
}

std::string MyGameAnalyticsMgr::Encrypt(const std::string& encryptStr, const std::string& key) {
  // Unlike Seal, this takes the caller's key, though still the shared iv, and stops at Base64; a
  // script that puts the result in a query needs UrlEncode as well.
  return engine::Base64::Encode(engine::AesCipher::Encrypt(encryptStr, key, iv));
}

std::string MyGameAnalyticsMgr::Decrypt(const std::string& decryptStr, const std::string& key) {
  auto cipher = engine::Base64::Decode(decryptStr);
  if (!cipher) throw engine::CipherError("Decrypt: the text is not Base64");
  return engine::AesCipher::Decrypt(*cipher, key, iv);
}

std::string MyGameAnalyticsMgr::UrlEncode(const std::string& str) {
  return engine::PercentEncoding::EncodeAll(str);
}

std::string MyGameAnalyticsMgr::EncodeBase64(const std::string& code_type,
                                             const std::string& code) {
  // An unknown encoding name throws, whereas text that cannot be converted to a known encoding
  // comes back unchanged below.
  if (!engine::TextEncoding::Lookup(code_type))
    throw engine::EncodingError("EncodeBase64: unknown text encoding \"" + code_type + "\"");
  auto bytes = engine::TextEncoding::FromUtf8(code_type, code);
  if (!bytes) return code;
  return engine::Base64::Encode(*bytes);
}

std::string MyGameAnalyticsMgr::DecodeBase64(const std::string& code_type,
                                             const std::string& code) {
  // Base64 is checked first, so bad input throws even when the encoding is unknown. After that, an
  // unknown encoding or bytes that do not convert return the Base64 text itself.
  auto bytes = engine::Base64::Decode(code);
  if (!bytes) throw engine::CipherError("DecodeBase64: the text is not Base64");
  if (!engine::TextEncoding::Lookup(code_type)) return code;
  return engine::TextEncoding::ToUtf8(code_type, *bytes).value_or(code);
}

}  // namespace vuz
