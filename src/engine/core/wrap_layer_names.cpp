// Script face of the named layers, known to scripts as LayerMask.
#include "engine/core/layer_names.h"
#include "lua/class_builder.h"

// Both lookups forward to engine::LayerNames and keep no table here. An unknown name gives -1 and
// no error, so a script has to test the result before using it as a layer number.
VUZ_LUA_BINDING(LayerNames) {
  lua::StaticClass("LayerMask")
      .Doc("The scene's named layers. \"Default\" is layer 0.")
      .Static("NameToLayer",
              [](const std::string& name) { return engine::LayerNames::NameToLayer(name); })
      .Params({"layerName"})
      .Doc("The number of the layer named `layerName`; -1 for an unknown name.")
      .Static("LayerToName", [](int layer) { return engine::LayerNames::LayerToName(layer); })
      .Params({"layer"})
      .Doc("The name of layer `layer`; \"\" for an unnamed layer.");
}
