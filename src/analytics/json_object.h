#pragma once
// The JSON object that scripts build for Dot and other JSON payloads: members keep the order
// in which they were added, so what a script builds is what the service receives.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vuz {

class JsonObject {
 public:
  JsonObject() = default;
  explicit JsonObject(nlohmann::ordered_json value) : value_(std::move(value)) {}

  // An object parsed from text; none when the text is not JSON.
  static std::shared_ptr<JsonObject> Parse(const std::string& text);

  // Sets a member: a new name goes last, an existing one keeps its place. An array or a plain
  // value has no members to set: that throws rather than losing what it holds.
  void SetField(const std::string& name, nlohmann::ordered_json v);
  bool HasField(const std::string& name) const;
  void RemoveField(const std::string& name);
  // A copy of a member; none when there is no such member.
  std::shared_ptr<JsonObject> GetField(const std::string& name) const;
  // Member names in order (none for an array or a value).
  std::vector<std::string> Keys() const;
  // Copies of the elements of an array, or of the members' values of an object, in order.
  std::vector<std::shared_ptr<JsonObject>> List() const;
  // Appends to an array; an empty object becomes an array first.
  void Add(nlohmann::ordered_json v);
  int Count() const { return int(value_.size()); }
  std::string ToString() const;

  const nlohmann::ordered_json& Value() const { return value_; }

 private:
  nlohmann::ordered_json value_ = nlohmann::ordered_json::object();
};

}  // namespace vuz
