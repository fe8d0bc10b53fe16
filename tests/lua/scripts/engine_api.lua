-- Scene objects, transforms, time, screen, settings and the log as scripts use them.
local function near(a, b) return math.abs(a - b) < 1e-4 end

local go = GameObject.New("Panel")
assert(go.name == "Panel" and go.activeSelf and go.activeInHierarchy)
assert(GameObject.Find("Panel") == go)
go.name = "Shop"
assert(tostring(go) == "Shop (GameObject)")
go.tag = "UI"
assert(go.tag == "UI" and go:CompareTag("UI"))
assert(#GameObject.FindGameObjectsWithTag("Player") == 1)

local child = GameObject("Child")
child.transform:SetParent(go.transform, false)
assert(child.transform.parent == go.transform)
assert(go.transform.childCount == 1 and go.transform:GetChild(0) == child.transform)
assert(go.transform:Find("Child") == child.transform)
go:SetActive(false)
assert(not child.activeInHierarchy and child.activeSelf)
go:SetActive(true)

local t = child.transform
t.localPosition = Vector3.New(1, 2, 3)
go.transform.position = Vector3(10, 0, 0)
assert(getmetatable(t.position) == Vector3)
assert(t.position == Vector3.New(11, 2, 3), tostring(t.position))
t.localScale = Vector3.one * 2
assert(near(t.lossyScale.x, 2))
t.localEulerAngles = Vector3.New(0, 0, 90)
assert(near(t.up.x, -1) and near(t.up.y, 0))
t.up = Vector3.up
assert(near(t.eulerAngles.z, 0) or near(t.eulerAngles.z, 360))
local second = GameObject.New("Second")
second.transform:SetParent(go.transform)
child.transform:SetAsLastSibling()
assert(go.transform:GetChild(1) == child.transform)
local ok, err = pcall(function() t.childCount = 3 end)
assert(not ok and err:find("Transform.childCount: is read%-only"), err)

-- Components by class name; unknown classes are a script error.
local looper = go:AddComponent("ScriptLooper")
assert(looper ~= nil and go:GetComponent("ScriptLooper") == looper)
assert(looper.gameObject == go and looper.transform == go.transform)
assert(looper.enabled)
ok, err = pcall(go.AddComponent, go, "NoSuchComponent")
assert(not ok and err:find("no component class named NoSuchComponent"), err)
assert(go:GetComponent("NoSuchComponent") == nil)

-- Copies of a template, then destruction at the end of the frame.
local copy = GameObject.Instantiate(go)
assert(copy ~= go and copy.transform.childCount == 2)
local under = Object.Instantiate(child, second.transform)
assert(under.transform.parent == second.transform)
Object.DestroyImmediate(copy)
assert(IsNull(copy) and copy:IsNull() and tostring(copy) == "null")

-- Rectangle transforms are transforms too.
local rect = GameObject.Find("Rect").transform
assert(tostring(rect) == "Rect (UiTransform)", tostring(rect))
rect:SetParent(go.transform, false)
assert(rect.parent == go.transform and go.transform:GetChild(2) == rect)
rect.sizeDelta = Vector2.New(200, 100)
assert(rect.sizeDelta == Vector2.New(200, 100) and rect.rect.width == 200)

-- Time, screen and the application.
Time.timeScale = 1
assert(type(Time.deltaTime) == "number" and Time.frameCount == 0)
ok = pcall(function() Time.deltaTime = 1 end)
assert(not ok)
assert(Screen.width == 1080 and Screen.height == 1920)
Screen.sleepTimeout = SleepTimeout.NeverSleep
assert(Screen.sleepTimeout == -1)
assert(Application.platform == RuntimePlatform.Android and Application.isMobilePlatform)
Application.targetFrameRate = 60
assert(Application.targetFrameRate == 60)

StoredSettings.SetInt("UnPackCode", 3)
assert(StoredSettings.GetInt("UnPackCode") == 3 and StoredSettings.GetInt("missing", 9) == 9)
StoredSettings.SetString("udid", "abc")
assert(StoredSettings.GetString("udid") == "abc" and StoredSettings.HasKey("udid"))
StoredSettings.DeleteKey("udid")
assert(not StoredSettings.HasKey("udid") and StoredSettings.GetString("udid", "none") == "none")

Debug.Log("from Debug.Log")
Debug.LogWarning("from Debug.LogWarning")
Debug.LogError("from Debug.LogError")
