#pragma once
// The sample game as the end-to-end tests drive it: its staged content packed with a script
// appended to Main.lua (scripted input, extra calls), files replaced and its settings
// changed; and the
// devserver's JSON read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/loop/engine.h"
#include "engine/web/frame_pump.h"
#include "engine/web/web_request.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"

namespace e2etest {

// Files that replace the staged content's own, by their path under the content folder.
using ContentFiles = std::map<std::string, std::string>;

// Packs the game into `dir`/package from its copy in `dir`/content (with `files` in place);
// empty (with a test failure) when the packer refuses.
inline std::string PackScriptedGame(
    const std::filesystem::path& dir, const std::string& mainTail,
    const std::function<void(nlohmann::ordered_json&)>& settings = {},
    const ContentFiles& files = {}) {
  namespace fs = std::filesystem;
  fs::path content = dir / "content";
  fs::copy(VUZ_BINARY_DIR "/content-staged", content, fs::copy_options::recursive);
  testsupport::WriteFile(content / "lua/Main.lua",
                         testsupport::ReadFile(content / "lua/Main.lua") + mainTail);
  for (const auto& [path, text] : files) testsupport::WriteFile(content / path, text);
  if (settings) {
    auto json = nlohmann::ordered_json::parse(testsupport::ReadFile(content / "settings.json"));
    settings(json);
    testsupport::WriteFile(content / "settings.json", json.dump(2));
  }
  fs::path package = dir / "package";
  auto pack = testsupport::RunProgram(VUZ_BINARY_DIR "/apps/pack/vuzozez-pack",
                                      {content.string(), package.string()});
  EXPECT_EQ(pack.exitCode, 0);
  return pack.exitCode == 0 ? package.string() : std::string();
}

// How many of a run's lines `pattern` (a regular expression) finds something in.
inline int CountMatching(const std::vector<std::string>& lines, const std::string& pattern) {
  std::regex re(pattern);
  int n = 0;
  for (const auto& l : lines) n += std::regex_search(l, re);
  return n;
}

// A headless run of a packed game for `seconds` of game time in its own persistent folder.
inline testsupport::RunResult RunHeadlessGame(
    const std::string& package, const std::filesystem::path& persistent, const std::string& seconds,
    std::chrono::seconds limit = std::chrono::seconds(60)) {
  return testsupport::RunProgram(testsupport::GameExecutable(),
                                 {"--headless", "--package", package, "--persistent-dir",
                                  persistent.string(), "--seconds", seconds},
                                 limit);
}

// The JSON a GET of `url` answers (discarded JSON when there is none).
inline nlohmann::ordered_json FetchJson(const std::string& url) {
  engine::Engine e;
  std::string body;
  bool done = false;
  engine::WebRequest::Get(url, 5, [&](engine::WebRequest& r) {
    body = r.Text();
    done = true;
  });
  EXPECT_TRUE(webtest::PumpUntil(e, [&] { return done; })) << url;
  return nlohmann::ordered_json::parse(body, nullptr, false);
}

}  // namespace e2etest
