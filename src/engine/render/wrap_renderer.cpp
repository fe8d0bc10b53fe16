// Script face of renderers and of the material they share.
#include "engine/assets/material.h"
#include "engine/render/renderer.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(Renderer) {
  using engine::Material;
  lua::Class<Material>("Material")
      .Base<engine::Object>()
      .ReadOnly("name", [](Material& m) { return m.Name(); })
      .ReadOnly("shader", [](Material& m) { return m.Shader(); })
      .Property("renderQueue", &Material::RenderQueue, &Material::SetRenderQueue);

  using engine::Renderer;
  lua::Class<Renderer>("Renderer")
      .Base<engine::Component>()
      .Field("sortingOrder", &Renderer::sortingOrder)
      .Field("sortingLayerID", &Renderer::sortingLayerID)
      .Property(
          "sharedMaterial", [](Renderer& r) { return r.sharedMaterial.Get(); },
          [](Renderer& r, Material* m) { r.sharedMaterial = m; });
}
