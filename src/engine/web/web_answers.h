#pragma once
// The answers to a run's HTTP(S) requests, as they reach the game: numbered by the order the
// requests started in. A recording taps each answer in the frame it settles its request; a
// replay starts no transfer and settles each request with its recorded answer in the same
// frame, so a session that used services replays without them. One per engine.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebRequest;

struct WebAnswer {
  uint64_t request = 0;  // 1 for the run's first HTTP(S) request
  long status = 0;
  std::vector<uint8_t> bytes;
  std::string error;
};

class WebAnswers {
 public:
  static WebAnswers& Current();

  void SetTap(std::function<void(const WebAnswer&)> tap) { tap_ = std::move(tap); }
  // While replaying, HTTP(S) requests wait for Deliver instead of going out.
  void SetReplaying(bool replaying) { replaying_ = replaying; }
  bool Replaying() const { return replaying_; }

  // Used by WebRequest: the number of a request starting now; a replayed request is held.
  uint64_t Start(const std::shared_ptr<WebRequest>& request);
  bool Tapping() const { return bool(tap_); }
  void Settled(const WebAnswer& answer);
  // Settles the held request `answer.request` (a request aborted or never made: nothing).
  void Deliver(WebAnswer answer);

 private:
  std::function<void(const WebAnswer&)> tap_;
  bool replaying_ = false;
  uint64_t started_ = 0;
  std::map<uint64_t, std::weak_ptr<WebRequest>> held_;
};

}  // namespace engine
