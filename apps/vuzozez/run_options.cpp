/*
 * Turns the command line into a RunOptions record, or into a help text or a one-line error with an
 * exit code. ParseRunOptions declares the flags to CLI11: some write straight into the record,
 * while those that need conversion land as text in RawValues. Once parsing has succeeded, Convert
 * checks and converts that text, throwing UsageError at the first bad value. PlainParseError
 * rewords CLI11's own refusals, so both kinds leave as one error string with exit code 2. The
 * screen size and the display check come last, only for a command line that was accepted.
 */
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
    "writes a screenshot into the data folder's screenshots/. SIGINT and SIGTERM pause the\n"
    "application and then quit cleanly.\n"
    "Times given to --seconds, --pause-at and --resume-at count game time, and while game time\n"
    "stands still (paused) the frames' own time: 1/60 s a frame headless, real time in a\n"
    "window. Exit codes: 0 done, 1 engine failure, 2 bad input.";

// A variable that is set but empty counts as no display.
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
    // The flag name and unit passed here never reach the user, because the catch below replaces
    // the UsageError with the WxH message.
    long w = ParseCount("--screen", text.substr(0, x), "pixels");
    long h = ParseCount("--screen", text.substr(x + 1), "pixels");
    if (w <= 0 || h <= 0) return "both sizes must be positive, got " + text;
    // The limit is tested while the values are still long, so the narrowing to int below cannot
    // lose anything.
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
  std::string platform, seconds, frames, logLevel, pauseAt, resumeAt, windowScale, services,
      traceSeconds;
  std::string seed, stateHashEvery;
  std::vector<std::string> screenshotEvery;
};

// Needs an app that has already parsed, since both the flag counts and the raw texts come from
// that. Fields whose flag was not given keep their defaults from RunOptions. A throw leaves the
// record partly filled.
void Convert(const CLI::App& app, const RawValues& raw, RunOptions& o) {
  // Counting occurrences tells a flag given with an empty text from one that was not given, which
  // an empty string alone could not do.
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
    // The keys must stay the same as the words passed to ParseWord below: at() throws
    // std::out_of_range for a missing key, and ParseRunOptions does not catch that.
    static const std::map<std::string, engine::LogLevel> levels = {
        {"info", engine::LogLevel::Info},
        {"warning", engine::LogLevel::Warning},
        {"error", engine::LogLevel::Error}};
    o.logLevel = levels.at(ParseWord("--log-level", raw.logLevel, {"info", "warning", "error"}));
  }
  if (given("--pause-at")) o.pauseAt = ParseSeconds("--pause-at", raw.pauseAt);
  if (given("--resume-at")) o.resumeAt = ParseSeconds("--resume-at", raw.resumeAt);
  // Reading *o.pauseAt relies on --resume-at being declared with needs(pauseAt), which makes the
  // parser refuse it alone before Convert runs. Equal times are refused too: pausing and resuming
  // at 5 is an error.
  if (o.resumeAt && *o.resumeAt <= *o.pauseAt)
    throw UsageError("--resume-at", "must come after --pause-at");
  if (given("--window-scale")) {
    const std::string expected = "expected a scale from 0.05 to 4, got " + raw.windowScale;
    double scale = ParseNumber("--window-scale", raw.windowScale, expected);
    // Both ends of the range are accepted. The default 0, which stands for fitting the desktop,
    // lies outside it and so is reached only by leaving the flag out.
    if (scale < 0.05 || scale > 4) throw UsageError("--window-scale", expected);
    o.windowScale = float(scale);
  }
  if (given("--watch")) {
    std::error_code ec;
    // With the error_code overload, a folder that cannot be examined yields false instead of an
    // exception, so it gets the same refusal as a missing one.
    if (!std::filesystem::is_directory(std::filesystem::path(o.watch) / "lua", ec))
      throw UsageError("--watch", "expected a content folder holding lua/, got " + o.watch);
  }
  if (given("--update-from") && o.updateFrom.rfind("http://", 0) != 0 &&
      o.updateFrom.rfind("https://", 0) != 0)
    throw UsageError("--update-from", "expected an http:// or https:// URL, got " + o.updateFrom);
  if (given("--profile") && o.profileUrl.rfind("http://", 0) != 0 &&
      o.profileUrl.rfind("https://", 0) != 0)
    throw UsageError("--profile", "expected an http:// or https:// URL, got " + o.profileUrl);
  if (given("--trace") && o.traceFile.empty())
    throw UsageError("--trace", "expected a file name, got an empty text");
  if (given("--trace-seconds")) {
    o.traceSeconds = ParseSeconds("--trace-seconds", raw.traceSeconds);
    // 3600 itself is accepted. The flag is also accepted without --trace, and without the flag the
    // record's default of 10 stays.
    if (o.traceSeconds <= 0 || o.traceSeconds > 3600)
      throw UsageError("--trace-seconds",
                       "expected more than 0 and at most 3600 seconds, got " + raw.traceSeconds);
  }
  if (given("--screenshot") && o.screenshot.empty())
    throw UsageError("--screenshot", "expected a file name, got an empty text");
  if (given("--screenshot")) {
    // The game writes files, never folders, where the user points it.
    std::filesystem::path folder = std::filesystem::absolute(o.screenshot).parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
      throw UsageError("--screenshot", "the folder " + folder.string() + " does not exist");
  }
  if (given("--seed")) o.seed = ParseInteger("--seed", raw.seed);
  if (given("--state-hash-every")) {
    o.stateHashEvery = ParseCount("--state-hash-every", raw.stateHashEvery, "frames");
    // In the record 0 means never, so an explicit 0 is refused rather than quietly turning the
    // hash off.
    if (o.stateHashEvery == 0)
      throw UsageError("--state-hash-every", "expected 1 or more frames, got 0");
  }
  if (given("--record") && o.record.empty())
    throw UsageError("--record", "expected a file name, got an empty text");
  if (given("--replay") && o.replay.empty())
    throw UsageError("--replay", "expected a file name, got an empty text");
  if (given("--screenshot-every")) {
    // Elements 0 and 1 are S and DIR; both exist because the option is declared with expected(2).
    const std::string& every = raw.screenshotEvery.at(0);
    const std::string expected = "expected a positive number of seconds, got " + every;
    o.screenshotEvery = ParseNumber("--screenshot-every", every, expected);
    if (*o.screenshotEvery <= 0) throw UsageError("--screenshot-every", expected);
    o.screenshotDir = raw.screenshotEvery.at(1);
  }
  if (given("--services")) o.services = ParseHostPort("--services", raw.services);
}

