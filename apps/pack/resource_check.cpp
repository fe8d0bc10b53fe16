/*
 * Looks through the JSON of the first scene and of every .json file below bundles/ and resources/,
 * and throws at the first non-empty "sprite" string that has no texture file below resources/.
 * CheckNamedResources picks the files, CheckFile parses one, and Walk descends through it carrying
 * the place reached so far for the error message.
 */
#include "resource_check.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset.h"
#include "file_tree.h"
#include "json_check.h"
#include "pack_error.h"

namespace fs = std::filesystem;

namespace vuz::pack {
namespace {

// Found as the game finds it: the path itself, or with the first texture extension that
// exists.
bool HasTexture(const fs::path& resources, const std::string& path) {
  std::error_code ec;
  fs::path base = resources / path;
  if (engine::AssetClassFromExtension(path) == engine::AssetClass::Texture &&
      fs::is_regular_file(base, ec))
    return true;
  // The extension is appended to the whole name rather than replacing a part of it, so a dotted
  // name such as "icon.v2" keeps its ".v2".
  for (std::string_view ext : engine::AssetClassExtensions(engine::AssetClass::Texture))
    if (fs::is_regular_file(fs::path(base.string() + std::string(ext)), ec)) return true;
  return false;
}

void Walk(const nlohmann::ordered_json& j, const std::string& place, const fs::path& file,
          const fs::path& resources) {
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      // For {"nodes":[{"sprite":"x"}]} the place grows from "nodes" to "nodes[0]" to
      // "nodes[0].sprite".
      std::string here = place.empty() ? key : place + "." + key;
      // The key counts at any depth. An empty string passes as naming no picture, and a value that
      // is not a string is only walked into.
      if (key == "sprite" && value.is_string() && !value.get<std::string>().empty() &&
          !HasTexture(resources, value.get<std::string>()))
        throw PackError(file.string(), here + ": the sprite \"" + value.get<std::string>() +
                                           "\" is not in " + resources.string() +
                                           " (the sample's art is drawn by vuzozez-artgen "
                                           "CONTENT before packing)");
      Walk(value, here, file, resources);
    }
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      Walk(j[i], place + "[" + std::to_string(i) + "]", file, resources);
  }
}

void CheckFile(const fs::path& file, const fs::path& resources) {
  Walk(ParseJsonText(ReadFileText(file, file.string()), file.string()), "", file, resources);
}

}  // namespace

void CheckNamedResources(const fs::path& content) {
  const fs::path resources = content / "resources";
  CheckFile(content / "first_scene.json", resources);
  for (const fs::path& root : {content / "bundles", resources}) {
    std::error_code ec;
    // The error_code overload turns a missing folder into a skip instead of an exception.
    if (!fs::is_directory(root, ec)) continue;
    for (const std::string& rel : ListFiles(root))
      if (fs::path(rel).extension() == ".json") CheckFile(root / rel, resources);
  }
}

}  // namespace vuz::pack
