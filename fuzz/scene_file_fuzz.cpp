// Scene files: refused with a scene error naming the file, or loaded into the scene, woken
// and run for a frame, then unloaded.
#include "engine/core/scene_file.h"
#include "engine/core/scene_object.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  fuzz::HeadlessEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& e = fuzz::HeadlessEngine();
  std::vector<std::unique_ptr<engine::SceneObject>> roots;
  try {
    roots = engine::SceneFile::Parse(fuzz::Text(data, size), "Main.scene.json");
  } catch (const engine::SceneFileError& err) {
    FUZZ_CHECK(err.File() == "Main.scene.json");
    return 0;
  }
  // An empty "objects" array is an empty scene, not an error.
  engine::SceneFile::AddToScene(std::move(roots));
  e.RunFrame();
  e.GetScene().Unload();
  e.FlushDestroyed();
  FUZZ_CHECK(e.GetScene().Roots().empty());
  return 0;
}
