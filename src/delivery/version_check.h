#pragma once
// The exchange with the version service: the request address and the reading of its answer.
#include <optional>
#include <stdexcept>
#include <string>

namespace vuz {

class VersionCheckError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct VersionRequest {
  std::string endpoint;  // ends in "/version/info?"
  int versionCode = 0;
  bool android = false;
  std::string apiKey;
  std::string clientId;
  std::string time;
};

struct VersionAnswer {
  int status = 0;  // 200: the service answered
  std::string message;
  int updateType = 0;                    // 9000 and 9002 go on, 9001 sends to the store
  std::optional<std::string> updateUrl;  // only when it is a text
};

class VersionCheck {
 public:
  static constexpr int kGameId = 1002;
  static constexpr int kStatusOk = 200;
  static constexpr int kGoOn = 9000;
  static constexpr int kNewBuild = 9001;
  static constexpr int kGoOnToo = 9002;

  // Plain concatenation: the values are numbers or fixed settings, not URL-encoded.
  static std::string RequestUrl(const VersionRequest& r);
  // Members are read by position (status, message) and by key ("data"). Throws
  // VersionCheckError for text that is not such an answer.
  static VersionAnswer ParseAnswer(const std::string& text);
  // Every "\" removed.
  static std::string CleanUrl(std::string url);
};

}  // namespace vuz
