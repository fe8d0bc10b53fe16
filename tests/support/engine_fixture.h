#pragma once
// A fresh headless engine per test, with the log captured in memory and a persistent folder of
// its own.
#include <gtest/gtest.h>

#include <memory>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "support/persistent_folder.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : log(std::make_shared<engine::MemorySink>()) { engine::Log::AddSink(log); }
  ~EngineTest() override { engine::Log::RemoveSink(log); }

  PersistentFolder persistentFolder;  // before the engine, which may read it
  std::shared_ptr<engine::MemorySink> log;
  engine::Engine engine;
};

}  // namespace testsupport
