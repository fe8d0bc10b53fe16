// Script face of the named layers, known to scripts as LayerMask.
#include "engine/core/layer_names.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(LayerNames) {
  lua::StaticClass("LayerMask")
      .Static("NameToLayer",
              [](const std::string& name) { return engine::LayerNames::NameToLayer(name); })
      .Params({"layerName"})
      .Static("LayerToName", [](int layer) { return engine::LayerNames::LayerToName(layer); })
      .Params({"layer"});
}
