#include "engine/physics/rigidbody_2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_units.h"
#include "engine/physics/physics_world_2d.h"

namespace engine {
namespace {

b2BodyType ToB2(BodyType2D t) {
  switch (t) {
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    case BodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

constexpr float kRadToDeg = 57.29577951308232f;
// A kinematic body moved further than this in one step is placed, not swept: a jump across
// the field is a teleport, not a motion that should push everything on the way.
constexpr float kMaxDrivenMetres = 0.5f;

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  DestroyBody();
}

void Rigidbody2D::Awake() {
  EnsureBody();
}

b2Body* Rigidbody2D::EnsureBody() {
  if (body_ || Destroying() || !GetGameObject().InScene()) return body_;
  world_ = &PhysicsWorld2D::Current();
  Transform& t = GetTransform();
  Vec3 p;
  Quat r;
  t.GetPositionAndRotation(p, r);
  float a = physics::AngleOf(r);
  b2BodyDef def;
  def.type = ToB2(bodyType);
  def.position = physics::ToMetres(p.xy());
  def.angle = a;
  def.linearDamping = drag;
  def.angularDamping = angularDrag;
  def.gravityScale = gravityScale;
  def.fixedRotation = freezeRotation;
  def.enabled = GetGameObject().ActiveInHierarchy() && Enabled();
  body_ = world_->World().CreateBody(&def);
  syncedPos_ = p.xy();
  syncedRot_ = r;
  syncedAngle_ = a;
  world_->AddBody(this);
  ApplyMass();
  return body_;
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  // Colliders on this object lose their shapes with the body.
  for (ObjectId id : colliders_)
    if (auto* c = dynamic_cast<Collider2D*>(Object::Resolve(id))) c->ForgetBody();
  colliders_.clear();
  if (world_) {
    world_->RemoveBody(this);
    world_->World().DestroyBody(body_);
  }
  body_ = nullptr;
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || bodyType != BodyType2D::Dynamic) return;
  body_->ResetMassData();  // inertia from the shapes at density 1
  b2MassData md;
  body_->GetMassData(&md);
  // Within what Box2D's mass data can hold (it asserts on the rest): a mass from 1e-9 to 1e9,
  // and no rotational inertia where it would not come out positive.
  float m = !(mass > 1e-9f) ? 1e-9f : std::min(mass, 1e9f);
  float k = md.mass > 0 ? m / md.mass : 0;
  float dot = b2Dot(md.center, md.center);
  md.I = md.mass > 0 ? (md.I - md.mass * dot) * k + m * dot : 0;
  if (!std::isfinite(md.I) || !(md.I - m * dot > 0)) md.I = 0;
  md.mass = m;
  body_->SetMassData(&md);
}

void Rigidbody2D::OnEnable() {
  if (EnsureBody()) {
    // It may have moved while it was out of the world.
    Transform& t = GetTransform();
    Vec3 p;
    Quat r;
    t.GetPositionAndRotation(p, r);
    float a = physics::AngleOf(r);
    body_->SetTransform(physics::ToMetres(p.xy()), a);
    syncedPos_ = p.xy();
    syncedRot_ = r;
    syncedAngle_ = a;
    body_->SetEnabled(true);
  }
  // Colliders of this object that came up first made static bodies; move them here.
  for (Collider2D* c : GetGameObject().GetComponents<Collider2D>())
    if (c->IsActiveAndEnabled() && c->AttachedRigidbody() != this) c->Refresh();
}

void Rigidbody2D::OnDisable() {
  if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
  // This makes the colliders forget their fixtures. Attach, reached through Refresh, then passes
  // over a rigid body that is being destroyed.
  DestroyBody();
  // Colliders that stay become static ones.
  for (Collider2D* c : GetGameObject().GetComponents<Collider2D>())
    if (!c->Destroying() && c->IsActiveAndEnabled()) c->Refresh();
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
  bodyType = type;
  if (!body_) return;
  body_->SetType(ToB2(type));
  // SetType makes box2d recompute the mass from the shapes, so the configured one is put back.
  ApplyMass();
}

void Rigidbody2D::SetMass(float m) {
  physics::RequireFinite(m);
  mass = m;
  ApplyMass();
}

void Rigidbody2D::SetDrag(float d) {
  physics::RequireFinite(d);
  drag = d;
  if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::SetGravityScale(float g) {
  physics::RequireFinite(g);
  gravityScale = g;
  if (body_) body_->SetGravityScale(g);
}

Vec2 Rigidbody2D::Velocity() const {
  if (!body_) return {};
  // While driven, the library's velocity is derived from the transform's motion, so the value set
  // by code is reported instead.
  if (driven_) return codeVelocity_;
  return physics::ToUnits(body_->GetLinearVelocity());
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  physics::RequireFinite(v);
  codeVelocity_ = v;
  if (body_ && !driven_) body_->SetLinearVelocity(physics::ToMetres(v));
}

float Rigidbody2D::AngularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0;
}

void Rigidbody2D::SetAngularVelocity(float degrees) {
  physics::RequireFinite(degrees);
  if (body_) body_->SetAngularVelocity(degrees / kRadToDeg);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  physics::RequireFinite(force);
  if (!EnsureBody() || bodyType != BodyType2D::Dynamic) return;
  // Units: mass times scene units per second squared, as metres per second squared.
  b2Vec2 f = physics::ToMetres(force);
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(f, true);
  else
    body_->ApplyForceToCenter(f, true);
}

void Rigidbody2D::MovePosition(Vec2 position) {
  physics::RequireFinite(position);
  Transform& t = GetTransform();
  Vec3 p = t.Position();
  t.SetPosition({position.x, position.y, p.z});
  if (!body_) return;
  body_->SetTransform(physics::ToMetres(position), body_->GetAngle());
  syncedPos_ = t.Position().xy();
}

void Rigidbody2D::TurnTo(float radians) {
  Transform& t = GetTransform();
  t.SetRotation(physics::RotationOf(radians));
  // A kinematic body is driven towards the new angle by the next step's sync instead.
  if (!body_ || bodyType != BodyType2D::Dynamic) return;
  body_->SetTransform(body_->GetPosition(), radians);
  syncedRot_ = t.Rotation();
  syncedAngle_ = radians;
}

void Rigidbody2D::SyncFromTransform(float dt) {
  if (!body_->IsEnabled()) return;
  Transform& t = GetTransform();
  Vec3 p;
  Quat r;
  t.GetPositionAndRotation(p, r);
  bool moved = p.x != syncedPos_.x || p.y != syncedPos_.y;
  bool turned = !(r == syncedRot_);
  if (moved || turned) {
    float a = turned ? physics::AngleOf(r) : syncedAngle_;
    syncedPos_ = p.xy();
    syncedRot_ = r;
    syncedAngle_ = a;
    // Turned only: the body stays where it is, not where its position rounds to in units.
    b2Vec2 target = moved ? physics::ToMetres(p.xy()) : body_->GetPosition();
    b2Vec2 v = target - body_->GetPosition();
    if (bodyType == BodyType2D::Kinematic && v.Length() <= kMaxDrivenMetres) {
      // Driven, so that contacts along the way are found: the change over one step.
      body_->SetLinearVelocity({v.x / dt, v.y / dt});
      float da = std::remainder(a - body_->GetAngle(), 2 * b2_pi);
      body_->SetAngularVelocity(da / dt);
      driven_ = true;
    } else {
      body_->SetTransform(target, a);
      if (driven_) {
        driven_ = false;
        body_->SetLinearVelocity(physics::ToMetres(codeVelocity_));
        body_->SetAngularVelocity(0);
      }
    }
  } else if (driven_) {
    driven_ = false;
    body_->SetLinearVelocity(physics::ToMetres(codeVelocity_));
    body_->SetAngularVelocity(0);
  }
}

void Rigidbody2D::SyncToTransform() {
  if (bodyType != BodyType2D::Dynamic || !body_->IsEnabled() || !body_->IsAwake()) return;
  Transform& t = GetTransform();
  syncedPos_ = t.SetPlanarPosition(physics::ToUnits(body_->GetPosition())).xy();
  // A frozen body keeps the rotation the step began with, and so its synced values.
  if (freezeRotation) return;
  t.SetRotation(physics::RotationOf(body_->GetAngle()));
  syncedRot_ = t.Rotation();
  syncedAngle_ = physics::AngleOf(syncedRot_);
}

VUZ_REGISTER_COMPONENT(Rigidbody2D, Component) {
  c.Field("bodyType", &Rigidbody2D::bodyType)
      .Field("mass", &Rigidbody2D::mass)
      .Field("drag", &Rigidbody2D::drag)
      .Field("angularDrag", &Rigidbody2D::angularDrag)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

}  // namespace engine
