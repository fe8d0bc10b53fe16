/*
 * Collects frame timings and reduces them to one JSON summary in milliseconds. Add keeps samples
 * up to a cap and updates running maxima and the slowest frame as it goes; TakeSummary then runs
 * Stats over the stored samples, once for totals and once per phase, and resets the object for the
 * next window.
 */
#include "engine/profile/profile_window.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

double Ms(double ns) {
  return std::round(ns) / 1e6;  // to the nanosecond
}

// Mean, median, 99th percentile (nearest rank) and maximum of `ns`, in milliseconds.
nlohmann::ordered_json Stats(std::vector<int64_t> ns, int64_t max) {
  nlohmann::ordered_json s;
  double sum = 0;
  for (int64_t v : ns) sum += double(v);
  std::sort(ns.begin(), ns.end());
  auto rank = [&](double q) {
    // Ten samples give rank 5 (index 4) for the median and ceil(9.9) = 10 (index 9) for p99.
    size_t i = size_t(std::ceil(q * double(ns.size())));
    return ns.empty() ? 0 : ns[std::clamp<size_t>(i, 1, ns.size()) - 1];
  };
  s["mean"] = ns.empty() ? 0.0 : Ms(sum / double(ns.size()));
  s["median"] = Ms(double(rank(0.5)));
  s["p99"] = Ms(double(rank(0.99)));
  s["max"] = Ms(double(max));
  return s;
}

}  // namespace

void ProfileWindow::Add(const FrameTimes& frame) {
  ++count_;
  // Past the cap, mean and percentiles describe the earliest frames, while count_ keeps rising.
  if (frames_.size() < kMaxFrames) frames_.push_back(frame);
  for (size_t i = 0; i < kFramePhaseCount; ++i) maxNs_[i] = std::max(maxNs_[i], frame.phaseNs[i]);
  // With >= a first frame of 0 ns is still recorded, and a tie goes to the later frame.
  if (frame.totalNs >= maxTotalNs_) {
    maxTotalNs_ = frame.totalNs;
    slowest_ = frame;
  }
}

nlohmann::ordered_json ProfileWindow::TakeSummary() {
  nlohmann::ordered_json out;
  out["frames"] = count_;
  std::vector<int64_t> values(frames_.size());
  for (size_t f = 0; f < frames_.size(); ++f) values[f] = frames_[f].totalNs;
  out["total"] = Stats(values, maxTotalNs_);
  nlohmann::ordered_json phases = nlohmann::ordered_json::object();
  nlohmann::ordered_json slowPhases = nlohmann::ordered_json::object();
  for (size_t i = 0; i < kFramePhaseCount; ++i) {
    // The buffer can be refilled because Stats sorts its own copy.
    for (size_t f = 0; f < frames_.size(); ++f) values[f] = frames_[f].phaseNs[i];
    const char* name = FramePhaseName(FramePhase(i));
    phases[name] = Stats(values, maxNs_[i]);
    slowPhases[name] = Ms(double(slowest_.phaseNs[i]));
  }
  out["phases"] = std::move(phases);
  out["slowest"] = {{"frame", slowest_.frame},
                    {"total", Ms(double(slowest_.totalNs))},
                    {"phases", std::move(slowPhases)}};
  *this = ProfileWindow{};
  return out;
}

}  // namespace engine
