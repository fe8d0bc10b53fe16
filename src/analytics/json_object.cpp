/*
 * Wraps one ordered JSON value whose kind can change: it starts as an object, and the mutators
 * turn it into an object or array as they need.
 */
#include "analytics/json_object.h"

#include "engine/text/compact_json.h"

namespace vuz {

std::shared_ptr<JsonObject> JsonObject::Parse(const std::string& text) {
  auto value = nlohmann::ordered_json::parse(text, nullptr, false);
  if (value.is_discarded()) return nullptr;
  return std::make_shared<JsonObject>(std::move(value));
}

void JsonObject::SetField(const std::string& name, nlohmann::ordered_json v) {
  // A parsed array or scalar is discarded here, contents included.
  if (!value_.is_object()) value_ = nlohmann::ordered_json::object();
  value_[name] = std::move(v);
}

bool JsonObject::HasField(const std::string& name) const {
  return value_.is_object() && value_.contains(name);
}

void JsonObject::RemoveField(const std::string& name) {
  if (value_.is_object()) value_.erase(name);
}

void JsonObject::Add(nlohmann::ordered_json v) {
  if (!value_.is_array()) {
    // Null and {} count as empty and become an array; a scalar such as 5 does not, so it throws
    // too.
    if (!value_.empty()) throw std::invalid_argument("Add: the JSON object has members");
    value_ = nlohmann::ordered_json::array();
  }
  value_.push_back(std::move(v));
}

std::string JsonObject::ToString() const {
  return engine::CompactJson::Write(value_);
}

}  // namespace vuz
