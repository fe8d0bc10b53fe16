// One physics step of the play field, per benchmark world (see the worlds' README): through
// the host's components (bullets turning along their flight, blocks descending in their step
// callbacks, the turret's nearest search, contacts delivered to Enemy) against a bare Box2D
// program of the same world in the same run. The worlds are read from bench/worlds/, or from
// $VUZ_BENCH_WORLDS.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "gameplay/bullet.h"
#include "gameplay/enemy.h"
#include "gameplay/tank_controller.h"
#include "program_main.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

// Seconds per step: the 1,000 steps of a run simulate 20 seconds.
constexpr float kStep = 0.02f;
constexpr float kWidth = 1080, kHeight = 1920, kWall = 20;

struct World {
  struct Bullet {
    float x, y, vx, vy;
  };
  std::vector<Bullet> bullets;
  std::vector<std::pair<float, float>> blocks;
};

fs::path WorldsDir() {
  if (const char* env = std::getenv("VUZ_BENCH_WORLDS")) return env;
  return fs::path(VUZ_SOURCE_DIR) / "bench" / "worlds";
}

// $VUZ_BENCH_NUDGE moves the first bullet that many units along x: the bouncing is chaotic, so
// this shows how much of a difference between two runs is only their trajectory.
float Nudge() {
  const char* n = std::getenv("VUZ_BENCH_NUDGE");
  return n ? std::strtof(n, nullptr) : 0;
}

World ReadWorld(const std::string& name) {
  World w;
  std::ifstream in(WorldsDir() / name);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string kind;
    s >> kind;
    if (kind == "bullet") {
      World::Bullet b;
      s >> b.x >> b.y >> b.vx >> b.vy;
      if (w.bullets.empty()) b.x += Nudge();
      w.bullets.push_back(b);
    } else if (kind == "block") {
      float x, y;
      s >> x >> y;
      w.blocks.emplace_back(x, y);
    }
  }
  return w;
}

// The four walls just outside the field: centre and size.
struct Wall {
  float x, y, w, h;
};
// Each inner face lies exactly on the field's edge: the first wall is centred at y = 1930 and is
// 20 high, so it begins at 1920. The two horizontal walls are 1120 wide, which closes the corners.
constexpr Wall kWalls[] = {{kWidth / 2, kHeight + kWall / 2, kWidth + 2 * kWall, kWall},
                           {kWidth / 2, -kWall / 2, kWidth + 2 * kWall, kWall},
                           {-kWall / 2, kHeight / 2, kWall, kHeight},
                           {kWidth + kWall / 2, kHeight / 2, kWall, kHeight}};

// --- The bare program: Box2D alone, the same world and the same per-step work. ---

class CountBegins : public b2ContactListener {
 public:
  void BeginContact(b2Contact*) override { ++began; }
  long began = 0;
};

void BareWorld(benchmark::State& state, const std::string& file) {
  World w = ReadWorld(file);
  if (w.bullets.empty()) {
    state.SkipWithError(("no world " + file + " in " + WorldsDir().string()).c_str());
    return;
  }
  const float m = 100;  // units per metre, as the engine scales
  b2World world({0, 0});
  CountBegins contacts;
  world.SetContactListener(&contacts);
  for (const Wall& wall : kWalls) {
    b2BodyDef def;
    def.position = {wall.x / m, wall.y / m};
    b2PolygonShape box;
    box.SetAsBox(wall.w / 2 / m, wall.h / 2 / m);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.restitution = 1;
    fd.friction = 0;
    world.CreateBody(&def)->CreateFixture(&fd);
  }
  std::vector<b2Body*> bullets, blocks;
  for (auto& b : w.bullets) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {b.x / m, b.y / m};
    def.linearVelocity = {b.vx / m, b.vy / m};
    def.fixedRotation = true;
    b2CircleShape c;
    c.m_radius = 8 / m;
    b2FixtureDef fd;
    fd.shape = &c;
    fd.density = 1;
    fd.restitution = 1;
    fd.friction = 0;
    b2Body* body = world.CreateBody(&def);
    body->CreateFixture(&fd);
    bullets.push_back(body);
  }
  for (auto& [x, y] : w.blocks) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position = {x / m, y / m};
    b2PolygonShape box;
    box.SetAsBox(50 / m, 20 / m);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.restitution = 1;
    fd.friction = 0;
    b2Body* body = world.CreateBody(&def);
    body->CreateFixture(&fd);
    blocks.push_back(body);
  }
  double stepMs = 0, toiMs = 0;
  for (auto _ : state) {
    for (b2Body* b : blocks) b->SetLinearVelocity({0, -1 / m / kStep});
    for (b2Body* b : bullets) {
      b2Vec2 v = b->GetLinearVelocity();
      if (v.LengthSquared() < 1e-12f) continue;
      float a = std::atan2(-v.x, v.y);
      if (a != b->GetAngle()) b->SetTransform(b->GetPosition(), a);
    }
    world.Step(kStep, 8, 3);
    const b2Profile& p = world.GetProfile();
    stepMs += p.step;
    toiMs += p.solveTOI;
  }
  state.counters["contacts"] = double(contacts.began);
  // The library's own timers (wall clock): its step per step, and the share of it spent in
  // continuous collision. Trajectories that differ by rounding differ in work; this separates
  // the library's time from the program's own.
  state.counters["b2_step_us"] = stepMs * 1000 / double(state.iterations());
  state.counters["toi_share"] = stepMs > 0 ? toiMs / stepMs : 0;
}

