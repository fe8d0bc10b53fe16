/*
 * Counts the live engine objects by class name, largest count first. Take walks the global slot
 * table, looks up each object's runtime type and adds to that type's name; names are demangled
 * once per type and kept between calls.
 */
#include "engine/profile/object_census.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/object.h"

namespace engine {
namespace {

std::string ShortName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence free as the deleter; if it fails, the raw type
  // name is used.
  std::unique_ptr<char, decltype(&std::free)> full(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && full ? full.get() : type.name();
  // Drops the namespace: "engine::Object" becomes "Object".
  size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

std::vector<std::pair<std::string, size_t>> ObjectCensus::Take() {
  static std::unordered_map<std::type_index, std::string> names;  // main thread only
  std::map<std::string, size_t> counts;
  const detail::ObjectSlots& table = detail::g_objectSlots;
  // Starts at 1, so slot 0 is never counted; empty slots are skipped below.
  for (size_t i = 1; i < table.size; ++i) {
    const Object* o = table.data[i].object;
    if (!o) continue;
    std::type_index type(typeid(*o));
    auto it = names.find(type);
    if (it == names.end()) it = names.emplace(type, ShortName(typeid(*o))).first;
    // Types from different namespaces with the same short name share one count.
    ++counts[it->second];
  }
  std::vector<std::pair<std::string, size_t>> out(counts.begin(), counts.end());
  // The map delivers names in alphabetical order, and the stable sort keeps that order among equal
  // counts.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return out;
}

}  // namespace engine
