/*
 * Builds the query for the version service and turns the service's JSON text into a VersionAnswer.
 * The first two members are read by position, which works because ordered_json keeps them in the
 * order of the text; the default json type would sort them by key. The status decides how far the
 * reading goes: with any status but kStatusOk the update fields keep their defaults. Text that
 * breaks the expected form ends in a VersionCheckError.
 */
#include "delivery/version_check.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

namespace vuz {
namespace {

using Json = nlohmann::ordered_json;

// The text form of a member: a text as it is, a number as written, none as nothing.
std::optional<std::string> TextOf(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return std::nullopt;
  return v.dump();
}

int ToInt32(const std::string& text) {
  // strtoll reports overflow only through errno and does not clear it on success, so an old ERANGE
  // would refuse a good number. Empty text needs its own test, since `end` would then equal the
  // end of the text.
  errno = 0;
  char* end = nullptr;
  long long n = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE ||
      n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
    throw VersionCheckError("the status \"" + text + "\" is not a 32-bit integer");
  return static_cast<int>(n);
}

}  // namespace

std::string VersionCheck::RequestUrl(const VersionRequest& r) {
  return r.endpoint + "game_id=" + std::to_string(kGameId) +
         "&version_code=" + std::to_string(r.versionCode) + "&platform=" + (r.android ? "2" : "1") +
         "&key=" + r.apiKey + "&cid=" + r.clientId + "&time=" + r.time;
}

VersionAnswer VersionCheck::ParseAnswer(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) throw VersionCheckError("the answer is not JSON");
  if (!j.is_object() || j.size() < 2)
    throw VersionCheckError("the answer is not an object of at least two members");
  VersionAnswer a;
  auto it = j.begin();
  std::optional<std::string> status = TextOf(it.value());
  // A null status becomes 0, which counts as not OK; 200 and "200" both give 200.
  a.status = status ? ToInt32(*status) : 0;
  ++it;
  a.message = TextOf(it.value()).value_or("");
  if (a.status != kStatusOk) return a;

  auto data = j.find("data");
  if (data == j.end() || !data->is_object()) throw VersionCheckError("the answer has no \"data\"");
  auto type = data->find("update_type");
  if (type == data->end() || !type->is_number())
    throw VersionCheckError("the answer has no numeric \"data\".\"update_type\"");
  double code = type->get<double>();
  // The range is tested before the cast, because casting a double that int cannot hold is
  // undefined. A fraction is cut off, so 9000.7 gives 9000.
  if (!std::isfinite(code) || code < std::numeric_limits<int>::min() ||
      code > std::numeric_limits<int>::max())
    throw VersionCheckError("\"data\".\"update_type\" is out of range");
  a.updateType = static_cast<int>(code);
  auto url = data->find("update_url");
  if (url != data->end() && url->is_string()) a.updateUrl = url->get<std::string>();
  return a;
}

std::string VersionCheck::CleanUrl(std::string url) {
  url.erase(std::remove(url.begin(), url.end(), '\\'), url.end());
  return url;
}

}  // namespace vuz
