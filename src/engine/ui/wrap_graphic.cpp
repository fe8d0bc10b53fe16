// Script face of the drawn UI elements: graphics, images, texts and sprites.
#include "engine/assets/texture_2d.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"
#include "lua/math_converters.h"

// Registers Graphic ahead of Image and Text, which both name it as their base and so bind neither
// color, raycastTarget nor the dirty calls again.
VUZ_LUA_BINDING(Graphic) {
  using engine::Graphic;
  lua::Class<Graphic>("Graphic")
      .Doc(
          "Base of the drawn UI elements (Image, Text); drawn in its object's UiTransform "
          "rectangle. It must be below a Canvas to be drawn or hit.")
      .Base<engine::Component>()
      .Field("color", &Graphic::color)
      .Doc("Tint multiplied into the element (and its sprite).")
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Doc("Whether the pointer hits this element (buttons need a hit).")
      .Method("SetAllDirty", &Graphic::SetAllDirty)
      .Doc("Rebuilds layout, vertices and material before the next draw.")
      .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
      .Doc("Rebuilds the vertices before the next draw.");

  using engine::Sprite;
  // A sprite has no writable property here: a script that wants another picture gets a sprite from
  // Load or Create and assigns it to an Image. Create takes its texture by reference, so a texture
  // is required.
  lua::Class<Sprite>("Sprite")
      .Doc("An image to draw on UI Images: a texture, whole.")
      .Base<engine::Object>()
      .Static("Load", &Sprite::Load)
      .Params({"path"})
      .Doc(
          "The sprite of the built-in resource image at `path` (under content/resources, "
          "extension optional); nil, with a log line, when absent.")
      .Static("Create", [](engine::Texture2D& t) { return Sprite::ForTexture(t); })
      .Params({"texture"})
      .Doc("A sprite drawing the whole of `texture`.")
      .ReadOnly("name", [](Sprite& s) { return s.Name(); })
      .Doc("The sprite's name.")
      .ReadOnly("texture", &Sprite::Texture)
      .Doc("The texture it draws.");

  using engine::Image;
  // The two sprite properties go through the engine's own getters and setters. The type is a plain
  // member, so its setter lambda does the range check and the dirty marking itself.
  lua::Class<Image>("Image")
      .Doc("A coloured, optionally textured rectangle of the UI.")
      .Base<Graphic>()
      .Property("sprite", &Image::GetSprite, &Image::SetSprite)
      .Doc("The image drawn; nil draws a plain rectangle in `color`.")
      .Property("overrideSprite", &Image::GetOverrideSprite, &Image::SetOverrideSprite)
      .Doc("When set, drawn instead of `sprite`.")
      .Property(
          "type", [](Image& i) { return int(i.type); },
          [](Image& i, int t) {
            // Checked before the cast, so -1 or 4 raises the error while the image still has its
            // old type and nothing has been marked dirty.
            if (t < 0 || t > 3) throw lua::ConversionError("expected ImageType 0 to 3");
            i.type = Image::Type(t);
            i.SetAllDirty();
          })
      .Doc(
          "An ImageType value (0 Simple, 1 Sliced, 2 Tiled, 3 Filled); another value raises an "
          "error.")
      .Returns("ImageType|integer");
  // Scripts assign these numbers to Image.type, which casts them to Image::Type as they are, so
  // they must match that enum. A fifth constant would also need the upper bound of 3 in the type
  // setter raised.
  lua::StaticClass("ImageType")
      .Doc("Values of Image.type.")
      .Constant("Simple", 0)
      .Constant("Sliced", 1)
      .Constant("Tiled", 2)
      .Constant("Filled", 3);

  using engine::Text;
  lua::Class<Text>("Text")
      .Doc("A text label of the UI, drawn with the built-in font in its rectangle.")
      .Base<Graphic>()
      .Property("text", &Text::GetText, [](Text& t, const std::string& s) { t.SetText(s); })
      .Doc("The text shown; UTF-8, Chinese included.")
      .Field("fontSize", &Text::fontSize)
      .Doc("Size in canvas units.");
}
