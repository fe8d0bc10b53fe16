/*
 * Queues each new contact by collider id rather than pointer, so that a collider destroyed before
 * delivery can be detected. The velocity is that of the body centres, without spin.
 */
#include "engine/physics/contact_collector.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/physics/physics_units.h"

namespace engine {

void ContactCollector::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  b2Vec2 rv = fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity();
  began_.push_back(
      {Unpack(fa->GetUserData().pointer), Unpack(fb->GetUserData().pointer), physics::ToUnits(rv)});
}

}  // namespace engine
