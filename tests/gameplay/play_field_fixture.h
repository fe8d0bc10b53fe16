/*
 * Builds a fresh scene in the constructor before every test: shared static state is reset, objects
 * are created and wired to each other, and one frame then runs so components have started when the
 * test body begins. Tests reach the scene through the protected pointers and set component fields
 * directly. The helpers add blocks and bullets, deliver contacts without the physics engine, or
 * advance frames until a number of physics steps has passed. Run, engine and the scripts'
 * environment come from the Lua fixture underneath.
 */
#pragma once
// A small main scene for the play-field components: MainControl with its containers and
// templates, the enemy field with its warning line and bursts, and a turret with a bullet
// template. Scripts install callbacks through the script faces.
#include <string>

#include "ads/rewarded_video_mgr.h"
#include "engine/core/scene_copier.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/ui_transform.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/screen.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/aim_control.h"
#include "gameplay/bullet.h"
#include "gameplay/cordon_comp.h"
#include "gameplay/enemy.h"
#include "gameplay/enemy_control.h"
#include "gameplay/main_control.h"
#include "gameplay/particle_auto_destruction.h"
#include "gameplay/tank_controller.h"
#include "lua/lua_test_fixture.h"

namespace gameplaytest {

using engine::SceneObject;

// The pointers kept here do not own their objects. Some tests destroy main or bullet1, and from
// then on that pointer must not be used.
class PlayFieldTest : public luatest::LuaTest {
 protected:
  PlayFieldTest() {
    engine::Screen::SetSize(1080, 1920);
    // The aim state is static and outlives a test: one that leaves IsAiming true would otherwise
    // steer the turret in the next.
    vuz::AimControl::IsAiming = false;
    vuz::AimControl::aimPos = {};
    engine::PhysicsWorld2D::Current().SetGravity({0, 0});
    main = SceneObject::Create("Main");
    mc = main->AddComponent<vuz::MainControl>();
    SceneObject* field = Child(main, "EnemyContainer", true);
    // The field is the one child created with ui set, because its UI transform is needed here.
    field->GetUiTransform()->SetSizeDelta({1080, 1600});
    control = field->AddComponent<vuz::EnemyControl>();
    mc->EnemyContainer = &field->GetTransform();
    mc->EffectContainer = &Child(main, "EffectContainer")->GetTransform();
    SceneObject* ufo = Child(main, "UFO");
    ufo->SetActive(false);
    mc->TransUFO = &ufo->GetTransform();
    SceneObject* star = Child(main, "AddStar");
    star->GetTransform().SetPosition({300, 900, 0});
    mc->AddStar = star;
    mc->GoldCoinModle = Template("GoldCoin");
    mc->StarCoinModle = Template("Star");
    cordon = Child(main, "Cordon");
    cordon->AddComponent<vuz::CordonComp>();
    cordon->SetActive(false);
    control->CordonComp = cordon;
    // Indices match the names, so boom[1] is BoomEffect1 and slot 0 stays null.
    for (int i = 1; i <= 4; ++i) boom[i] = Burst("BoomEffect" + std::to_string(i));
    control->BoomEffect1 = boom[1];
    control->BoomEffect2 = boom[2];
    control->BoomEffect3 = boom[3];
    control->BoomEffect4 = boom[4];

    SceneObject* tank = Child(main, "Tank");
    tank->GetTransform().SetPosition({0, -800, 0});
    turret = tank->AddComponent<vuz::TankController>();
    SceneObject* models = Child(main, "Models");
    bullet1 = BulletTemplate(models, "Bullet1");
    turret->buttleModels = models;
    turret->ballParent = &Child(main, "Balls")->GetTransform();
    // This has to follow the wiring above, so that the components find their references on their
    // first frame.
    engine.RunFrame();  // starts: MainControl.Instance() is set
  }

