#include "engine/core/component_slabs.h"

#include <mutex>
#include <new>
#include <vector>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSlabs = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSlabs = false;
#else
constexpr bool kSlabs = true;
#endif
#else
constexpr bool kSlabs = true;
#endif

// A size is a multiple of its alignment, so blocks of 8-byte steps in 64-byte aligned chunks
// are aligned as the type needs (16-byte aligned types have sizes of 16-byte steps).
constexpr size_t kStep = 8;
constexpr size_t kLargest = 1024;  // larger components come from the heap
constexpr size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* next = nullptr;  // unused part of the newest chunk
  char* end = nullptr;
};

// Components are made on the main thread; the lock only keeps a stray other thread safe.
struct Slabs {
  std::mutex lock;
  SizeClass classes[kLargest / kStep + 1];
  std::vector<void*> chunks;
};

Slabs& All() {
  static Slabs* s = new Slabs();  // never destroyed: components may go at exit
  return *s;
}

size_t ClassOf(size_t size) {
  return (size + kStep - 1) / kStep;
}

}  // namespace

void* ComponentSlabs::Allocate(size_t size) {
  if (!kSlabs || size > kLargest) return ::operator new(size);
  size_t k = ClassOf(size);
  Slabs& s = All();
  std::lock_guard<std::mutex> hold(s.lock);
  SizeClass& c = s.classes[k];
  if (FreeBlock* b = c.free) {
    c.free = b->next;
    return b;
  }
  const size_t block = k * kStep;
  if (static_cast<size_t>(c.end - c.next) < block) {
    // Cache-line aligned, so that 64-byte components each fill one line.
    char* chunk = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t(64)));
    s.chunks.push_back(chunk);
    c.next = chunk;
    c.end = chunk + kChunkBytes / block * block;
  }
  void* p = c.next;
  c.next += block;
  return p;
}

void ComponentSlabs::Free(void* p, size_t size) {
  if (!p) return;
  if (!kSlabs || size > kLargest) {
    ::operator delete(p);
    return;
  }
  Slabs& s = All();
  std::lock_guard<std::mutex> hold(s.lock);
  SizeClass& c = s.classes[ClassOf(size)];
  auto* b = static_cast<FreeBlock*>(p);
  b->next = c.free;
  c.free = b;
}

}  // namespace engine