// --- The host: the same world as scene objects with the play field's components. ---

void HostWorld(benchmark::State& state, const std::string& file) {
  World w = ReadWorld(file);
  if (w.bullets.empty()) {
    state.SkipWithError(("no world " + file + " in " + WorldsDir().string()).c_str());
    return;
  }
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);   // the blocks have no flash images
  engine::Engine eng(engine::EngineOptions{true, kStep});  // one fixed step per frame
  engine::PhysicsWorld2D::Current().SetGravity({0, 0});
  for (const Wall& wall : kWalls) {
    auto* go = engine::SceneObject::Create("Wall");
    go->GetTransform().SetPosition({wall.x, wall.y, 0});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->size = {wall.w, wall.h};
    box->bounciness = 1;
    box->friction = 0;
    box->Refresh();
  }
  auto* balls = engine::SceneObject::Create("Balls");
  for (auto& b : w.bullets) {
    auto* go = engine::SceneObject::Create("Bullet");
    go->SetActive(false);
    go->SetTag("Bullet");
    go->GetTransform().SetParent(&balls->GetTransform());
    go->GetTransform().SetPosition({b.x, b.y, 0});
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->gravityScale = 0;
    rb->freezeRotation = true;
    auto* c = go->AddComponent<engine::CircleCollider2D>();
    c->radius = 8;
    c->bounciness = 1;
    c->friction = 0;
    go->AddComponent<vuz::Bullet>()->SetAttack(1);
    go->SetActive(true);
    rb->SetVelocity({b.vx, b.vy});
  }
  auto* field = engine::SceneObject::Create("EnemyContainer");
  for (auto& [x, y] : w.blocks) {
    auto* go = engine::SceneObject::Create("Block");
    go->SetActive(false);
    go->SetTag("Enemy");
    go->GetTransform().SetParent(&field->GetTransform());
    go->GetTransform().SetLocalPosition({x, y, 0});
    go->AddComponent<engine::Rigidbody2D>()->bodyType = engine::BodyType2D::Kinematic;
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->size = {100, 40};
    box->bounciness = 1;
    box->friction = 0;
    auto* e = go->AddComponent<vuz::Enemy>();
    e->overflowY = -1e9f;
    go->SetActive(true);
    e->SetBlood(int64_t(1) << 60);
  }
  auto* tank = engine::SceneObject::Create("Tank")->AddComponent<vuz::TankController>();
  tank->GetTransform().SetPosition({kWidth / 2, 40, 0});
  tank->shootRate = 1e9f;  // it searches and turns every step, and never fires
  tank->isLaunch = true;
  eng.RunFrame();  // starts
  auto& physics = engine::PhysicsWorld2D::Current();
  long contacts = 0;
  double stepMs = 0;
  for (auto _ : state) {
    eng.RunFrame();
    contacts += physics.BeganContacts();
    stepMs += physics.World().GetProfile().step;
  }
  state.counters["contacts"] = double(contacts);
  state.counters["b2_step_us"] = stepMs * 1000 / double(state.iterations());
  engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}

// --- LÖVE 11 (Debian's `love`), a separate runtime with its own copy of the library: the same
// world and work per step in bench/love_world/main.lua, run once as a child; every iteration
// reports that run's mean step in CPU time of the child (compare with the CPU column). ---

void LoveWorld(benchmark::State& state, const std::string& file, int steps) {
  if (!fs::exists(WorldsDir() / file)) {
    state.SkipWithError(("no world " + file + " in " + WorldsDir().string()).c_str());
    return;
  }
  testsupport::RunResult r = testsupport::RunProgram(
      "/usr/bin/love",
      {VUZ_SOURCE_DIR "/bench/love_world", (WorldsDir() / file).string(), std::to_string(steps)},
      std::chrono::seconds(600));
  double stepUs = 0, contacts = 0;
  for (const std::string& line : r.lines)
    if (std::sscanf(line.c_str(), "love_step_us %lf contacts %lf", &stepUs, &contacts) == 2) break;
  if (r.exitCode != 0 || stepUs <= 0) {
    state.SkipWithError(("love printed no step time for " + file).c_str());
    return;
  }
  for (auto _ : state) state.SetIterationTime(stepUs * 1e-6);
  state.counters["contacts"] = contacts;
}

void Register() {
  // Steps per run of a world; every iteration is one step. The largest world is a crusher: its
  // wall of blocks has gaps narrower than a bullet and pushes 1,000 perfectly elastic bullets
  // against the floor, so they speed up with every bounce off the descending wall and the
  // library's continuous collision costs more with every step (over a second per step by step
  // 350 in the bare program). Its figure is the mean of the first 100 steps.
  struct Run {
    const char* world;
    int steps;
  };
  for (Run run :
       {Run{"world-200-50", 1000}, Run{"world-500-100", 1000}, Run{"world-1000-200", 100}}) {
    std::string file = std::string(run.world) + ".txt";
    benchmark::RegisterBenchmark((std::string("Box2D/") + run.world).c_str(),
                                 [file](benchmark::State& s) { BareWorld(s, file); })
        ->Iterations(run.steps)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("Gameplay/") + run.world).c_str(),
                                 [file](benchmark::State& s) { HostWorld(s, file); })
        ->Iterations(run.steps)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        (std::string("Love/") + run.world).c_str(),
        [file, steps = run.steps](benchmark::State& s) { LoveWorld(s, file, steps); })
        ->Iterations(run.steps)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace

void BenchSetUp() {
  Register();
}