  static SceneObject* Child(SceneObject* parent, const std::string& name, bool ui = false) {
    SceneObject* c = SceneObject::Create(name, ui);
    c->GetTransform().SetParent(&parent->GetTransform(), false);
    return c;
  }
  SceneObject* Template(const std::string& name) {
    SceneObject* t = Child(main, name);
    t->AddComponent<engine::Image>();
    t->SetActive(false);
    return t;
  }
  // Emission of 0.3 s plus a lifetime of 0.3 s ends a burst after about 0.6 s, which is why a test
  // can expect it gone after 0.7 s. With playOnAwake off, a copy plays only once something starts
  // it.
  SceneObject* Burst(const std::string& name) {
    SceneObject* t = Child(main, name);
    auto* ps = t->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->duration = 0.3f;
    ps->startLifetime = 0.3f;
    t->AddComponent<vuz::ParticleAutoDestruction>();
    t->SetActive(false);
    return t;
  }
  // The object is switched off before its components are added, so the template itself never takes
  // part in the scene. The tiny mass sets the flight speed that the turret tests measure.
  static SceneObject* BulletTemplate(SceneObject* parent, const std::string& name) {
    SceneObject* b = Child(parent, name);
    b->SetActive(false);
    b->SetTag("Bullet");
    auto* rb = b->AddComponent<engine::Rigidbody2D>();
    rb->gravityScale = 0;
    rb->mass = 0.00003f;
    b->AddComponent<engine::CircleCollider2D>()->radius = 8;
    b->AddComponent<vuz::Bullet>();
    Child(b, "Tail")->AddComponent<engine::TrailRenderer>();
    return b;
  }
  // A block under the enemy field at a local position, as the scripts make them.
  SceneObject* Block(const std::string& name, engine::Vec3 at) {
    SceneObject* b = Child(&mc->EnemyContainer->GetGameObject(), name);
    b->SetTag("Enemy");
    b->GetTransform().SetLocalPosition(at);
    Child(b, "TxtBlood")->AddComponent<engine::Text>();
    Child(b, "TxtUint")->AddComponent<engine::Text>();
    Child(b, "imgShadow")->AddComponent<engine::Image>();
    Child(b, "shadowContainer");
    b->AddComponent<vuz::Enemy>();
    return b;
  }
  // Only for objects that carry an Enemy component, since the result is dereferenced directly.
  static vuz::Enemy& EnemyOf(SceneObject* b) { return *b->GetComponent<vuz::Enemy>(); }
  // A bullet carrying `attack`, for contacts delivered by hand.
  SceneObject* Shot(int64_t attack) {
    SceneObject* b = engine::Instantiate(*bullet1, nullptr, false);
    b->SetActive(true);
    b->GetComponent<vuz::Bullet>()->SetAttack(attack);
    return b;
  }
  // Calls the block's contact handler directly, with only gameObject filled in; the other
  // collision fields keep their defaults.
  static void Hit(SceneObject* block, SceneObject* by) {
    engine::Collision2D c;
    c.gameObject = by;
    EnemyOf(block).OnCollisionEnter2D(c);
  }
  // Children of `parent` whose names start with `prefix` (copies keep their template's name).
  static int CountIn(SceneObject* parent, const std::string& prefix) {
    int n = 0;
    // Searching from position 0 only makes this a starts-with test, so "BoomEffect" counts all
    // four kinds of burst and "BoomEffect1" just one. The comparison adds 0 or 1.
    for (auto& ch : parent->Children()) n += ch->Name().rfind(prefix, 0) == 0;
    return n;
  }
  // Exactly n physics steps (frames are 1/60 s, steps 0.02 s).
  void Steps(int n) {
    // The small subtraction absorbs rounding in the summed time: three steps from 1.00 aim at just
    // under 1.06, so a clock that lands a hair below 1.06 does not cost an extra step. A frame is
    // shorter than a step, so no frame can overshoot by a whole one.
    double target = engine.GetTime().fixedTime + n * 0.02 - 1e-9;
    while (engine.GetTime().fixedTime < target) engine.RunFrame();
  }
  // Takes an expression, not a statement, because "return " is put in front; only the first result
  // is read.
  double Number(const std::string& expr) { return (*Run("return " + expr))[0].Number(); }

  SceneObject* main = nullptr;
  vuz::MainControl* mc = nullptr;
  vuz::EnemyControl* control = nullptr;
  SceneObject* cordon = nullptr;
  SceneObject* boom[5] = {};
  vuz::TankController* turret = nullptr;
  SceneObject* bullet1 = nullptr;
};

}  // namespace gameplaytest
