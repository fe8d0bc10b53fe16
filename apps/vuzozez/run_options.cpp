#include "run_options.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <CLI/CLI.hpp>

#include "option_values.h"

namespace vuz {
namespace {

constexpr const char* kDescription =
    "VuzOzez: the game. Runs the application package's first scene in the engine's frame loop.\n"
    "Headless (no window; also chosen when there is no display) every frame advances game time\n"
    "by exactly 1/60 s; with --seconds or --frames as fast as the machine goes, without them\n"
    "paced in real time. Otherwise frames are paced in real time at the target frame rate (60\n"
    "until the game sets one) in a window of the game's portrait screen, letterboxed when\n"
    "resized. In the window the mouse is the finger; Escape is the phone's back button, F12\n"
    "writes a screenshot into the current folder. SIGINT and SIGTERM pause the application and\n"
    "then quit cleanly.\n"
    "Times given to --seconds, --pause-at and --resume-at count game time, and while game time\n"
    "stands still (paused) the frames' own time: 1/60 s a frame headless, real time in a\n"
    "window. Exit codes: 0 done, 1 engine failure, 2 bad input.";

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

// "WxH" with both parts positive; the error text is CLI11's check message.
std::string ParseScreen(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string::npos) return "expected WxH, for example 1080x1920, got " + text;
  try {
    long w = ParseCount("--screen", text.substr(0, x), "pixels");
    long h = ParseCount("--screen", text.substr(x + 1), "pixels");
    if (w <= 0 || h <= 0) return "both sizes must be positive, got " + text;
    if (w > 65535 || h > 65535) return "at most 65535 pixels a side, got " + text;
    width = int(w);
    height = int(h);
    return "";
  } catch (const UsageError&) {
    return "expected WxH, for example 1080x1920, got " + text;
  }
}

// Flags taken as text and converted here, so every refusal reads the same way.
struct RawValues {
  std::string platform, seconds, frames, logLevel, pauseAt, resumeAt, windowScale;
  std::string seed, stateHashEvery;
  std::vector<std::string> screenshotEvery;
};

void Convert(const CLI::App& app, const RawValues& raw, RunOptions& o) {
  auto given = [&](const char* flag) { return app.count(flag) > 0; };
  if (given("--persistent-dir") && o.persistentDir.empty())
    throw UsageError("--persistent-dir", "expected a folder, got an empty text");
  if (given("--platform"))
    o.platform = ParseWord("--platform", raw.platform, {"android", "desktop"}) == "android"
                     ? engine::RuntimePlatform::Android
                     : engine::RuntimePlatform::LinuxPlayer;
  if (given("--seconds")) o.seconds = ParseSeconds("--seconds", raw.seconds);
  if (given("--frames")) o.frames = ParseCount("--frames", raw.frames, "frames");
  if (given("--log-level")) {
    static const std::map<std::string, engine::LogLevel> levels = {
        {"info", engine::LogLevel::Info},
        {"warning", engine::LogLevel::Warning},
        {"error", engine::LogLevel::Error}};
    o.logLevel = levels.at(ParseWord("--log-level", raw.logLevel, {"info", "warning", "error"}));
  }
  if (given("--pause-at")) o.pauseAt = ParseSeconds("--pause-at", raw.pauseAt);
  if (given("--resume-at")) o.resumeAt = ParseSeconds("--resume-at", raw.resumeAt);
  if (o.resumeAt && *o.resumeAt <= *o.pauseAt)
    throw UsageError("--resume-at", "must come after --pause-at");
  if (given("--window-scale")) {
    o.windowScale = float(ParseSeconds("--window-scale", raw.windowScale));
    if (o.windowScale < 0.05f || o.windowScale > 4)
      throw UsageError("--window-scale", "expected a scale from 0.05 to 4, got " + raw.windowScale);
  }
  if (given("--watch")) {
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(o.watch) / "lua", ec))
      throw UsageError("--watch", "expected a content folder holding lua/, got " + o.watch);
  }
  if (given("--update-from") && o.updateFrom.rfind("http://", 0) != 0 &&
      o.updateFrom.rfind("https://", 0) != 0)
    throw UsageError("--update-from", "expected an http:// or https:// URL, got " + o.updateFrom);
  if (given("--screenshot") && o.screenshot.empty())
    throw UsageError("--screenshot", "expected a file name, got an empty text");
  if (given("--seed")) o.seed = ParseInteger("--seed", raw.seed);
  if (given("--state-hash-every")) {
    o.stateHashEvery = ParseCount("--state-hash-every", raw.stateHashEvery, "frames");
    if (o.stateHashEvery == 0)
      throw UsageError("--state-hash-every", "expected 1 or more frames, got 0");
  }
  if (given("--record") && o.record.empty())
    throw UsageError("--record", "expected a file name, got an empty text");
  if (given("--replay") && o.replay.empty())
    throw UsageError("--replay", "expected a file name, got an empty text");
  if (given("--screenshot-every")) {
    o.screenshotEvery = ParseSeconds("--screenshot-every", raw.screenshotEvery.at(0));
    if (*o.screenshotEvery <= 0)
      throw UsageError("--screenshot-every",
                       "expected a positive number of seconds, got " + raw.screenshotEvery.at(0));
    o.screenshotDir = raw.screenshotEvery.at(1);
  }
}

}  // namespace

