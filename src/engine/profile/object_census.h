#pragma once
// How many engine objects of each class are alive: a count that grows from one second to the
// next points at a leak. Walks the object table; meant for once a second, not per frame.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class ObjectCensus {
 public:
  // Class name (without namespaces) and live count, most numerous first.
  static std::vector<std::pair<std::string, size_t>> Take();
};

}  // namespace engine
