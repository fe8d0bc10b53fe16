#include "run_options.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include <CLI/CLI.hpp>

namespace vuz {
namespace {

constexpr const char* kDescription =
    "VuzOzez: the game. Runs the application package's first scene in the engine's frame loop.\n"
    "Headless (no window; also chosen when there is no display) every frame advances game time\n"
    "by exactly 1/60 s; with --seconds or --frames as fast as the machine goes, without them\n"
    "paced in real time. Otherwise frames are paced in real time at the target frame rate (60\n"
    "until the game sets one) in a window of the game's portrait screen, letterboxed when "
    "resized.\n"
    "In the window the mouse is the finger; Escape is the phone's back button, F12 writes a\n"
    "screenshot into the current folder. SIGINT and SIGTERM pause the application and then quit\n"
    "cleanly.\n"
    "Times given to --seconds, --pause-at and --resume-at count game time, and real time while\n"
    "game time stands still (paused). Exit codes: 0 done, 1 engine failure, 2 bad input.";

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

// "WxH" with both parts positive; the error text is CLI11's check message.
std::string ParseScreen(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string::npos) return "expected WxH, for example 1080x1920";
  try {
    size_t used = 0;
    int w = std::stoi(text.substr(0, x), &used);
    if (used != x) return "expected WxH, for example 1080x1920";
    std::string rest = text.substr(x + 1);
    int h = std::stoi(rest, &used);
    if (used != rest.size()) return "expected WxH, for example 1080x1920";
    if (w <= 0 || h <= 0) return "both sizes must be positive";
    width = w;
    height = h;
    return "";
  } catch (const std::exception&) {
    return "expected WxH, for example 1080x1920";
  }
}

}  // namespace

ParsedRunOptions ParseRunOptions(int argc, char** argv, const std::string& defaultPackage) {
  ParsedRunOptions parsed;
  RunOptions& o = parsed.options;
  o.package = defaultPackage;

  CLI::App app(kDescription, "vuzozez");
  app.add_option("--package", o.package,
                 "package folder, or a zip archive of the phone form (settings.json, "
                 "first_scene.json, resources/, assets/)")
      ->default_str(defaultPackage);
  app.add_option(
      "--persistent-dir", o.persistentDir,
      "writable data folder (default: $XDG_DATA_HOME/VuzOzez or ~/.local/share/VuzOzez)");
  std::map<std::string, engine::RuntimePlatform> platforms = {
      {"android", engine::RuntimePlatform::Android},
      {"desktop", engine::RuntimePlatform::LinuxPlayer}};
  app.add_option("--platform", o.platform, "platform to emulate: android (default) or desktop")
      ->transform(CLI::CheckedTransformer(platforms, CLI::ignore_case));
  std::string screen = "1080x1920";
  app.add_option("--screen", screen, "screen size WxH")
      ->default_str("1080x1920")
      ->check([](const std::string& value) {
        int w = 0, h = 0;
        return ParseScreen(value, w, h);
      });
  app.add_flag("--headless", o.headless, "no window; every frame is exactly 1/60 s of game time");
  app.add_flag("--fixed-time", o.fixedTime,
               "every frame is exactly 1/60 s of game time in a window too (recordings, tests)");
  app.add_option("--seconds", o.seconds, "run this long, then exit 0")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--frames", o.frames, "run this many frames, then exit 0")
      ->check(CLI::NonNegativeNumber);
  std::map<std::string, engine::LogLevel> levels = {{"info", engine::LogLevel::Info},
                                                    {"warning", engine::LogLevel::Warning},
                                                    {"error", engine::LogLevel::Error}};
  app.add_option("--log-level", o.logLevel, "lowest level written: info (default), warning, error")
      ->transform(CLI::CheckedTransformer(levels, CLI::ignore_case));
  auto* pauseAt = app.add_option("--pause-at", o.pauseAt,
                                 "pause the application at this time, as the phone does when the "
                                 "game goes to the background (the pause callbacks run)")
                      ->check(CLI::NonNegativeNumber);
  app.add_option("--resume-at", o.resumeAt, "resume the paused application at this time")
      ->check(CLI::NonNegativeNumber)
      ->needs(pauseAt);

  app.add_option("--window-scale", o.windowScale,
                 "window size against the game's screen, for example 0.5 for 540x960 "
                 "(default: fit the desktop, at most 0.5); headless screenshots use it too")
      ->check(CLI::Range(0.05, 4.0));
  app.add_flag("!--no-vsync", o.vsync, "do not wait for the display's refresh");
  app.add_option("--screenshot", o.screenshot,
                 "write the last frame to this PNG file when the run ends");
  std::vector<std::string> every;
  app.add_option("--screenshot-every", every,
                 "S DIR: write DIR/shot-0001.png, ... every S seconds of game time")
      ->expected(2)
      ->type_name("S DIR");

  try {
    app.parse(argc, argv);
    if (o.resumeAt && *o.resumeAt <= *o.pauseAt)
      throw CLI::ValidationError("--resume-at", "must come after --pause-at");
    if (!every.empty()) {
      double s = 0;
      size_t used = 0;
      try {
        s = std::stod(every[0], &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != every[0].size() || !(s > 0) || !std::isfinite(s))
        throw CLI::ValidationError("--screenshot-every", "S must be a positive number of seconds");
      o.screenshotEvery = s;
      o.screenshotDir = every[1];
    }
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    parsed.exitCode = code == 0 ? 0 : 2;
    return parsed;
  }
  ParseScreen(screen, o.screenWidth, o.screenHeight);
  if (!HasDisplay()) o.headless = true;
  return parsed;
}

}  // namespace vuz
