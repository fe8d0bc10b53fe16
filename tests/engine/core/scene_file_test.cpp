/*
 * Checks how JSON scene text becomes objects, and how errors in it are reported. Parse and Load
 * return detached roots in which nothing has woken; AddToScene hands them to the scene and wakes
 * them, and LoadScene replaces the current scene with those of a file. Errors arrive as an
 * exception that carries the file, the place and the reason. The fixture gives each test its own
 * folder for the files it writes and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/core/ui_transform.h"
#include "probe.h"
#include "support/engine_fixture.h"

using namespace engine;
using coretest::TakeTrace;

namespace {

class SceneFileTest : public testsupport::EngineTest {
 protected:
  SceneFileTest() {
    // Named after the running test, so that tests do not meet each other's files.
    dir = std::filesystem::path(testing::TempDir()) /
          ("scene_file_" +
           std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    TakeTrace();
  }
  ~SceneFileTest() override { std::filesystem::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    auto p = (dir / name).string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(p) << text;
    return p;
  }
  std::filesystem::path dir;
};

// Main refers to objects under Canvas by their path of names from the root. Bar has no "rect" and
// starts inactive, and CoreQuiet starts disabled; the tests below depend on these.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "tag": "UI", "layer": 5,
   "rect": {"size": [1080, 1920]},
   "children": [
     {"name": "Loading", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0, 1],
                                  "size": [0, 30], "position": [4, 5]},
      "components": [{"class": "CoreProbe", "fields": {"label": "loading"}}],
      "children": [{"name": "Bar", "active": false}]}]},
  {"name": "Main", "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2]},
   "components": [
     {"class": "CoreProbe", "fields": {
        "label": "main", "number": 7, "ratio": 0.5, "flag": true, "list": [1, 2, 3],
        "target": {"ref": "Canvas/Loading/Bar"},
        "peer": {"ref": "Canvas/Loading", "component": "CoreProbe"},
        "place": {"ref": "Canvas"}}},
     {"class": "CoreQuiet", "enabled": false}]}
]})";

TEST_F(SceneFileTest, LoadsObjectsComponentsFieldsAndReferences) {
  auto roots = SceneFile::Parse(kScene, "first.json");
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(TakeTrace(), "");  // nothing wakes while detached
  SceneObject& canvas = *roots[0];
  SceneObject& main = *roots[1];
  EXPECT_EQ(canvas.Tag(), "UI");
  EXPECT_EQ(canvas.Layer(), 5);
  auto* loading = canvas.FindChild("Loading")->GetUiTransform();
  ASSERT_NE(loading, nullptr);
  // The anchors span the full width of the 1080 wide parent and size adds 0, so the width is 1080.
  // Both vertical anchors are 0, which leaves the height at 30. The pivot (0, 1) puts the origin
  // at the top left, so the rectangle starts at y = -30.
  EXPECT_EQ(loading->GetRect(), Rect(0, -30, 1080, 30));
  EXPECT_EQ(loading->LocalPosition(), Vec3(4, 5, 0));
  SceneObject* bar = canvas.FindChild("Loading/Bar");
  EXPECT_FALSE(bar->ActiveSelf());
  EXPECT_EQ(bar->GetUiTransform(), nullptr);

  EXPECT_EQ(main.GetTransform().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_TRUE(Near(main.GetTransform().LocalEulerAngles(), {0, 0, 90}));
  // The file gives two numbers for the scale, and the third becomes 0, not 1.
  EXPECT_EQ(main.GetTransform().LocalScale(), Vec3(2, 2, 0));
  auto* p = main.GetComponent<CoreProbe>();
  EXPECT_EQ(p->label, "main");
  EXPECT_EQ(p->number, 7);
  EXPECT_FLOAT_EQ(p->ratio, 0.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->list, (std::vector<int>{1, 2, 3}));
  // The same form of reference gives what the field's type asks for: the object for target, its
  // transform for place. For peer the file also names the component class.
  EXPECT_EQ(p->target.Get(), bar);
  EXPECT_EQ(p->peer.Get(), loading->GetGameObject().GetComponent<CoreProbe>());
  EXPECT_EQ(p->place.Get(), &canvas.GetTransform());
  EXPECT_FALSE(main.GetComponent<CoreQuiet>()->Enabled());
}

TEST_F(SceneFileTest, LoadingASceneWakesItAndKeepsMarkedObjects) {
  auto* kept = SceneObject::Create("Kept");
  kept->DontDestroyOnLoad();
  SceneObject::Create("Dropped")->AddComponent<CoreProbe>()->label = "old";
  TakeTrace();
  SceneFile::LoadScene(Write("first.json", kScene));
  // The old scene is destroyed before the first new object wakes. Bar has no components, so it
  // leaves no entries.
  EXPECT_EQ(TakeTrace(),
            "old.OnDisable old.OnDestroy loading.Awake loading.OnEnable main.Awake main.OnEnable");
  EXPECT_EQ(SceneObject::Find("Kept"), kept);
  EXPECT_EQ(SceneObject::Find("Dropped"), nullptr);
  EXPECT_NE(SceneObject::Find("Loading"), nullptr);
  EXPECT_EQ(SceneObject::Find("Bar"), nullptr);  // inactive
  EXPECT_EQ(SceneObject::FindGameObjectsWithTag("UI").size(), 1u);
  engine.RunFrame();
  // 27 characters cover both Starts and the first two letters of the entry after them, so both
  // probes start before the first of them gets a frame callback.
  EXPECT_EQ(TakeTrace().substr(0, 27), "loading.Start main.Start lo");
}

// `levels` objects, each the only child of the one before.
std::string Nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
  // The leaf comes on top of the wrapping objects, so Nested(99) is a chain of 100.
  text += R"({"name": "leaf"})";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

// Spells the place that the parser reports for a nested object: ChildPlace(2) is
// "root.children[0].children[0]".
std::string ChildPlace(int levels) {
  std::string place = "root";
  for (int i = 0; i < levels; ++i) place += ".children[0]";
  return place;
}

TEST_F(SceneFileTest, DamagedFilesNameFilePlaceAndReason) {
  // Puts the faulty object second, after a sound A with a child B, so places start with objects[1]
  // and references such as "A/B" have something to find.
  auto object = [](const std::string& body) {
    return R"({"objects": [{"name": "A", "children": [{"name": "B"}]}, )" + body + "]}";
  };
  auto probe = [&](const std::string& fields) {
    return object(R"({"name": "C", "components": [{"class": "CoreProbe", "fields": )" + fields +
                  "}]}");
  };
  // The place must match exactly, the reason only in part. Text that is not readable JSON is
  // placed by line, anything later by its path in the document. The numbers differ on purpose:
  // 1e400 is too big for a double, 1e300 fits a double but not the float field, and 1e30 and 2.5
  // are numbers that an int cannot hold.
  struct Case {
    std::string text, place, reason;
  } cases[] = {
      {"{\"objects\": [\n{\"name\": \"A\"},\n{\"name\": }\n]}", "line 3", "not valid JSON"},
      {"{\"objects\": [", "line 1", "not valid JSON"},
      {"{\"objects\": [\n{\"name\": \"A\", \"layer\": 1e400}]}", "line 2", "number overflow"},
      {object(R"({"name": "C", "components": [{"class": "Nope"}]})"),
       "objects[1].components[0].class", "unknown component class \"Nope\""},
      {probe(R"({"colour": 1})"), "objects[1].components[0].fields.colour",
       "\"CoreProbe\" has no field \"colour\""},
      {probe(R"({"number": "seven"})"), "objects[1].components[0].fields.number",
       "expected an integer"},
      {probe(R"({"ratio": "half"})"), "objects[1].components[0].fields.ratio", "expected a number"},
      {probe(R"({"number": 1e30})"), "objects[1].components[0].fields.number", "integer from"},
      {probe(R"({"number": 2.5})"), "objects[1].components[0].fields.number", "integer from"},
      {probe(R"({"ratio": 1e300})"), "objects[1].components[0].fields.ratio", "out of range"},
      {probe(R"({"list": [1, "x"]})"), "objects[1].components[0].fields.list", "expected"},
      {probe(R"({"target": {"ref": "A/Missing"}})"), "objects[1].components[0].fields.target",
       "no object at \"A/Missing\""},
      {probe(R"({"peer": {"ref": "A/B"}})"), "objects[1].components[0].fields.peer",
       "no component"},
      {probe(R"({"target": "A"})"), "objects[1].components[0].fields.target", "reference"},
      {object(R"({"name": "C", "transform": {"position": [1]}})"), "objects[1].transform.position",
       "expected an array of 2 to 3 numbers"},
      {object(R"({"name": "C", "colour": 1})"), "objects[1].colour", "unknown key"},
      {object(R"({"name": "C", "components": [{"class": "Transform"}]})"),
       "objects[1].components[0].class", "transform"},
      {object(R"({"tag": "x"})"), "objects[1].name", "every object needs a name"},
      {object(R"({"name": "C", "children": [{"name": "D", "active": 1}]})"),
       "objects[1].children[0].active", "expected true or false"},
      {"[1, 2]", "root", "must be a JSON object"},
      {Nested(100), ChildPlace(100), "objects nested deeper than 100 levels"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      SceneFile::Parse(c.text, "bad.json");
      // Reached only if Parse did not throw.
      ADD_FAILURE() << "no error";
    } catch (const SceneFileError& e) {
      EXPECT_EQ(e.File(), "bad.json");
      EXPECT_EQ(e.Place(), c.place);
      EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
      EXPECT_EQ(std::string(e.what()), "bad.json: " + e.Place() + ": " + e.Reason());
    }
  }
  // No failed parse may wake anything or leave a callback behind, not even OnDestroy.
  EXPECT_EQ(TakeTrace(), "");
}

// A file nested a thousand times deeper than that used to run out of stack.
TEST_F(SceneFileTest, ObjectsNestOneHundredLevelsDeep) {
  auto roots = SceneFile::Parse(Nested(99), "deep.json");
  ASSERT_EQ(roots.size(), 1u);
  int levels = 1;
  // Walks down the only children, starting at 1 for the root, so the count includes the leaf.
  for (const SceneObject* o = roots[0].get(); o->GetTransform().ChildCount() > 0; ++levels)
    o = &o->GetTransform().GetChild(0)->GetGameObject();
  EXPECT_EQ(levels, 100);
  EXPECT_THROW(SceneFile::Parse(Nested(100000), "deeper.json"), SceneFileError);
}

TEST_F(SceneFileTest, EveryObjectOfALoadedSceneIsThereBeforeTheFirstWakes) {
  std::string path = Write("two.json", R"({"objects": [
    {"name": "First", "components": [{"class": "CoreProbe", "fields": {"label": "first"}}]},
    {"name": "Second", "components": [{"class": "CoreProbe", "fields": {"label": "second"}}]}]})");
  // Loading and adding are done separately here, so the action can be set on the first probe
  // before anything wakes.
  auto roots = SceneFile::Load(path);
  SceneObject* found = nullptr;
  roots[0]->GetComponent<CoreProbe>()->on = [&](CoreProbe&, std::string_view cb) {
    // Find sees objects that are in the scene and active, so this succeeds only if Second was
    // added before First woke.
    if (cb == "Awake") found = SceneObject::Find("Second");
  };
  SceneFile::AddToScene(std::move(roots));
  EXPECT_NE(found, nullptr);
  EXPECT_EQ(TakeTrace(), "first.Awake first.OnEnable second.Awake second.OnEnable");
}

TEST_F(SceneFileTest, ADamagedSceneLeavesTheCurrentSceneAlone) {
  SceneObject::Create("Current");
  std::string bad =
      Write("bad.json", R"({"objects": [{"name": "X", "components": [{"class": 3}]}]})");
  // The class is a number, so the file is valid JSON but not a valid scene. A missing file throws
  // the same type, and in both cases the old scene must not have been unloaded yet.
  EXPECT_THROW(SceneFile::LoadScene(bad), SceneFileError);
  EXPECT_THROW(SceneFile::LoadScene((dir / "missing.json").string()), SceneFileError);
  ASSERT_EQ(engine.GetScene().Roots().size(), 1u);
  EXPECT_EQ(engine.GetScene().Roots()[0]->Name(), "Current");
}

TEST_F(SceneFileTest, ATemplateFileMayHoldOneBareRoot) {
  // Without an "objects" list the outer object itself is taken as the single root.
  auto roots = SceneFile::Parse(R"({"name": "Bullet", "components": [{"class": "CoreQuiet"}]})",
                                "bullet.json");
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->Name(), "Bullet");
  // The root is still detached, so Awake has not run.
  EXPECT_EQ(roots[0]->GetComponent<CoreQuiet>()->awakened, 0);
}

}  // namespace
