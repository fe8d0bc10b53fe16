#pragma once
// Memory for components: blocks of one size come from the same chunks, so the components
// that a frame list walks sit close together instead of among their objects' other
// allocations. Sizes are rounded up to 8 bytes; a freed block is reused for the next
// component of its size. Chunks stay for the life of the process. (The sanitizer build
// uses the normal heap, so that its checks see every component.)
#include <cstddef>

namespace engine {

class ComponentSlabs {
 public:
  static void* Allocate(size_t size);
  static void Free(void* p, size_t size);
};

}  // namespace engine
