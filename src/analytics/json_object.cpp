#include "analytics/json_object.h"

#include <string>

#include <stdexcept>

#include "analytics/json_limits.h"
#include "engine/text/compact_json.h"

namespace vuz {

std::shared_ptr<JsonObject> JsonObject::Parse(const std::string& text) {
  // The parser tells the depth as it goes: a wall of brackets stops at the limit, before a
  // tree too deep to destroy or write is built.
  auto limit = [](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
    if (depth > kMaxJsonDepth)
      throw std::invalid_argument("JSON nested deeper than " + std::to_string(kMaxJsonDepth) +
                                  " levels");
    return true;
  };
  auto value = nlohmann::ordered_json::parse(text, limit, false);
  if (value.is_discarded()) return nullptr;
  CheckJsonLimits(value);
  return std::make_shared<JsonObject>(std::move(value));
}

void JsonObject::SetField(const std::string& name, nlohmann::ordered_json v) {
  if (!value_.is_object()) {
    if (!value_.is_null()) throw std::invalid_argument("SetField: the JSON value is no object");
    value_ = nlohmann::ordered_json::object();
  }
  CheckJsonLimits(v, 1);
  value_[name] = std::move(v);
}

bool JsonObject::HasField(const std::string& name) const {
  return value_.is_object() && value_.contains(name);
}

void JsonObject::RemoveField(const std::string& name) {
  if (value_.is_object()) value_.erase(name);
}

std::shared_ptr<JsonObject> JsonObject::GetField(const std::string& name) const {
  if (!HasField(name)) return nullptr;
  return std::make_shared<JsonObject>(value_.at(name));
}

std::vector<std::string> JsonObject::Keys() const {
  std::vector<std::string> out;
  if (value_.is_object())
    for (const auto& [key, v] : value_.items()) out.push_back(key);
  return out;
}

std::vector<std::shared_ptr<JsonObject>> JsonObject::List() const {
  std::vector<std::shared_ptr<JsonObject>> out;
  if (value_.is_structured())
    for (const auto& v : value_) out.push_back(std::make_shared<JsonObject>(v));
  return out;
}

void JsonObject::Add(nlohmann::ordered_json v) {
  if (!value_.is_array()) {
    if (!value_.empty()) throw std::invalid_argument("Add: the JSON object has members");
    value_ = nlohmann::ordered_json::array();
  }
  CheckJsonLimits(v, 1);
  value_.push_back(std::move(v));
}

std::string JsonObject::ToString() const {
  return engine::CompactJson::Write(value_);
}

}  // namespace vuz
