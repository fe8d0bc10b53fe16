/*
 * Keeps stop callbacks by id in one locked table and, at exit, runs those still in it before the
 * process ends. AddStopper and RemoveStopper edit the table; Exit takes it whole, so a callback
 * runs at most once. Ids count up from 1, which makes reverse map order newest first.
 */
#include "engine/platform/process_exit.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>

#include "engine/log/log.h"

namespace engine {
namespace {

// Never destroyed: a stopper may be removed by a destructor that runs at exit.
struct Stoppers {
  std::mutex lock;
  std::map<int, std::function<void()>> byId;
  int next = 1;
};
Stoppers& All() {
  static auto* s = new Stoppers;
  return *s;
}

}  // namespace

int ProcessExit::AddStopper(std::function<void()> stop) {
  Stoppers& s = All();
  std::lock_guard hold(s.lock);
  int id = s.next++;
  s.byId.emplace(id, std::move(stop));
  return id;
}

void ProcessExit::RemoveStopper(int id) {
  if (!id) return;
  Stoppers& s = All();
  std::lock_guard hold(s.lock);
  s.byId.erase(id);
}

void ProcessExit::Exit(int code) {
  std::map<int, std::function<void()>> stoppers;
  {
    Stoppers& s = All();
    std::lock_guard hold(s.lock);
    // Emptying the table here lets the callbacks run without the lock: one that calls
    // RemoveStopper would otherwise deadlock.
    stoppers.swap(s.byId);
  }
  for (auto it = stoppers.rbegin(); it != stoppers.rend(); ++it) {
    try {
      it->second();
    } catch (const std::exception& e) {
      Log::Error(std::string("stopping a host thread at exit failed: ") + e.what());
    }
  }
  Log::Info("process ends with exit code " + std::to_string(code));
  // _Exit does not flush buffered output, so this has to come before it.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace engine
