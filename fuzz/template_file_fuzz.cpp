// Object templates as a bundle decodes them: refused with a reason, or one root that can be
// copied into the scene twice (references remapped to each copy), run and destroyed.
#include "engine/assets/asset_decoder.h"
#include "engine/assets/template_asset.h"
#include "engine/core/scene_object.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  fuzz::HeadlessEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& e = fuzz::HeadlessEngine();
  std::string error;
  auto asset = engine::DecodeAsset("Panel.json", engine::AssetClass::Template,
                                   std::vector<uint8_t>(data, data + size), "b/Panel.json", &error);
  if (!asset) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  auto* tpl = dynamic_cast<engine::TemplateAsset*>(asset.get());
  FUZZ_CHECK(tpl);
  engine::SceneObject* first = tpl->Instantiate();
  engine::SceneObject* second = tpl->Instantiate(&first->GetTransform());
  FUZZ_CHECK(first && second && first != second);
  e.RunFrame();
  asset.reset();  // copies outlive their template
  e.RunFrame();
  e.GetScene().Unload();
  e.FlushDestroyed();
  FUZZ_CHECK(e.GetScene().Roots().empty());
  return 0;
}
