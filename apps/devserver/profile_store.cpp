/*
 * Keeps reports in a deque in rising sequence order, so a reader passes the last number it saw and
 * gets only newer ones.
 */
#include "profile_store.h"

#include <ctime>

namespace devserver {

int64_t ProfileStore::Add(nlohmann::ordered_json report) {
  std::lock_guard lock(mutex_);
  entries_.push_back({next_, int64_t(std::time(nullptr)), std::move(report)});
  // Adding report 601 drops report 1; numbers are not reused.
  if (entries_.size() > kKept) entries_.pop_front();
  return next_++;
}

std::string ProfileStore::AfterJson(int64_t since) {
  std::lock_guard lock(mutex_);
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const Entry& e : entries_)
    if (e.seq > since)
      out.push_back({{"seq", e.seq}, {"received", e.received}, {"report", e.report}});
  // Invalid UTF-8 is replaced, where dump would otherwise throw.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace devserver
