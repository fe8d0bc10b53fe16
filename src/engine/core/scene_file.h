#pragma once
// Scenes and object templates as JSON files: objects with their transforms, components and
// field values, and references between objects and components of the same file by path.
//
//   {"objects": [{"name": "Canvas", "rect": {...}, "components": [{"class": "Canvas"}],
//                 "children": [...]}]}
//
// An object: "name" (required), "tag", "layer", "active", "transform" {"position",
// "rotation" (Euler degrees), "scale"} or, for a UI element, "rect" {"anchorMin",
// "anchorMax", "pivot", "size", "position"}, "components" [{"class", "enabled", "fields"}]
// and "children". Unknown keys are errors, so that a misspelt key is not silently dropped.
// A template file holds one root object, with or without the "objects" wrapper.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class SceneObject;

// A file that cannot be used: `what()` names the file, the place (line or key) and the reason.
class SceneFileError : public std::runtime_error {
 public:
  SceneFileError(std::string file, std::string place, std::string reason);
  const std::string& File() const { return file_; }
  const std::string& Place() const { return place_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string file_, place_, reason_;
};

class SceneFile {
 public:
  // Builds the file's objects detached from the scene (nothing wakes). Throws SceneFileError.
  static std::vector<std::unique_ptr<SceneObject>> Parse(std::string_view text,
                                                         const std::string& fileName);
  // Parse in two steps: the JSON, on any thread (no object is made), then the objects.
  static nlohmann::json ReadDocument(std::string_view text, const std::string& fileName);
  static std::vector<std::unique_ptr<SceneObject>> Build(const nlohmann::json& doc,
                                                         const std::string& fileName);
  static std::vector<std::unique_ptr<SceneObject>> Load(const std::string& path);

  // Replaces the current scene (keeping the objects marked to be kept) with the file's
  // objects, which wake now; their start callbacks run on the next frame.
  static void LoadScene(const std::string& path);
  static void AddToScene(std::vector<std::unique_ptr<SceneObject>> roots);
};

}  // namespace engine
