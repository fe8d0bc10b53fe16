#pragma once
// Small classes registered only for the binding tests: a component with overloads, fields
// and 64-bit numbers, a derived one, a shared record and a static class.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/component.h"

namespace luatest {

class Probe : public engine::Component {
 public:
  std::string Describe(int a) const { return "int " + std::to_string(a); }
  std::string Describe(int a, int b) const { return "ints " + std::to_string(a + b); }
  std::string Describe(const std::string& s) const { return "text " + s; }
  int64_t Twice(int64_t v) const { return v * 2; }
  void Fail() { throw std::runtime_error("probe failed on purpose"); }

  int hits = 0;
  int64_t big = 0;
  int Level() const { return level_; }

 private:
  int level_ = 7;
};

class ProbeChild : public Probe {
 public:
  std::string Child() const { return "child"; }
};

// A record owned by scripts (or shared with the host).
struct Record {
  static int live;
  Record() { ++live; }
  ~Record() { --live; }
  int value = 0;
};

}  // namespace luatest
