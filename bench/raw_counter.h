#pragma once
// The raw baseline of the frame-callback benchmark: a virtual call whose implementation sits
// in another source file, so the compiler can neither inline nor devirtualise it.
#include <memory>

struct RawBase {
  virtual ~RawBase() = default;
  virtual void Update() = 0;
};

std::unique_ptr<RawBase> MakeRawCounter();
