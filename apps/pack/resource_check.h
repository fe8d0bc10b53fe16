#pragma once
// The built-in resources that the first scene and the templates name (the sprite of an
// image) must be in the content's resources/: a package without them starts to a white
// screen and a warning per missing picture.
#include <filesystem>

namespace vuz::pack {

// Throws PackError naming the first file, the place in it and the missing resource.
void CheckNamedResources(const std::filesystem::path& content);

}  // namespace vuz::pack
