#pragma once
// A fresh headless engine per test, with the log captured in memory.
#include <gtest/gtest.h>

#include <memory>

#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : log(std::make_shared<engine::MemorySink>()) { engine::Log::AddSink(log); }
  ~EngineTest() override { engine::Log::RemoveSink(log); }

  std::shared_ptr<engine::MemorySink> log;
  engine::Engine engine;
};

}  // namespace testsupport
