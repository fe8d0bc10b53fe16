/*
 * Numbers HTTP(S) requests in start order and, in a replay, holds each one weakly until Deliver
 * completes it with its recorded answer.
 */
#include "engine/web/web_answers.h"

#include "engine/loop/engine.h"
#include "engine/web/web_request.h"

namespace engine {

WebAnswers& WebAnswers::Current() {
  return Engine::Current().Service<WebAnswers>();
}

uint64_t WebAnswers::Start(const std::shared_ptr<WebRequest>& request) {
  ++started_;
  if (replaying_) held_[started_] = request;
  return started_;
}

void WebAnswers::Settled(const WebAnswer& answer) {
  if (tap_) tap_(answer);
}

void WebAnswers::Deliver(WebAnswer answer) {
  auto it = held_.find(answer.request);
  if (it == held_.end()) return;
  std::shared_ptr<WebRequest> request = it->second.lock();
  // Erased before Complete runs, so a second answer with this number finds nothing.
  held_.erase(it);
  if (request) request->Complete(answer.status, std::move(answer.bytes), std::move(answer.error));
}

}  // namespace engine
