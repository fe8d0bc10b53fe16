#pragma once
// The order of one frame:
//  1. input hooks;
//  2. fixed steps as game time owes (starts, physics-step callbacks, fixed-step routines,
//     physics hooks);
//  3. the main-thread queue;
//  4. starts, frame callbacks, routines due this frame, tween hooks;
//  5. late-frame callbacks;
//  6. render hooks and the debug GUI;
//  7. end-of-frame routines and hooks;
//  8. deferred destruction.
namespace engine {

class Engine;

class Loop {
 public:
  // The most game time one frame advances (and the fixed steps it owes): the rest is dropped.
  static constexpr double kMaxFrameStep = 1.0 / 3;
  static void RunFrame(Engine& engine);
};

}  // namespace engine