// The argument parser's refusals in the same "FLAG: what was expected" form as ours.
std::string PlainParseError(const CLI::ParseError& e) {
  std::string what = e.what();
  // The caller promises a single line for standard error.
  std::replace(what.begin(), what.end(), '\n', ' ');
  // find_first_of stops at whichever comes first, a colon or a space, so it cuts the leading flag
  // from both "--seed: ..." and "--resume-at requires ...".
  auto flagOf = [&] { return what.substr(0, what.find_first_of(": ")); };
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    // The unexpected arguments follow the last ": " of the message; several of them stay together,
    // separated by spaces.
    std::string extra = what.substr(what.rfind(": ") + 2);
    return extra + ": not a flag or value of vuzozez (vuzozez --help lists them)";
  }
  if (dynamic_cast<const CLI::RequiresError*>(&e)) {
    std::string flag = flagOf();
    // The needed flag is the last word: "--resume-at requires --pause-at" becomes "--resume-at:
    // needs --pause-at".
    return flag + ": needs " + what.substr(what.rfind(' ') + 1);
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    std::string flag = flagOf();
    if (what.find("At Most") != std::string::npos) return flag + ": given more than once";
    return flag + (flag == "--screenshot-every" ? ": expects S DIR" : ": expects a value");
  }
  // Other refusals pass through as they are. A bad --screen already has the right form, since
  // CLI11 puts the flag and a colon before the check's text.
  return what;
}

}  // namespace

ParsedRunOptions ParseRunOptions(int argc, char** argv, const std::string& defaultPackage) {
  ParsedRunOptions parsed;
  // A reference into the result, so the early returns below carry whatever was filled in before
  // the refusal. Callers must look at exitCode before using the options.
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
  // Starts with the default so that the ParseScreen call at the end has a valid text even when the
  // flag is absent.
  std::string screen = "1080x1920";
  app.add_option("--screen", screen, "screen size WxH")
      ->default_str("1080x1920")
      ->check([](const std::string& value) {
        // Scratch values: the check only decides whether the text is acceptable, and the sizes are
        // stored after parsing.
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
  // The leading ! makes CLI11 store false when the flag is given, so o.vsync stays true without
  // it.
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
  app.add_option("--profile", o.profileUrl,
                 "post a summary of the frame's phases once a second to this URL, for example "
                 "http://127.0.0.1:8765/profile (the devserver's page plots it)");
  app.add_option("--trace", o.traceFile,
                 "write the phases of the first seconds (and the start-up) as a Chrome "
                 "trace-event JSON file, which chrome://tracing and Perfetto open");
  app.add_option("--trace-seconds", raw.traceSeconds,
                 "how many seconds --trace records (default 10)");
  app.add_option("--services", raw.services,
                 "HOST:PORT of the local services for this run: replaces the address of every "
                 "service URL of settings.json (update server, version, analytics, leaderboard)");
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
    parsed.error = PlainParseError(e);
    parsed.exitCode = 2;
    return parsed;
  } catch (const UsageError& e) {
    parsed.error = e.what();
    parsed.exitCode = 2;
    return parsed;
  }
  // The result can be ignored: the text is either the default or one that passed the same function
  // as a check.
  ParseScreen(screen, o.screenWidth, o.screenHeight);
  // Only ever switches headless on, so a missing display overrides an absent flag, but a display
  // never cancels --headless.
  if (!HasDisplay()) o.headless = true;
  return parsed;
}

}  // namespace vuz
