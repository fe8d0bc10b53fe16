// The media library's one export: the table of its functions (the other SDL files of the
// engine, built into this library).
#include "engine/audio/audio_output.h"
#include "engine/media/media_functions.h"
#include "engine/media/sdl_media.h"
#include "engine/render/display.h"

extern "C" __attribute__((visibility("default"))) const engine::MediaFunctions* vuz_media_functions(
    unsigned tableSize) {
  static const engine::MediaFunctions functions{
      engine::SdlOpenWindowDisplay, engine::SdlOpenOffscreenDisplay, engine::SdlMakeMixerOutput};
  return tableSize == sizeof functions ? &functions : nullptr;
}
