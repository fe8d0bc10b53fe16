/*
 * Gives each object a table slot on construction and takes it back on destruction, so an id
 * resolves only while its object lives.
 */
#include "engine/core/object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

using Slot = detail::ObjectSlot;

struct Table {
  std::vector<Slot> slots{1};  // slot 0 stays empty: it is the none id
  std::vector<uint32_t> free;
  size_t live = 0;
};

Table& Objects() {
  // Never freed, so an object destroyed during program exit still finds the table.
  static Table* t = new Table();
  return *t;
}

}  // namespace

detail::ObjectSlots detail::g_objectSlots;

Object::Object() {
  auto& t = Objects();
  uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
    // Growth may move the vector's storage, so the view Resolve reads is renewed.
    detail::g_objectSlots = {t.slots.data(), t.slots.size()};
  }
  auto& s = t.slots[slot];
  s.object = this;
  // An id {5, 1} stops matching once slot 5 is reused at generation 2.
  ++s.generation;
  id_ = {slot, s.generation};
  ++t.live;
}

Object::~Object() {
  auto& t = Objects();
  auto& s = t.slots[id_.slot];
  assert(s.object == this);
  s.object = nullptr;
  t.free.push_back(id_.slot);
  --t.live;
}

size_t Object::LiveCount() {
  return Objects().live;
}

}  // namespace engine
