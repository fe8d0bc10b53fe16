#pragma once
// Client of the analytics and leaderboard service: event reports in the device envelope,
// top-list requests and score submissions, every payload sealed (PayloadSeal) into the query.
// Also the script-facing cipher and encoding statics. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "lua/lua_function.h"

namespace vuz {

class AppSettings;

class MyGameAnalyticsMgr : public std::enable_shared_from_this<MyGameAnalyticsMgr> {
 public:
  static constexpr int kGameId = 1003;
  static constexpr const char* kPlatformWord = "ANDROID";

  // Made on first use, kept for the life of the process.
  static inline std::shared_ptr<MyGameAnalyticsMgr> instance;
  // Cipher IV and key texts; their UTF-8 bytes are the IV and the key. From the settings.
  static inline std::string iv;
  static inline std::string AesKey;
  // The service's base address ("http://host:port"), from the settings.
  static inline std::string baseUrl;

  std::string dotUrl;
  std::string getRankUrl;
  std::string setRankUrl;
  lua::LuaFunction GetRankCallBack;

  static void ApplySettings(const AppSettings& settings);
  static std::shared_ptr<MyGameAnalyticsMgr> GetInstance();
  // A further instance with the default addresses.
  static std::shared_ptr<MyGameAnalyticsMgr> Create();
  MyGameAnalyticsMgr();

  // Drops the report for a type below 1 or no parameter object. A key or IV of a bad length
  // throws engine::CipherError to the caller.
  void Dot(int type, const std::optional<nlohmann::ordered_json>& param);
  // The boot manager's game version, 0 when there is none.
  static int GetVersion();
  static int64_t GenerateIntID();
  // The envelope as it is sealed (for Dot and its tests).
  static nlohmann::ordered_json Envelope(int type, const nlohmann::ordered_json& param);

  void GetRank(int topnum, lua::LuaFunction callback);
  void SetRank(const std::string& cenum, const std::string& level);

  // The sealed form of a text, or of a value's JSON text, under AesKey and iv.
  static std::string Seal(const std::string& text);
  static std::string SealJson(const nlohmann::ordered_json& value);
  static std::string Encrypt(const std::string& encryptStr, const std::string& key);
  static std::string Decrypt(const std::string& decryptStr, const std::string& key);
  static std::string UrlEncode(const std::string& str);
  static std::string EncodeBase64(const std::string& code_type, const std::string& code);
  static std::string DecodeBase64(const std::string& code_type, const std::string& code);

 private:
  // "http://host:port" of a service URL.
  static std::string ServiceAddress(const std::string& url);
  static void WarnUnreachable(const std::string& address, const std::string& why);
  void OnRankAnswer(const std::string& body);
};

}  // namespace vuz
