// Classes as scripts see them: members, overloads, fields, handles, equality, conversions.
#include <gtest/gtest.h>

#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "lua/object_box.h"
#include "lua/registry_keys.h"
#include "lua_test_fixture.h"
#include "probe_classes.h"

namespace {

using luatest::LuaTest;
using luatest::Probe;

// Gives each test a fresh GameObject named Holder carrying one Probe, which C++ reaches through
// the probe pointer and scripts through the global of the same name. A test can therefore change a
// value on one side and check it on the other.
class BindingTest : public LuaTest {
 protected:
  BindingTest() {
    go = engine::SceneObject::Create("Holder");
    probe = go->AddComponent<Probe>();
    SetGlobal("probe", probe);
  }
  // PushObject leaves the value on the stack and lua_setglobal pops it, so the stack ends at the
  // height it began.
  template <class T>
  void SetGlobal(const char* name, T* object) {
    lua::PushObject(state.L(), object);
    lua_setglobal(state.L(), name);
  }
  engine::SceneObject* go;
  Probe* probe;
};

TEST_F(BindingTest, OverloadsAreChosenByCountAndType) {
  struct Case {
    const char* call;
    const char* expected;
  };
  // The argument count separates the first two cases and the argument type separates the first
  // from the third. The two-integer overload adds its arguments, so 3 and 4 give "ints 7".
  for (auto c : {Case{"probe:Describe(3)", "int 3"}, Case{"probe:Describe(3, 4)", "ints 7"},
                 Case{"probe:Describe('x')", "text x"}}) {
    auto r = Run(std::string("return ") + c.call);
    ASSERT_TRUE(r) << c.call;
    EXPECT_EQ((*r)[0].String(), c.expected) << c.call;
  }
  // With no match, the error lists the argument types that were passed. The position prefix reads
  // [string "test"] because the chunk name has no leading "=".
  EXPECT_EQ(ErrorOf("probe:Describe(true)"),
            "[string \"test\"]:1: Probe.Describe: no overload takes (boolean)");
}

TEST_F(BindingTest, FieldsPropertiesConstantsAndStatics) {
  Run("probe.hits = probe.hits + 5");
  EXPECT_EQ(probe->hits, 5);
  EXPECT_EQ(Run("return probe.level")->at(0).Number(), 7);
  // Writing is strict where reading is lenient: a read-only property and an unknown name both
  // raise on assignment, while reading an unknown name gives nil.
  EXPECT_NE(ErrorOf("probe.level = 3").find("Probe.level: is read-only"), std::string::npos);
  EXPECT_NE(ErrorOf("probe.nothing = 3").find("Probe has no field or property 'nothing'"),
            std::string::npos);
  EXPECT_TRUE(Run("return probe.nothing")->at(0).IsNil());
  // Constants are plain numbers on the class table.
  auto constant = Run("return type(Probe.MaxLevel), Probe.MaxLevel");
  EXPECT_EQ(constant->at(0).String(), "number");
  EXPECT_EQ(constant->at(1).Number(), 99);
  EXPECT_EQ(Run("return Probe.Sum(1, 2)")->at(0).Number(), 3);
  // Instance methods also through the class table, and a bad self is named.
  EXPECT_EQ(Run("return Probe.Describe(probe, 1)")->at(0).String(), "int 1");
  // The dot call passes 1 where self belongs, so the check on self fails before an overload is
  // chosen.
  EXPECT_NE(ErrorOf("probe.Describe(1)").find("self is not a Probe"), std::string::npos);
}

TEST_F(BindingTest, BaseMembersAndModuleTable) {
  // Sits on the same holder as the Probe, so child.gameObject.name must give "Holder" through an
  // inherited member.
  auto* child = go->AddComponent<luatest::ProbeChild>();
  SetGlobal("child", child);
  auto r =
      Run("return child:Child(), child:Describe(2), child.gameObject.name, "
          "tostring(Harnwick.ProbeChild), ProbeChild == nil");
  EXPECT_EQ((*r)[0].String(), "child");
  EXPECT_EQ((*r)[1].String(), "int 2");
  EXPECT_EQ((*r)[2].String(), "Holder");
  EXPECT_EQ((*r)[3].String(), "ProbeChild");
  // The class is reachable only through its module table; no global of the same name exists beside
  // it.
  EXPECT_TRUE((*r)[4].Bool());
  // A derived object is taken where the base is asked for, and the base is not a derived.
  EXPECT_EQ(Run("return Probe.Describe(child, 5)")->at(0).String(), "int 5");
  EXPECT_NE(ErrorOf("return Harnwick.ProbeChild.Child(probe)").find("self is not a ProbeChild"),
            std::string::npos);
}

TEST_F(BindingTest, OneUserdataPerObjectAndEquality) {
  lua_State* L = state.L();
  lua::PushObject(L, probe);
  lua::PushObject(L, probe);
  // Raw equality ignores __eq, so this proves that both pushes gave the very same userdata, not
  // merely two that compare equal.
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_pop(L, 2);
  // The same object reached two ways is the same value; different objects differ.
  auto r =
      Run("local a = probe.gameObject; local b = probe.transform.gameObject\n"
          "return rawequal(a, b), a == b, a == probe, tostring(a), tostring(probe)");
  EXPECT_TRUE((*r)[0].Bool());
  EXPECT_TRUE((*r)[1].Bool());
  EXPECT_FALSE((*r)[2].Bool());
  EXPECT_EQ((*r)[3].String(), "Holder (GameObject)");
  EXPECT_EQ((*r)[4].String(), "Holder (Probe)");
  // Two separate userdata for one object (the cache entry dropped in between, as when the
  // first was collected) compare equal by __eq, and unequal to another object.
  SetGlobal("first", probe);
  // Emptying the cache makes the next push build a new userdata for probe, while the global first
  // still holds the old one.
  lua::PushRegistryTable(L, lua::keys::kObjectCache);
  lua_pushnil(L);
  // Each round drops the value, copies the key and stores nil under the copy, with the table then
  // at index -4. The original key stays on top for the next lua_next. Lua permits clearing
  // existing fields during a traversal, but not adding new ones.
  while (lua_next(L, -2)) {
    lua_pop(L, 1);
    lua_pushvalue(L, -1);
    lua_pushnil(L);
    lua_rawset(L, -4);
  }
  lua_pop(L, 1);
  SetGlobal("second", probe);
  r =
      Run("return rawequal(first, second), first == second, first ~= second, first == "
          "probe.gameObject");
  // False here confirms that the cache really was emptied; otherwise the __eq check below would
  // prove nothing.
  EXPECT_FALSE((*r)[0].Bool());
  EXPECT_TRUE((*r)[1].Bool());
  EXPECT_FALSE((*r)[2].Bool());
  EXPECT_FALSE((*r)[3].Bool());
}

TEST_F(BindingTest, HandleOutlivesItsObject) {
  // Keeps the component, its GameObject and its transform in globals, so all three handles are
  // still held when the host objects go.
  Run("held = probe; heldGo = probe.gameObject; heldTransform = probe.transform");
  engine::SceneObject* parent = engine::SceneObject::Create("Parent");
  engine::SceneObject* other = engine::SceneObject::Create("Other");
  // Other starts with a real parent, so the null parent at the end can only come from the later
  // SetParent call.
  other->GetTransform().SetParent(&parent->GetTransform());
  SetGlobal("other", other);
  engine::DestroyImmediate(go);
  // IsNull accepts a destroyed handle and plain nil alike, but a class table is not null. The
  // method form also works on a destroyed handle, unlike the other members tried below, which
  // raise.
  auto r = Run("return IsNull(held), held:IsNull(), tostring(held), IsNull(nil), IsNull(Probe)");
  EXPECT_TRUE((*r)[0].Bool());
  EXPECT_TRUE((*r)[1].Bool());
  EXPECT_EQ((*r)[2].String(), "null");
  EXPECT_TRUE((*r)[3].Bool());
  EXPECT_FALSE((*r)[4].Bool());
  EXPECT_NE(ErrorOf("held:Describe(1)").find("Probe.Describe: the Probe is destroyed"),
            std::string::npos);
  EXPECT_NE(ErrorOf("return held.hits").find("Probe.hits: the Probe is destroyed"),
            std::string::npos);
  EXPECT_NE(
      ErrorOf("heldGo:SetActive(true)").find("GameObject.SetActive: the GameObject is destroyed"),
      std::string::npos);
  // A destroyed object passed as an argument reads as none: the parent becomes none.
  Run("Object.Destroy(heldGo); other.transform:SetParent(heldTransform)");
  EXPECT_EQ(other->GetTransform().Parent(), nullptr);
}

TEST_F(BindingTest, SixtyFourBitNumbersCrossAsText) {
  auto r =
      Run("return probe:Twice('4611686018427387903'), probe:Twice('-21'), probe:Twice(2^40), "
          "probe:Twice(4503599627370497)");
  // Twice 4611686018427387903 is one below the largest signed 64-bit value, so a result that
  // passed through a double would lose its last digits.
  EXPECT_EQ((*r)[0].String(), "9223372036854775806");
  // The argument is 2^52 + 1, which a Lua number holds exactly; the doubled result, 2^53 + 2, must
  // come back with all sixteen digits.
  EXPECT_EQ((*r)[3].String(), "9007199254740994");
  EXPECT_EQ((*r)[0].Type(), LUA_TSTRING);
  EXPECT_EQ((*r)[1].String(), "-42");
  EXPECT_EQ((*r)[2].String(), "2199023255552");
  Run("probe.big = '9007199254740993'");  // beyond a double's exact range
  // This is 2^53 + 1, which a double would round to 9007199254740992.
  EXPECT_EQ(probe->big, 9007199254740993LL);
  // In turn: a fraction, trailing text, an empty string, a value past the 64-bit range and a wrong
  // type. Each must raise and name the argument, not be rounded, cut or read as zero.
  for (const char* bad : {"probe:Twice(1.5)", "probe:Twice('12x')", "probe:Twice('')",
                          "probe:Twice('99999999999999999999')", "probe:Twice({})"})
    EXPECT_NE(ErrorOf(bad).find("Probe.Twice: bad argument #1"), std::string::npos) << bad;
}

TEST_F(BindingTest, HostExceptionsBecomeLuaErrors) {
  EXPECT_NE(ErrorOf("probe:Fail()").find("Probe.Fail: probe failed on purpose"), std::string::npos);
  // A script can catch the host's exception with pcall like any Lua error, and the empty stack
  // checked below shows that neither route leaves values behind.
  auto r = Run("local ok, err = pcall(probe.Fail, probe); return ok, err");
  EXPECT_FALSE((*r)[0].Bool());
  EXPECT_NE((*r)[1].String().find("probe failed on purpose"), std::string::npos);
  EXPECT_EQ(state.GetTop(), 0);
}

TEST_F(BindingTest, SharedRecordsAreOwnedByScripts) {
  // The counter is static, so the test compares against its starting value rather than zero.
  int before = luatest::Record::live;
  auto r =
      Run("local a = Harnwick.Record.New(); local b = Harnwick.Record(); a.value = 3\n"
          "return a.value, tostring(a), a == b, rawequal(a, a)");
  EXPECT_EQ((*r)[0].Number(), 3);
  EXPECT_EQ((*r)[1].String(), "Record");
  EXPECT_FALSE((*r)[2].Bool());
  // The results go first, then a collection runs. Both records were locals of a finished chunk, so
  // nothing in Lua reaches them and the live count must return to its start.
  r.reset();
  state.Collect();
  EXPECT_EQ(luatest::Record::live, before);
  // A record the host shares stays alive for both.
  auto shared = std::make_shared<luatest::Record>();
  lua::Push(state.L(), shared);
  lua_setglobal(state.L(), "rec");
  Run("rec.value = 11");
  // The script wrote through the same object this shared_ptr holds; a copy would have left the
  // host's value unchanged.
  EXPECT_EQ(shared->value, 11);
  // A class without its own text form prints as the plain table it is.
  auto quiet = Run("return tostring(Quiet), Quiet.Echo('hi')");
  EXPECT_EQ(quiet->at(0).String().rfind("table: ", 0), 0u) << quiet->at(0).String();
  EXPECT_EQ(quiet->at(1).String(), "hi");
}

// A class is made in a state on its first use; whatever that use is, it must give what the
// same statement gives once the class is made (values, errors and their script positions).
TEST_F(BindingTest, FirstUseOfAClassActsAsLaterUses) {
  // Each pair is a statement and its outcome: the pcall flag, a space, then the first value or the
  // error. Later values are dropped, so Sum(2, 3) followed by MaxLevel gives "true 5".
  const char* cases[][2] = {
      {"return Probe.MaxLevel", "true 99"},
      {"return Probe.Sum(1, 2)", "true 3"},
      {"return Probe.nothing", "true nil"},
      {"return tostring(Probe)", "true Probe"},
      {"return tostring(Quiet):sub(1, 6)", "true table:"},
      {"return Quiet.mood", "true calm"},
      {"Quiet.mood = 'x'", "false test:1: Quiet.mood: is read-only"},
      {"return Harnwick.Record().value", "true 0"},
      {"return Harnwick.ProbeChild.Sum(2, 3), Harnwick.ProbeChild.MaxLevel", "true 5"},
      {"return Harnwick.ProbeChild.New", "true nil"},
      {"return Probe.Describe(probe, 1)", "true int 1"},
      {"return probe:Thrice(2), Probe.Step", "true 6"},
      {"return Harnwick.ProbeChild.Step", "true 2"},
      {"Probe.extra = 5; return rawget(Probe, 'extra')", "true 5"},
      {"Probe()", "false test:1: attempt to call global 'Probe' (a table value)"},
      {"local s = Probe.Sum({}, 1) return s",
       "false test:1: Probe.Sum: bad argument #1: expected number, got table"},
  };
  const std::string wrap =
      "local ok, v = pcall(function() %s end) return tostring(ok) .. ' ' .. tostring(v)";
  for (auto& [statement, expected] : cases) {
    // A class is made once per state, so each statement needs its own state for its use to be the
    // first. The same host probe is pushed into every one.
    lua::LuaState fresh;
    fresh.BindClasses();
    fresh.Start();
    lua::PushObject(fresh.L(), probe);
    lua_setglobal(fresh.L(), "probe");
    std::string chunk = wrap;
    chunk.replace(chunk.find("%s"), 2, statement);
    // The leading "=" makes Lua use the chunk name as it stands, so positions read test:1. The
    // first run makes the class and the second finds it made.
    std::string first = fresh.DoString(chunk, "=test")->at(0).String();
    std::string again = fresh.DoString(chunk, "=test")->at(0).String();
    EXPECT_EQ(first, expected) << statement;
    EXPECT_EQ(again, first) << statement;
  }
  // A value a script stores raw before the class is made stays the script's.
  lua::LuaState fresh;
  fresh.BindClasses();
  auto r = fresh.DoString("rawset(Probe, 'Sum', 7); return Probe.Sum, Probe.MaxLevel", "test");
  // The raw 7 must survive the making of the class, while MaxLevel, which the script did not
  // store, still comes from the binding.
  EXPECT_EQ(r->at(0).Number(), 7);
  EXPECT_EQ(r->at(1).Number(), 99);
}

// Covers successful calls and field access, raised errors, a failed lookup and a plain push. A
// leak of even one slot per call would show after the hundred rounds.
TEST_F(BindingTest, StackStaysBalanced) {
  int top = state.GetTop();
  Run("for i = 1, 100 do probe:Describe(i); local _ = probe.hits; probe.hits = i end");
  ErrorOf("probe:Describe()");
  ErrorOf("probe.level = 1");
  state.GetFunction("nothing.here", false);
  lua::PushObject(state.L(), probe);
  lua_pop(state.L(), 1);
  EXPECT_EQ(state.GetTop(), top);
}

}  // namespace
