// Script face of renderers and of the material they share.
#include "engine/assets/material.h"
#include "engine/render/renderer.h"
#include "lua/class_builder.h"

// Registers materials and the base class of the drawing components with Lua, so scripts can change
// what draws over what and swap the material used.
VUZ_LUA_BINDING(Renderer) {
  using engine::Material;
  // renderQueue goes through a getter and setter, not a bound member; a change made through one
  // renderer's material shows in the others that share it.
  lua::Class<Material>("Material")
      .Doc("A drawing material from a bundle: a shader name and a render queue.")
      .Base<engine::Object>()
      .ReadOnly("name", [](Material& m) { return m.Name(); })
      .Doc("The material's asset name.")
      .ReadOnly("shader", [](Material& m) { return m.Shader(); })
      .Doc("The shader's name.")
      .Property("renderQueue", &Material::RenderQueue, &Material::SetRenderQueue)
      .Doc("Drawing order of things using this material (lower first).");

  using engine::Renderer;
  // The sharedMaterial lambdas translate between the stored reference and the plain pointer
  // scripts use; assigning nil stores null, which selects the default material.
  lua::Class<Renderer>("Renderer")
      .Doc("Base of the components that draw world objects.")
      .Base<engine::Component>()
      .Field("sortingOrder", &Renderer::sortingOrder)
      .Doc("Drawing order within the sorting layer (lower first, so higher draws on top).")
      .Field("sortingLayerID", &Renderer::sortingLayerID)
      .Doc("The sorting layer; layers draw in their order before sortingOrder counts.")
      .Property(
          "sharedMaterial", [](Renderer& r) { return r.sharedMaterial.Get(); },
          [](Renderer& r, Material* m) { r.sharedMaterial = m; })
      .Doc("The material used to draw; nil for the default.");
}