ParsedRunOptions ParseRunOptions(int argc, char** argv, const std::string& defaultPackage) {
  ParsedRunOptions parsed;
  RunOptions& o = parsed.options;
  o.package = defaultPackage;
  RawValues raw;

  CLI::App app(kDescription, "vuzozez");
  app.add_option("--package", o.package,
                 "package folder, or a zip archive of the phone form (settings.json, "
                 "first_scene.json, resources/, assets/)")
      ->default_str(defaultPackage);
  app.add_option(
      "--persistent-dir", o.persistentDir,
      "writable data folder (default: $XDG_DATA_HOME/VuzOzez or ~/.local/share/VuzOzez)");
  app.add_option("--platform", raw.platform, "platform to emulate: android (default) or desktop");
  std::string screen = "1080x1920";
  app.add_option("--screen", screen, "screen size WxH")
      ->default_str("1080x1920")
      ->check([](const std::string& value) {
        int w = 0, h = 0;
        return ParseScreen(value, w, h);
      });
  app.add_flag("--headless", o.headless, "no window; every frame is exactly 1/60 s of game time");
  app.add_option("--seconds", raw.seconds, "run this long, then exit 0");
  app.add_option("--frames", raw.frames, "run this many frames, then exit 0");
  app.add_option("--log-level", raw.logLevel,
                 "lowest level written: info (default), warning, error");
  auto* pauseAt = app.add_option("--pause-at", raw.pauseAt,
                                 "pause the application at this time, as the phone does when the "
                                 "game goes to the background (the pause callbacks run)");
  app.add_option("--resume-at", raw.resumeAt, "resume the paused application at this time")
      ->needs(pauseAt);
  app.add_flag("--fixed-time", o.fixedTime,
               "every frame is exactly 1/60 s of game time in a window too (recordings, tests)");
  app.add_option("--window-scale", raw.windowScale,
                 "window size against the game's screen, for example 0.5 for 540x960 "
                 "(default: fit the desktop, at most 0.5); headless screenshots use it too");
  app.add_flag("!--no-vsync", o.vsync, "do not wait for the display's refresh");
  app.add_flag("--debug-gui", o.debugGui,
               "draw the debug GUI's labels (the boot's update messages) over the game");
  app.add_option("--screenshot", o.screenshot,
                 "write the last frame to this PNG file when the run ends");
  app.add_option("--watch", o.watch,
                 "content sources folder (holding lua/): an edited script is re-run in the "
                 "running game; F5 re-runs them by hand");
  app.add_option("--update-from", o.updateFrom,
                 "update server base URL (sets WebUrl and turns UpdateMode on), for example "
                 "http://127.0.0.1:8765/StreamingAssets/");
  auto* seed = app.add_option(
      "--seed", raw.seed, "seed of every random draw (default: from the clock; the log names it)");
  auto* record = app.add_option("--record", o.record,
                                "record the run's time steps and input into this replay file");
  app.add_option("--replay", o.replay,
                 "play a replay file's frames instead of live input; the run ends after its "
                 "last frame")
      ->excludes(record)
      ->excludes(seed);
  app.add_option("--state-hash-every", raw.stateHashEvery,
                 "log a hash of the scene every N frames (replays compare it)");
  app.add_option("--screenshot-every", raw.screenshotEvery,
                 "write DIR/shot-0001.png, ... every S seconds of game time")
      ->expected(2)
      ->type_name("S DIR");

  try {
    app.parse(argc, argv);
    Convert(app, raw, o);
  } catch (const CLI::CallForHelp&) {
    parsed.help = app.help();
    parsed.exitCode = 0;
    return parsed;
  } catch (const CLI::ParseError& e) {
    parsed.error = e.what();
    std::replace(parsed.error.begin(), parsed.error.end(), '\n', ' ');
    parsed.exitCode = 2;
    return parsed;
  } catch (const UsageError& e) {
    parsed.error = e.what();
    parsed.exitCode = 2;
    return parsed;
  }
  ParseScreen(screen, o.screenWidth, o.screenHeight);
  if (!HasDisplay()) o.headless = true;
  return parsed;
}

}  // namespace vuz
