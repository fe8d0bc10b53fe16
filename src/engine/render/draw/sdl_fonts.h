#pragma once
// The two faces texts are drawn with, from Debian's font packages: DejaVu Sans for Latin
// texts and WenQuanYi Micro Hei for any text with a character DejaVu lacks (Chinese).
#include <map>
#include <string>
#include <utility>

struct _TTF_Font;
struct SDL_Surface;

namespace engine {

struct TextRun;

class SdlFonts {
 public:
  SdlFonts();
  ~SdlFonts();
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  // The text in white on transparent, lines centred; nullptr for an empty text or when no
  // face can be opened (logged once).
  SDL_Surface* Render(const TextRun& run);

 private:
  enum Face { Latin = 0, Cjk = 1 };
  _TTF_Font* Open(Face face, int pixelSize);
  Face FaceFor(const std::string& text, int pixelSize);

  std::map<std::pair<int, int>, _TTF_Font*> open_;
  bool ready_ = false;
  bool warned_[2] = {false, false};
};

}  // namespace engine
