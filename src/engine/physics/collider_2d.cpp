/*
 * Ties a collider component to a Box2D fixture: enabling attaches it, disabling or destroying
 * detaches it, and Refresh does both in turn. Attach puts the fixture on the body of the object's
 * Rigidbody2D if there is one, otherwise on a static body that it creates and lists with the
 * physics world. The subclass supplies the shape through BuildShape, which passes it to a
 * FixtureMaker. Detach has to undo whichever path was taken, and ownBody_ tells it which.
 */
#include "engine/physics/collider_2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/contact_collector.h"
#include "engine/physics/layer_collision_filter.h"
#include "engine/physics/physics_units.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
namespace {

// Makes a fixture from the shared settings and the shape it is given. CreateFixture clones the
// shape, so BuildShape can pass a local variable.
class FixtureMaker : public ShapeSink {
 public:
  FixtureMaker(b2Body* body, b2FixtureDef def) : body_(body), def_(def) {}
  void Add(const b2Shape& shape) override {
    b2FixtureDef def = def_;
    def.shape = &shape;
    // A shape small beside its distance from the body's origin has an inertia about its own
    // centre lost to rounding, and Box2D asserts on the result: such a shape adds no mass
    // (the body's mass is set apart from its shapes anyway).
    b2MassData md;
    shape.ComputeMass(&md, 1);
    // ComputeMass gives the inertia about the body's origin; taking off mass times squared
    // distance leaves that about the shape's own centre. A circle of radius 0.1 m at 10 m has
    // 0.005 of 100.005 per unit of mass, a share of 0.00005, so it gets density 0. The negated
    // comparison below also catches NaN.
    float central = md.I - md.mass * b2Dot(md.center, md.center);
    if (!std::isfinite(md.I) || !std::isfinite(md.mass) || !(central > md.I * 1e-4f))
      def.density = 0;
    made = body_->CreateFixture(&def);
  }
  b2Fixture* made = nullptr;

 private:
  b2Body* body_;
  b2FixtureDef def_;
};

}  // namespace

Collider2D::~Collider2D() {
  Detach();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
  return fixture_ ? dynamic_cast<Rigidbody2D*>(Object::Resolve(rigidbody_)) : nullptr;
}

void Collider2D::OnEnable() {
  Attach();
}

void Collider2D::OnDisable() {
  Detach();
}

void Collider2D::OnDestroy() {
  Detach();
}

void Collider2D::Refresh() {
  Detach();
  if (IsActiveAndEnabled()) Attach();
}

void Collider2D::Attach() {
  // An existing fixture ends the call, so attaching twice does not make a second one.
  if (fixture_ || Destroying() || !GetGameObject().InScene()) return;
  world_ = &PhysicsWorld2D::Current();
  Transform& t = GetTransform();
  b2Body* body = nullptr;
  auto* rb = GetGameObject().GetComponent<Rigidbody2D>();
  if (rb && !rb->Destroying()) {
    // Creates the body if the rigid body has none yet, so a collider enabled first still lands on
    // it.
    body = rb->EnsureBody();
  }
  if (body) {
    rigidbody_ = rb->Id();
    rb->colliders_.push_back(Id());
  } else {
    rigidbody_ = {};
    b2BodyDef def;
    def.type = b2_staticBody;
    Vec3 p = t.Position();
    def.position = physics::ToMetres(p.xy());
    def.angle = physics::AngleOf(t.Rotation());
    ownBody_ = world_->World().CreateBody(&def);
    body = ownBody_;
    // SyncStatic compares later transforms with these values to notice a move.
    syncedPos_ = p.xy();
    syncedAngle_ = def.angle;
    world_->AddStatic(this);
  }
  b2FixtureDef def;
  def.friction = friction;
  def.restitution = bounciness;
  def.isSensor = isTrigger;
  def.density = 1;
  def.userData.pointer = ContactCollector::Pack(Id());
  def.filter.categoryBits = LayerCollisionFilter::CategoryOf(GetGameObject().Layer());
  Vec3 s = t.LossyScale();
  FixtureMaker maker(body, def);
  BuildShape({s.x, s.y}, maker);
  fixture_ = maker.made;
  // Adding a fixture with density makes Box2D recompute the body's mass from its shapes, so the
  // component's own mass has to be put back.
  if (rb && body == rb->Body()) rb->ApplyMass();
}

void Collider2D::Detach() {
  if (ownBody_) {
    if (world_) {
      world_->RemoveStatic(this);
      // Destroying the body frees its fixture too, which is why fixture_ is just cleared below.
      world_->World().DestroyBody(ownBody_);
    }
    ownBody_ = nullptr;
    fixture_ = nullptr;
    return;
  }
  if (!fixture_) return;
  auto* rb = dynamic_cast<Rigidbody2D*>(Object::Resolve(rigidbody_));
  if (rb && rb->Body()) {
    rb->Body()->DestroyFixture(fixture_);
    std::erase(rb->colliders_, Id());
    rb->ApplyMass();
  }
  fixture_ = nullptr;
  rigidbody_ = {};
}

// Clears the links without destroying the fixture, which goes with the body. A later Attach can
// then build a new one.
void Collider2D::ForgetBody() {
  fixture_ = nullptr;
  rigidbody_ = {};
}

void Collider2D::SyncStatic() {
  Transform& t = GetTransform();
  Vec3 p = t.Position();
  float a = physics::AngleOf(t.Rotation());
  // An unmoved collider leaves its body alone. Scale is not compared, since it is baked into the
  // shape: a change of scale needs Refresh.
  if (p.x == syncedPos_.x && p.y == syncedPos_.y && a == syncedAngle_) return;
  syncedPos_ = p.xy();
  syncedAngle_ = a;
  ownBody_->SetTransform(physics::ToMetres(p.xy()), a);
}

VUZ_REGISTER_COMPONENT(Collider2D, Component) {
  c.Field("offset", &Collider2D::offset)
      .Field("friction", &Collider2D::friction)
      .Field("bounciness", &Collider2D::bounciness)
      .Field("isTrigger", &Collider2D::isTrigger);
}

}  // namespace engine
