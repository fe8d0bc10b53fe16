#pragma once
// The media library's functions on SDL, gathered into its table by sdl_media_entry.cpp.
#include <memory>
#include <string>

namespace engine {

class AudioOutput;
class Display;
struct WindowOptions;

std::unique_ptr<Display> SdlOpenWindowDisplay(const WindowOptions& options, std::string* error);
std::unique_ptr<Display> SdlOpenOffscreenDisplay(int width, int height, std::string* error);
std::unique_ptr<AudioOutput> SdlMakeMixerOutput(bool dummyDriver);

}  // namespace engine
