#include "analytics/json_limits.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vuz {

void CheckJsonLimits(const nlohmann::ordered_json& v, int depth) {
  std::vector<std::pair<const nlohmann::ordered_json*, int>> todo{{&v, depth}};
  size_t values = 0;
  while (!todo.empty()) {
    auto [at, level] = todo.back();
    todo.pop_back();
    if (++values > kMaxJsonValues)
      throw std::invalid_argument("JSON of more than " + std::to_string(kMaxJsonValues) +
                                  " values");
    if (!at->is_structured()) continue;
    if (level >= kMaxJsonDepth)
      throw std::invalid_argument("JSON nested deeper than " + std::to_string(kMaxJsonDepth) +
                                  " levels");
    for (const auto& child : *at) todo.emplace_back(&child, level + 1);
  }
}

}  // namespace vuz
