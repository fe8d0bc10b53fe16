/*
 * Checks the log's sinks: how entries are written to stdout, how they are kept in memory, and how
 * logging behaves with several threads. Sinks and the minimum level belong to the whole process,
 * so each test removes the sinks it added and puts the level back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/log/log.h"

using namespace engine;

namespace {

TEST(LogTest, StdoutGetsOneLinePerEntryWithItsLevelLetter) {
  auto out = std::make_shared<StdoutSink>();
  Log::AddSink(out);
  testing::internal::CaptureStdout();
  Log::Info("解包完成!!!");
  Log::Warning("two\nlines\r\n");
  Log::Error("bad");
  std::string text = testing::internal::GetCapturedStdout();
  Log::RemoveSink(out);
  // Line breaks inside a message are written as a backslash and an n, and the carriage return is
  // dropped, so an entry always takes one line.
  EXPECT_EQ(text, "I 解包完成!!!\nW two\\nlines\\n\nE bad\n");
}

TEST(LogTest, MemorySinkKeepsEntriesAndTheMinimumLevelFilters) {
  auto mem = std::make_shared<MemorySink>();
  Log::AddSink(mem);
  Log::Info("hello world");
  Log::SetMinimumLevel(LogLevel::Warning);
  Log::Info("dropped");
  Log::Warning("kept");
  Log::SetMinimumLevel(LogLevel::Info);
  Log::RemoveSink(mem);
  Log::Error("after removal");
  // "dropped" was below the minimum level and "after removal" came too late, which leaves "hello
  // world" and "kept".
  ASSERT_EQ(mem->Entries().size(), 2u);
  EXPECT_EQ(mem->Entries()[0].level, LogLevel::Info);
  EXPECT_TRUE(mem->Contains("world", LogLevel::Info));
  EXPECT_FALSE(mem->Contains("world", LogLevel::Error));
  EXPECT_FALSE(mem->Contains("dropped"));
  EXPECT_EQ(mem->Count("kept"), 1);
  mem->Clear();
  EXPECT_TRUE(mem->Entries().empty());
}

TEST(LogTest, ThreadsMayLogWhileSinksComeAndGo) {
  auto mem = std::make_shared<MemorySink>();
  Log::AddSink(mem);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 500; ++i) Log::Info("from a thread");
    });
  for (int i = 0; i < 100; ++i) {
    auto other = std::make_shared<MemorySink>();
    Log::AddSink(other);
    Log::RemoveSink(other);
  }
  // The threads must finish before the sink is removed, or late entries would be missing from the
  // 4 * 500 = 2000.
  for (auto& th : threads) th.join();
  Log::RemoveSink(mem);
  EXPECT_EQ(mem->Count("from a thread"), 2000);
}

}  // namespace
