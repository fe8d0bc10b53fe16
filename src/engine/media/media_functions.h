#pragma once
// What the media library (window, drawing, text, audio on SDL2, SDL2_ttf and SDL2_mixer)
// offers the engine. The library is loaded on first use, so a headless start without
// screenshots or sounds never loads SDL; the engine and the library share this table.
#include <memory>
#include <string>

namespace engine {

class AudioOutput;
class Display;
struct WindowOptions;

struct MediaFunctions {
  std::unique_ptr<Display> (*openWindow)(const WindowOptions& options, std::string* error);
  std::unique_ptr<Display> (*openOffscreen)(int width, int height, std::string* error);
  std::unique_ptr<AudioOutput> (*makeMixerOutput)(bool dummyDriver);
};

}  // namespace engine

// The one symbol the media library exports; the layout check guards against a stale library.
#define VUZ_MEDIA_ENTRY "vuz_media_functions"
extern "C" const engine::MediaFunctions* vuz_media_functions(unsigned tableSize);
