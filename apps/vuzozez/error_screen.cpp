/*
 * Turns a script error into a list of text lines and paints them from top to bottom over a dark
 * red background. Show builds the whole list, with the title first and the key hints last, and
 * Draw relies on those two positions to choose size and colour. An empty list means the screen is
 * hidden.
 */
#include "error_screen.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "engine/render/painter.h"
#include "engine/render/view_fit.h"

namespace vuz {
namespace {

constexpr size_t kTracebackLines = 24;  // a runaway recursion's traceback stays readable

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // The comparison includes the end of the text, so an empty text gives one empty line and "a\n"
  // gives "a" and "".
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    std::replace(line.begin(), line.end(), '\t', ' ');
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

}  // namespace

void ErrorScreen::Show(const std::string& error, bool canReload) {
  std::vector<std::string> parts = SplitLines(error);
  lines_ = {"The game's scripts failed at start"};
  std::smatch m;
  // "lua/Main.lua:12: oops" splits into the place "lua/Main.lua:12" and the message "oops". The
  // place may not contain white space; a first line that does not match is shown whole.
  static const std::regex place(R"(^(\S+?:\d+): ([\s\S]*)$)");
  const std::string first = parts.empty() ? std::string() : parts.front();
  if (std::regex_match(first, m, place)) {
    lines_.push_back("at " + m[1].str());
    lines_.push_back(m[2].str());
  } else {
    lines_.push_back(first);
  }
  size_t shown = 0;
  for (size_t i = 1; i < parts.size() && shown < kTracebackLines; ++i, ++shown)
    lines_.push_back(parts[i]);
  // The first part is the message, not traceback: of 30 parts, 29 are traceback, 24 are shown and
  // 5 are counted here.
  if (parts.size() > kTracebackLines + 1)
    lines_.push_back("… " + std::to_string(parts.size() - 1 - kTracebackLines) + " more lines");
  lines_.push_back(canReload ? "F5 reload, Escape quit"
                             : "Escape quit (fix the script, then start the game again)");
}

void ErrorScreen::Draw(engine::Painter& p, const engine::ViewFit& fit) const {
  if (lines_.empty()) return;
  engine::Rect area = fit.Area();
  p.FillRect(area, {0.16f, 0.05f, 0.07f, 1});
  const float margin = 50 * fit.scale;
  const int wrap = std::max(1, int(area.width - 2 * margin));
  float y = area.y + margin;
  for (size_t i = 0; i < lines_.size(); ++i) {
    bool title = i == 0, keys = i + 1 == lines_.size();
    int size = std::max(1, int(std::lround((title ? 56 : 34) * fit.scale)));
    engine::Color color = title  ? engine::Color{1, 0.55f, 0.5f, 1}
                          : keys ? engine::Color{1, 0.85f, 0.3f, 1}
                                 : engine::Color{0.95f, 0.95f, 0.95f, 1};
    // The key hints sit near the bottom edge, but a long traceback pushes them further down, so
    // they are not painted over it.
    if (keys) y = std::max(y, area.y + area.height - margin - size * 1.5f);
    const engine::PaintTexture* tex = p.TextOf({lines_[i].empty() ? " " : lines_[i], size, wrap});
    if (!tex) continue;
    float w = float(tex->width), h = float(tex->height);
    engine::Vec2 q[4] = {{area.x + margin, y},
                         {area.x + margin + w, y},
                         {area.x + margin + w, y + h},
                         {area.x + margin, y + h}};
    p.DrawQuad(tex, q, color);
    y += h + (title ? size * 0.8f : size * 0.25f);
  }
}

}  // namespace vuz
