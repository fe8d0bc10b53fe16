/*
 * Owns a Box2D world with its contact listener and layer filter, and drives it from a hook on the
 * engine's physics phase. Rigid bodies and static colliders sit in two lists and remember their
 * own index there, so removal needs no search; Step walks these lists to carry placements into and
 * out of the library. Contacts are noted as ids while the library steps and become callbacks
 * afterwards, when the world is no longer locked and bodies can be created or destroyed.
 */
#include "engine/physics/physics_world_2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/layer_names.h"
#include "engine/core/lifecycle.h"
#include "engine/core/scene_object.h"
#include "engine/loop/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/contact_collector.h"
#include "engine/physics/layer_collision_filter.h"
#include "engine/physics/physics_units.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

// Pack shifts the generation up by 32 bits, which a 32-bit integer has no room for.
static_assert(sizeof(uintptr_t) >= 8, "collider ids are packed into fixture user data");

PhysicsWorld2D::PhysicsWorld2D(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<b2World>(physics::ToMetres({0, -9.81f}))),
      contacts_(std::make_unique<ContactCollector>()),
      layers_(std::make_unique<LayerCollisionFilter>()) {
  // Box2D stores plain pointers to the listener and the filter, so both objects have to stay in
  // place for as long as the world steps.
  world_->SetContactListener(contacts_.get());
  world_->SetContactFilter(layers_.get());
  for (auto [a, b] : LayerNames::IgnoredCollisions()) layers_->Ignore(a, b, true);
  hook_ =
      engine_.AddHook(Phase::PhysicsStep, [this] { Step(float(engine_.GetTime().fixedDelta)); });
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // Components that outlive the world (none in a normal shutdown) must not touch it.
  for (Rigidbody2D* rb : bodies_) {
    // With its body_ null, a rigid body's DestroyBody returns at once instead of reaching into the
    // freed world.
    rb->body_ = nullptr;
    rb->world_ = nullptr;
    rb->worldIndex_ = -1;
  }
  for (Collider2D* c : statics_) {
    c->ownBody_ = nullptr;
    c->world_ = nullptr;
    c->staticIndex_ = -1;
  }
}

PhysicsWorld2D& PhysicsWorld2D::Current() {
  return Engine::Current().Service<PhysicsWorld2D>();
}

Vec2 PhysicsWorld2D::Gravity() const {
  return physics::ToUnits(world_->GetGravity());
}

void PhysicsWorld2D::SetGravity(Vec2 g) {
  world_->SetGravity(physics::ToMetres(g));
}

static void CheckLayers(int a, int b) {
  auto bad = [](int l) { return l < 0 || l >= LayerCollisionFilter::kLayers; };
  if (bad(a) || bad(b))
    throw std::out_of_range("layers are 0 to 31, got " + std::to_string(a) + " and " +
                            std::to_string(b));
}

void PhysicsWorld2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  CheckLayers(a, b);
  // Returning early when nothing changes spares the walk over every fixture below.
  if (layers_->Ignored(a, b) == ignore) return;
  layers_->Ignore(a, b, ignore);
  // Pairs already touching are filtered again at the next step.
  for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int a, int b) const {
  CheckLayers(a, b);
  return layers_->Ignored(a, b);
}

int PhysicsWorld2D::BodyCount() const {
  return world_->GetBodyCount();
}

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
  rb->worldIndex_ = int(bodies_.size());
  bodies_.push_back(rb);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
  int i = rb->worldIndex_;
  if (i < 0) return;
  // The last entry fills the gap and learns its new index: removing index 1 of 4 moves entry 3 to
  // 1. List order therefore changes on removal.
  bodies_[i] = bodies_.back();
  bodies_[i]->worldIndex_ = i;
  bodies_.pop_back();
  // This has to come last, because when rb is itself the last entry the swap above has just
  // written i back into it.
  rb->worldIndex_ = -1;
}

