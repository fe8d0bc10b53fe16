// The game's command line: values are checked and every refusal is one plain line.
#include "run_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vuz {
namespace {

ParsedRunOptions Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "vuzozez");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseRunOptions(int(argv.size()), argv.data(), "/built/package");
}

TEST(RunOptions, GoodValuesAreTaken) {
  ParsedRunOptions p =
      Parse({"--seconds",          "2.5",      "--frames",    "9223372036854775807",
             "--platform",         "Desktop",  "--log-level", "WARNING",
             "--pause-at",         "0",        "--resume-at", "1e1",
             "--screen",           "720x1280", "--seed",      "-9223372036854775808",
             "--state-hash-every", "30",       "--record",    "s.rpl",
             "--services",         "localhost:9000"});
  ASSERT_FALSE(p.exitCode) << p.error;
  EXPECT_EQ(p.options.seconds, 2.5);
  EXPECT_EQ(p.options.frames, 9223372036854775807L);
  EXPECT_EQ(p.options.platform, engine::RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(p.options.logLevel, engine::LogLevel::Warning);
  EXPECT_EQ(p.options.pauseAt, 0.0);
  EXPECT_EQ(p.options.resumeAt, 10.0);
  EXPECT_EQ(p.options.screenWidth, 720);
  EXPECT_EQ(p.options.screenHeight, 1280);
  EXPECT_EQ(p.options.package, "/built/package");
  EXPECT_EQ(p.options.services, "localhost:9000");
  EXPECT_EQ(p.options.seed, INT64_MIN);
  EXPECT_EQ(p.options.stateHashEvery, 30);
  EXPECT_EQ(p.options.record, "s.rpl");
  EXPECT_FALSE(Parse({}).options.seed);  // from the clock, at start
}

TEST(RunOptions, BadValuesAreRefusedWithOnePlainLine) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--frames", "abc"}, "--frames: expected a whole number of frames, got abc"},
      {{"--frames", "-1"}, "--frames: expected a whole number of frames, got -1"},
      {{"--frames", "1.5"}, "--frames: expected a whole number of frames, got 1.5"},
      {{"--frames", "99999999999999999999"}, "--frames: too many frames, got 99999999999999999999"},
      {{"--seconds", "nan"}, "--seconds: expected a finite number of seconds, got nan"},
      {{"--seconds", "inf"}, "--seconds: expected a finite number of seconds, got inf"},
      {{"--seconds", "1e999"}, "--seconds: expected a finite number of seconds, got 1e999"},
      {{"--seconds", "-2"}, "--seconds: expected a number of seconds, 0 or more, got -2"},
      {{"--seconds", " 2"}, "--seconds: expected a number of seconds, 0 or more, got  2"},
      {{"--pause-at", "nan"}, "--pause-at: expected a finite number of seconds, got nan"},
      {{"--pause-at", "1", "--resume-at", "NaN"},
       "--resume-at: expected a finite number of seconds, got NaN"},
      {{"--pause-at", "2", "--resume-at", "1"}, "--resume-at: must come after --pause-at"},
      {{"--platform", "11"}, "--platform: expected android or desktop, got 11"},
      {{"--platform", "ios"}, "--platform: expected android or desktop, got ios"},
      {{"--log-level", "1"}, "--log-level: expected info, warning or error, got 1"},
      {{"--screen", "1080"}, "--screen: expected WxH, for example 1080x1920, got 1080"},
      {{"--screen", "0x100"}, "--screen: both sizes must be positive, got 0x100"},
      {{"--screen", "99999999999x1"}, "--screen: at most 65535 pixels a side, got 99999999999x1"},
      {{"--persistent-dir", ""}, "--persistent-dir: expected a folder, got an empty text"},
      {{"--window-scale", "abc"}, "--window-scale: expected a scale from 0.05 to 4, got abc"},
      {{"--window-scale", "9"}, "--window-scale: expected a scale from 0.05 to 4, got 9"},
      {{"--screenshot-every", "0", "/tmp"},
       "--screenshot-every: expected a positive number of seconds, got 0"},
      {{"--screenshot-every", "x", "/tmp"},
       "--screenshot-every: expected a positive number of seconds, got x"},
      {{"--services", "127.0.0.1"},
       "--services: expected HOST:PORT, for example 127.0.0.1:8765, got 127.0.0.1"},
      {{"--services", "127.0.0.1:0"},
       "--services: expected HOST:PORT, for example 127.0.0.1:8765, got 127.0.0.1:0"},
      {{"--services", "http://h:1"},
       "--services: expected HOST:PORT, for example 127.0.0.1:8765, got http://h:1"},
      // The argument parser's own refusals, in the same style.
      {{"--frames", "1", "--frames", "2"}, "--frames: given more than once"},
      {{"--frames"}, "--frames: expects a value"},
      {{"--screenshot-every", "1"}, "--screenshot-every: expects S DIR"},
      {{"--resume-at", "1"}, "--resume-at: needs --pause-at"},
      {{"--no-such-flag"},
       "--no-such-flag: not a flag or value of vuzozez (vuzozez --help lists them)"},
      {{"extra"}, "extra: not a flag or value of vuzozez (vuzozez --help lists them)"},
      {{"--seed", "1.5"}, "--seed: expected a whole number that fits 64 bits, got 1.5"},
      {{"--seed", "9223372036854775808"},
       "--seed: expected a whole number that fits 64 bits, got 9223372036854775808"},
      {{"--state-hash-every", "0"}, "--state-hash-every: expected 1 or more frames, got 0"},
      {{"--state-hash-every", "x"}, "--state-hash-every: expected a whole number of frames, got x"},
      {{"--record", ""}, "--record: expected a file name, got an empty text"},
      {{"--replay", ""}, "--replay: expected a file name, got an empty text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    ParsedRunOptions p = Parse(c.args);
    EXPECT_EQ(p.exitCode, 2);
    EXPECT_EQ(p.error, c.error);
  }
}

TEST(RunOptions, ParserErrorsAreOneLineAndHelpExitsZero) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--no-such-flag"},
                                        {"--frames"},
                                        {"--resume-at", "1"},
                                        {"--record", "a", "--replay", "b"},
                                        {"--seed", "1", "--replay", "b"},
                                        {"extra"}}) {
    SCOPED_TRACE(args[0]);
    ParsedRunOptions p = Parse(args);
    EXPECT_EQ(p.exitCode, 2);
    EXPECT_FALSE(p.error.empty());
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
  }
  ParsedRunOptions help = Parse({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.error.empty());
  EXPECT_NE(help.help.find("--pause-at"), std::string::npos);
}

}  // namespace
}  // namespace vuz
