// Short scripts built from the script-facing API: calls with values of every type, destroy
// calls, calls back into scripts through the host (by name and by chunk, nested, recursive),
// coroutines, wait conditions and frame events, finalizers that destroy or raise, non-finite
// and huge numbers for numeric members, pointer taps whose handlers destroy, deep JSON and
// calls of the reduced libraries, then a few frames. No input may crash the host, trip a
// sanitizer or stop a frame.
#include <string>
#include <vector>

#include "engine/core/destruction.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/loop/time.h"
#include "fuzz_support.h"
#include "lua/lua_error.h"
#include "lua/lua_routines.h"
#include "lua/lua_state.h"
#include "lua/object_box.h"
#include "lua/script_looper.h"

namespace {

// Values a statement takes as its arguments.
constexpr const char* kValues[] = {
    "nil",
    "true",
    "0",
    "-1",
    "2^53",
    "1e300",
    "0/0",
    "-math.huge",
    "1/0",
    "2^31",
    "1e38",
    "'g1'",
    "''",
    "string.rep('a', 5000)",
    "{}",
    "function() end",
    "go[1]",
    "go[#go]",
    "GameObject.Find('g1')",
    "comp",
    "Vector3.New(1, 2, 3)",
    "coroutine.create(function() end)",
    "host",
    "canvas",
    "button",
};

// Numeric members that would break the engine with NaN, infinities or huge values; "A" is
// replaced by a value.
constexpr const char* kNumberMembers[] = {
    "shape.size = Vector2.New(A, A)",
    "shape.offset = Vector2.New(A, 1)",
    "circle.radius = A",
    "body.velocity = Vector2.New(A, 0)",
    "body.mass = A",
    "body.gravityScale = A",
    "body:AddForce(Vector2.New(A, A))",
    "body:MovePosition(Vector2.New(A, A))",
    "go[1].transform.localScale = Vector3.New(A, A, 1)",
    "Time.timeScale = A",
    "Time.fixedDeltaTime = A",
    "ps.maxParticles = A",
    "ps.burstCount = A",
    "ps.rateOverTime = A",
    "ps:Play()",
};

// Calls of what the sandbox keeps or removes; "A" is replaced by a value.
constexpr const char* kLibraryCalls[] = {
    "debug.getinfo(A)",
    "debug.traceback(A, A)",
    "debug.sethook(function() error('hook') end, '', 1)",
    "debug.getregistry()",
    "(debug.getinfo(A, 'f') or {func = print}).func(A)",
    "load(string.dump(function() return A end))",
    "loadstring(A)",
    "load(A)",
    "dofile(A)",
    "require('ffi')",
    "os.execute('true')",
    "io.popen('true')",
    "JSONObject.Parse(string.rep('[', 100000))",
    "JSONObject.Parse(string.rep('{\"a\":', 200) .. 'A' .. string.rep('}', 200))",
    "local o = JSONObject.New(); for i = 1, 40 do o:Add(o) end",
    "local o = JSONObject.New(); o:SetField('a', A)",
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  unsigned Next(unsigned n) { return More() ? data_[at_++] % n : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr size_t kValueCount = sizeof(kValues) / sizeof(kValues[0]);

std::string Statement(Reader& in, int nesting);

std::string Value(Reader& in) {
  return kValues[in.Next(kValueCount)];
}

template <size_t N>
std::string WithValue(Reader& in, const char* const (&forms)[N]) {
  std::string form = forms[in.Next(N)], v = Value(in);
  for (size_t at = form.find('A'); at != std::string::npos; at = form.find('A', at + v.size()))
    form.replace(at, 1, v);
  return form;
}

std::string Body(Reader& in, int nesting) {
  return nesting > 2 ? std::string("local _ = 1") : Statement(in, nesting + 1);
}

std::string Statement(Reader& in, int nesting) {
  std::string a = Value(in), b = Value(in), n = std::to_string(in.Next(4));
  switch (in.Next(28)) {
    case 0:
      return "go[#go + 1] = GameObject.New(" + a + ")";
    case 1:
      return "Object.Destroy(" + a + ")";
    case 2:
      return "Object.DestroyImmediate(" + a + ")";
    case 3:
      return "(" + a + "):SetActive(" + b + ")";
    case 4:
      return "comp = (" + a + "):AddComponent('ScriptLooper')";
    case 5:
      return "go[#go + 1] = Object.Instantiate(" + a + ")";
    case 6:
      return "local _ = tostring(" + a + ") .. tostring(" + a + " == " + b + ")";
    case 7:
      return "IsNull(" + a + ")";
    case 8:
      return "Call('f" + n + "')";
    case 9:
      return "Do('Call(\"f" + n + "\")')";
    case 10:
      return "function f" + n + "() " + Body(in, nesting) + " end";
    case 11:
      return "coroutine.start(function() coroutine.step(1); " + Body(in, nesting) + " end)";
    case 12:
      return "coroutine.start(function() coroutine.waituntil(function() " + Body(in, nesting) +
             "; return true end) end)";
    case 13:
      return "(" + a + ").name = " + b;
    case 14:
      return "(" + a + ").transform.parent = (" + b + ").transform";
    case 15:
      return "UpdateBeat:Add(function() " + Body(in, nesting) + " end)";
    case 16:
      return "error(" + a + ")";
    case 17:
      return "collectgarbage()";
    case 18:
      return "comp = (" + a + "):GetComponent(" + b + ")";
    case 19:
      return "Object.DestroyImmediate((" + a + ").gameObject)";
    case 20:
      return "Call(" + a + ")";
    case 22:
      return "local p = newproxy(true); getmetatable(p).__gc = function() "
             "Object.DestroyImmediate(" +
             a + ") end";
    case 23:
      return "local p = newproxy(true); getmetatable(p).__gc = function() error(" + a + ") end";
    case 24:
      return WithValue(in, kNumberMembers);
    case 25:
      return "function OnClick() " + Body(in, nesting) + " end; Input.QueueTap(540, 960)";
    case 26:
      return WithValue(in, kLibraryCalls);
    default:
      return "Yield(" + a + ")";
  }
}

// Most statements are guarded so that the script goes on; the others end it with an error.
// The objects the statements use: physics and particles, and a canvas with a button at the
// screen's centre whose click runs OnClick.
constexpr const char* kPrelude = R"(
go = {GameObject.New('g1')}
body = go[1]:AddComponent('Rigidbody2D')
shape = go[1]:AddComponent('BoxCollider2D')
circle = GameObject.New('g2'):AddComponent('CircleCollider2D')
ps = GameObject.New('g3'):AddComponent('ParticleSystem')
canvas = GameObject.New('canvas')
canvas:AddComponent('Canvas')
canvas:AddComponent('GraphicRaycaster')
local es = GameObject.New('es')
es:AddComponent('EventSystem')
es:AddComponent('StandaloneInputModule')
button = GameObject.New('button')
button.transform:SetParent(canvas.transform, false)
button:AddComponent('Image')
button:AddComponent('Button'):AddListener(function() if OnClick then OnClick() end end)
)";

std::string Script(Reader& in) {
  std::string s = kPrelude;
  while (in.More()) {
    std::string st = Statement(in, 0);
    s += in.Next(8) == 0 ? st + "\n" : "pcall(function() " + st + " end)\n";
  }
  return s;
}

void ClearScene(engine::Engine& e) {
  std::vector<engine::ObjectId> roots;
  for (auto& r : e.GetScene().Roots()) roots.push_back(r->Id());
  for (engine::ObjectId id : roots) engine::DestroyImmediate(engine::Object::Resolve(id));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  engine::Engine& e = fuzz::HeadlessEngine();
  {
    lua::LuaState state;
    state.BindClasses();
    state.Start();
    engine::SceneObject* host = engine::SceneObject::Create("host");
    auto* looper = host->AddComponent<lua::ScriptLooper>();
    lua::LuaRoutines::Register(state, *looper);
    looper->SetState(state);
    lua::PushObject(state.L(), host);
    lua_setglobal(state.L(), "host");
    lua::LuaState* s = &state;
    state.RegisterFunction("Call", [s](const std::string& name) { s->CallFunction(name); });
    state.RegisterFunction("Do", [s](const std::string& chunk) { s->DoString(chunk, "nested"); });
    Reader in(data, size);
    try {
      state.DoString(Script(in), "fuzz");
    } catch (const lua::LuaError&) {
    }
    for (int i = 0; i < 3; ++i) e.RunFrame();  // throws only if a frame stops: a finding
    ClearScene(e);
    e.RunFrame();
  }
  // What a script may have changed of the process-wide engine state.
  engine::Time::SetTimeScale(1);
  engine::Time::SetFixedDeltaTime(0.02);
  e.RunFrame();  // the state's deferred work, if any
  return 0;
}
