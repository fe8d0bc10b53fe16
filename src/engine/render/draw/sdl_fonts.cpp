#include "engine/render/draw/sdl_fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/log/log.h"
#include "engine/render/painter.h"

namespace engine {
namespace {

// Indexed by Face, so the rows must keep the enum's order; the paths in a row are tried from left
// to right.
const char* const kFacePaths[2][2] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf"},
    {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
     "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc"},
};

// Code points of UTF-8 text; a broken sequence yields U+FFFD and goes on.
template <class F>
void ForEachCodePoint(const std::string& s, F f) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length: 0xE4 >> 4 is 14, so three bytes. A stray continuation byte
    // matches nothing and gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      f(0xFFFDu);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload, then each further byte adds six bits: E4 B8 AD gives
    // 4, 0x138, 0x4E2D.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    f(cp);
    i += len;
  }
}

// The longest text drawn: a label's text set from a script has no bound, and the wrapped
// drawing of hundreds of kilobytes took minutes and a surface of hundreds of megabytes.
constexpr size_t kMaxTextBytes = 8192;

// `s` cut to at most `max` bytes, at the start of a UTF-8 sequence.
std::string Cut(const std::string& s, size_t max) {
  if (s.size() <= max) return s;
  size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

// The start of a text, for a log line.
std::string Quoted(const std::string& s) {
  return "\"" + Cut(s, 40) + (s.size() > 40 ? "…" : "") + "\"";
}

}  // namespace

SdlFonts::SdlFonts() {
  ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
  if (!ready_) Log::Error(std::string("text drawing is off: ") + TTF_GetError());
}

SdlFonts::~SdlFonts() {
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* SdlFonts::Open(Face face, int pixelSize) {
  auto key = std::make_pair(int(face), pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  TTF_Font* font = nullptr;
  for (const char* path : kFacePaths[face])
    if ((font = TTF_OpenFont(path, pixelSize))) break;
  // Warns once per face, whatever the number of sizes that fail.
  if (!font && !warned_[face]) {
    warned_[face] = true;
    Log::Error(std::string("cannot open the font ") + kFacePaths[face][0] + ": " + TTF_GetError());
  }
  if (font) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  // A failure is stored as null too, so the files are not tried again for this size.
  open_[key] = font;
  return font;
}

SdlFonts::Face SdlFonts::FaceFor(const std::string& text, int pixelSize) {
  TTF_Font* latin = Open(Latin, pixelSize);
  if (!latin) return Cjk;
  bool missing = false;
  ForEachCodePoint(text, [&](uint32_t cp) {
    // ASCII is taken as present in the Latin face, which spares the lookup.
    if (!missing && cp >= 0x80 && !TTF_GlyphIsProvided32(latin, cp)) missing = true;
  });
  return missing ? Cjk : Latin;
}

SDL_Surface* SdlFonts::Render(const TextRun& run) {
  if (!ready_ || run.text.empty()) return nullptr;
  std::string cut;
  if (run.text.size() > kMaxTextBytes) {
    cut = Cut(run.text, kMaxTextBytes);
    Log::Warning("a text of " + std::to_string(run.text.size()) +
                 " bytes is drawn up to its first " + std::to_string(cut.size()) + ": " +
                 Quoted(run.text));
  }
  const std::string& text = cut.empty() ? run.text : cut;
  int size = std::clamp(run.pixelSize, 1, 512);
  Face face = FaceFor(text, size);
  TTF_Font* font = Open(face, size);
  if (!font && face == Cjk) font = Open(Latin, size);
  if (!font) return nullptr;
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(std::max(run.wrapWidth, 0)));
  if (!s) Log::Warning("cannot draw the text " + Quoted(text) + ": " + TTF_GetError());
  return s;
}

}  // namespace engine
