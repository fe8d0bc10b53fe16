-- A label and a button built from nothing, as a panel script does without a template: a
-- canvas, an event system, then the two elements under the canvas. The test runs the steps
-- with frames between them; a tap through scripted input clicks the button.
steps = {}

function steps.Build()
  local canvas = GameObject.New("HudCanvas")
  canvas:AddComponent("Canvas")
  canvas:AddComponent("GraphicRaycaster")
  assert(canvas.transform.anchorMin ~= nil, "a Canvas makes its object a UI element")
  local events = GameObject.New("Events")
  events:AddComponent("EventSystem")
  events:AddComponent("StandaloneInputModule")

  local label = GameObject.New("Score")
  local rect = label:AddComponent("UiTransform")
  assert(rect == label.transform and rect.sizeDelta ~= nil, "UiTransform replaces the Transform")
  rect:SetParent(canvas.transform, false)
  rect.sizeDelta = Vector2.New(600, 100)
  rect.anchoredPosition = Vector2.New(0, 400)
  local text = label:AddComponent("Text")
  text.text = "Score: 0"
  text.fontSize = 48
  text.raycastTarget = false

  -- No UiTransform first: the Image makes the object a UI element itself.
  local button = GameObject.New("BtnAdd")
  local image = button:AddComponent("Image")
  image.color = Color.New(0.2, 0.7, 0.3, 1)
  button.transform:SetParent(canvas.transform, false)
  button.transform.sizeDelta = Vector2.New(300, 120)
  button.transform.anchoredPosition = Vector2.New(0, -300)
  local group = button:AddComponent("CanvasGroup")
  group.alpha = 0.9
  score = 0
  button:AddComponent("Button"):AddListener(function()
    score = score + 10
    text.text = "Score: " .. score
  end)

  -- Screen pixels from the bottom-left; the root canvas spans the screen, its origin in the middle.
  Input.QueueTap(Screen.width / 2, Screen.height / 2 - 300)
end

function steps.Check()
  assert(score == 10, "one tap, one click: " .. tostring(score))
  local label = GameObject.Find("HudCanvas/Score")
  assert(label:GetComponent("Text").text == "Score: 10")
  -- A tap outside the button clicks nothing.
  Input.QueueTap(10, 10)
end

function steps.CheckMiss()
  assert(score == 10, "a tap beside the button is no click")
end

function steps.Refusals()
  local go = GameObject.New("Plain")
  local cases = {
    {"Transform", "one transform"},
    {"Collider2D", "base class"},
    {"Imgae", "no component class named Imgae"},
  }
  for _, c in ipairs(cases) do
    local ok, err = pcall(go.AddComponent, go, c[1])
    assert(not ok and err:find(c[2], 1, true), c[1] .. ": " .. tostring(err))
  end
  go:AddComponent("UiTransform")
  local ok, err = pcall(go.AddComponent, go, "UiTransform")
  assert(not ok and err:find("one transform", 1, true), "a second UiTransform: " .. tostring(err))
end