void PhysicsWorld2D::AddStatic(Collider2D* c) {
  c->staticIndex_ = int(statics_.size());
  statics_.push_back(c);
}

void PhysicsWorld2D::RemoveStatic(Collider2D* c) {
  int i = c->staticIndex_;
  if (i < 0) return;
  // The same swap as in RemoveBody, with the same need to reset the index at the end.
  statics_[i] = statics_.back();
  statics_[i]->staticIndex_ = i;
  statics_.pop_back();
  c->staticIndex_ = -1;
}

void PhysicsWorld2D::Step(float dt) {
  // The negated test refuses NaN as well as zero and negative steps; SyncFromTransform divides by
  // dt.
  if (!(dt > 0)) return;
  // Transforms go in before the library steps, so that moves made by code take part in this step's
  // contacts.
  for (Rigidbody2D* rb : bodies_) rb->SyncFromTransform(dt);
  for (Collider2D* c : statics_) c->SyncStatic();
  // 8 velocity iterations and 3 position iterations for the solver.
  world_->Step(dt, 8, 3);
  for (Rigidbody2D* rb : bodies_) rb->SyncToTransform();
  Deliver();
}

void PhysicsWorld2D::Deliver() {
  // Moving the spare buffers into locals keeps a nested Step in a callback from overwriting the
  // lists walked here.
  std::vector<BeganContact> began = std::move(spareContacts_);
  std::vector<ObjectId> recipients = std::move(spareRecipients_);
  contacts_->TakeInto(began);
  lastContacts_ = int(began.size());
  for (const BeganContact& c : began) {
    // Each side in turn; either may have been deactivated or destroyed by the one before.
    for (int side = 0; side < 2; ++side) {
      ObjectId selfId = side == 0 ? c.a : c.b;
      ObjectId otherId = side == 0 ? c.b : c.a;
      Object* selfObject = Object::Resolve(selfId);
      Object* otherObject = Object::Resolve(otherId);
      auto* self = dynamic_cast<Collider2D*>(selfObject);
      auto* other = dynamic_cast<Collider2D*>(otherObject);
      if (!self || !other) continue;
      SceneObject& go = self->GetGameObject();
      if (!go.ActiveInHierarchy()) continue;
      // Ids are gathered before any callback runs, since a callback may add or remove components
      // and so upset a loop over them.
      recipients.clear();
      for (auto& comp : go.Components())
        if (comp->HasCollisionCallback()) recipients.push_back(comp->Id());
      ObjectId goId = go.Id();
      ObjectId otherGo = other->GetGameObject().Id();
      Collision2D hit;
      // The noted velocity is b relative to a, so a hears (3, 0) as it stands and b hears (-3, 0).
      hit.relativeVelocity = side == 0 ? c.relativeVelocity : c.relativeVelocity * -1;
      for (ObjectId id : recipients) {
        auto* comp = static_cast<Component*>(Object::Resolve(id));
        // Tested again for each recipient, because an earlier callback may have destroyed or
        // disabled this component or its object.
        if (!comp || !comp->IsActiveAndEnabled() || &comp->GetGameObject() != Object::Resolve(goId))
          continue;
        hit.gameObject = static_cast<SceneObject*>(Object::Resolve(otherGo));
        if (!hit.gameObject) break;  // the other object is gone
        // The colliders as they are now: a callback before this one may have destroyed them.
        hit.collider = Object::Resolve(otherId) == otherObject ? other : nullptr;
        hit.otherCollider = Object::Resolve(selfId) == selfObject ? self : nullptr;
        Lifecycle::Guarded(comp, "OnCollisionEnter2D", [&] { comp->OnCollisionEnter2D(hit); });
      }
    }
  }
  // Clearing keeps the capacity for the next step. The contacts need no clearing, as TakeInto
  // empties the buffer it is given.
  recipients.clear();
  spareRecipients_ = std::move(recipients);
  spareContacts_ = std::move(began);
}

}  // namespace engine
