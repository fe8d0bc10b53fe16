#include "engine/log/repeat_folding_sink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> Lines(const MemorySink& sink) {
  std::vector<std::string> out;
  for (const LogEntry& e : sink.Entries()) out.push_back(LogLevelLetter(e.level) + (" " + e.text));
  return out;
}

// An error every frame of 12 s (60 a second): the first copy, a count line every 5 s, the
// rest at the flush. Other texts and information lines go through as they come.
TEST(RepeatFoldingSinkTest, AnErrorEveryFrameIsWrittenOnceThenCountedAtIntervals) {
  auto mem = std::make_shared<MemorySink>();
  double now = 0;
  RepeatFoldingSink sink(mem, [&] { return now; });
  for (int frame = 0; frame < 720; ++frame) {
    now = frame / 60.0;
    sink.Write({LogLevel::Error, "Game.lua:3: boom\nstack traceback:\n\t..."});
    if (frame % 240 == 0) sink.Write({LogLevel::Info, "tick"});
  }
  sink.Write({LogLevel::Warning, "Game.lua:3: boom\nstack traceback:\n\t..."});
  sink.Flush();
  EXPECT_EQ(Lines(*mem), (std::vector<std::string>{
                             "E Game.lua:3: boom\nstack traceback:\n\t...",
                             "I tick",
                             "I tick",
                             "E … repeated 300 times: Game.lua:3: boom",
                             "I tick",
                             "E … repeated 300 times: Game.lua:3: boom",
                             "W Game.lua:3: boom\nstack traceback:\n\t...",
                             "E … repeated 119 times: Game.lua:3: boom",
                         }));
}

// Many different texts: each is written; a forgotten one reports its count first.
TEST(RepeatFoldingSinkTest, TheRememberedTextsAreBounded) {
  auto mem = std::make_shared<MemorySink>();
  RepeatFoldingSink sink(mem, [] { return 0.0; });
  sink.Write({LogLevel::Warning, "first"});
  sink.Write({LogLevel::Warning, "first"});
  for (size_t i = 0; i < RepeatFoldingSink::kMaxTexts; ++i)
    sink.Write({LogLevel::Warning, "text " + std::to_string(i)});
  auto lines = Lines(*mem);
  ASSERT_EQ(lines.size(), RepeatFoldingSink::kMaxTexts + 2);
  EXPECT_EQ(lines[1], "W text 0");
  EXPECT_EQ(lines.back(), "W text " + std::to_string(RepeatFoldingSink::kMaxTexts - 1));
  EXPECT_EQ(lines[lines.size() - 2], "W … repeated 1 times: first");
}

}  // namespace
