#pragma once
// The game executable's command line, read into one plain record.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/log/log.h"
#include "engine/platform/application.h"

namespace vuz {

struct RunOptions {
  std::string package;        // folder or phone-form archive
  std::string persistentDir;  // empty: the user's data folder
  engine::RuntimePlatform platform = engine::RuntimePlatform::Android;
  int screenWidth = 1080;
  int screenHeight = 1920;
  bool headless = false;
  bool fixedTime = false;  // 1/60 s of game time per frame in a window too
  std::optional<double> seconds;
  std::optional<long> frames;
  engine::LogLevel logLevel = engine::LogLevel::Info;
  std::optional<double> pauseAt;
  std::optional<double> resumeAt;
  // Drawing: the window's size against the game's screen (0: fit the desktop), vsync, and
  // screenshots of the last frame or of every S seconds of game time.
  float windowScale = 0;
  bool vsync = true;
  bool debugGui = false;  // the debug GUI's labels (the boot's messages) over the game
  std::string screenshot;
  std::optional<double> screenshotEvery;
  std::string screenshotDir;
  // Desktop conveniences: the content sources whose scripts reload live, and an update
  // server for the boot's hot update (sets WebUrl and UpdateMode).
  std::string watch;
  std::string updateFrom;
  // The frame profile: reported once a second to a URL, and the first seconds written as a
  // trace-event file.
  std::string profileUrl;
  std::string traceFile;
  double traceSeconds = 10;
  std::string services;  // HOST:PORT replacing the service addresses of settings.json
  // Repeatable runs: the seed of every random draw (from the clock when absent), a recording
  // of the run or a recording to play instead of live input, and the scene's state hash
  // logged every N frames (0: never).
  std::optional<int64_t> seed;
  std::string record;
  std::string replay;
  long stateHashEvery = 0;
};

struct ParsedRunOptions {
  RunOptions options;
  // Set when the executable should stop at once with this code (help, or a bad flag).
  std::optional<int> exitCode;
  std::string help;   // for standard output
  std::string error;  // one plain line for standard error
};

// `defaultPackage` is the package the build made; headless is also chosen when there is no
// display.
ParsedRunOptions ParseRunOptions(int argc, char** argv, const std::string& defaultPackage);

}  // namespace vuz
