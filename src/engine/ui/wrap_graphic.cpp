// Script face of the drawn UI elements: graphics, images, texts and sprites.
#include "engine/assets/texture_2d.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"
#include "lua/math_converters.h"

VUZ_LUA_BINDING(Graphic) {
  using engine::Graphic;
  lua::Class<Graphic>("Graphic")
      .Base<engine::Component>()
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Method("SetAllDirty", &Graphic::SetAllDirty)
      .Method("SetVerticesDirty", &Graphic::SetVerticesDirty);

  using engine::Sprite;
  lua::Class<Sprite>("Sprite")
      .Base<engine::Object>()
      .Static("Load", &Sprite::Load)
      .Params({"path"})
      .Static("Create", [](engine::Texture2D& t) { return Sprite::ForTexture(t); })
      .Params({"texture"})
      .ReadOnly("name", [](Sprite& s) { return s.Name(); })
      .ReadOnly("texture", &Sprite::Texture);

  using engine::Image;
  lua::Class<Image>("Image")
      .Base<Graphic>()
      .Property("sprite", &Image::GetSprite, &Image::SetSprite)
      .Property("overrideSprite", &Image::GetOverrideSprite, &Image::SetOverrideSprite)
      .Property(
          "type", [](Image& i) { return int(i.type); },
          [](Image& i, int t) {
            if (t < 0 || t > 3) throw lua::ConversionError("expected ImageType 0 to 3");
            i.type = Image::Type(t);
            i.SetAllDirty();
          });
  lua::StaticClass("ImageType")
      .Constant("Simple", 0)
      .Constant("Sliced", 1)
      .Constant("Tiled", 2)
      .Constant("Filled", 3);

  using engine::Text;
  lua::Class<Text>("Text")
      .Base<Graphic>()
      .Property("text", &Text::GetText, [](Text& t, const std::string& s) { t.SetText(s); })
      .Field("fontSize", &Text::fontSize);
}
