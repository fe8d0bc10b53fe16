-- A two-choice dialog box over the game: the pause panel and the quit question. The upper,
-- highlighted button is the main choice (the one that keeps playing); the back key (Escape)
-- takes it too.
local Juice = require("Logic/Juice")

Dialog = Dialog or {}

local function Panel() return GameObject.Find("Canvas/UIRoot").transform:Find("Dialog").gameObject end
local function Child(path) return Panel().transform:Find(path).gameObject end

-- `choices`: {title, note, main = {label, f}, other = {label, f}}.
function Dialog.Show(choices)
  if not Dialog.wired then
    Dialog.wired = true
    -- The listeners call through the table, so a reload and a new dialog take effect.
    Child("Yes"):GetComponent("Button"):AddListener(function() Dialog.Choose("main") end)
    Child("No"):GetComponent("Button"):AddListener(function() Dialog.Choose("other") end)
  end
  Dialog.choices = choices
  Child("Title"):GetComponent("Text").text = choices.title
  Child("Note"):GetComponent("Text").text = choices.note or ""
  Child("Yes/Label"):GetComponent("Text").text = choices.main[1]
  Child("No/Label"):GetComponent("Text").text = choices.other[1]
  Panel().transform:SetAsLastSibling()
  Juice.Open(Panel())
end

function Dialog.IsShown() return Dialog.choices ~= nil end

-- Runs the choice, then closes the dialog with its animation, unless the choice opened
-- another one in it.
function Dialog.Choose(which)
  local choices = Dialog.choices
  if not choices then return end
  Dialog.choices = nil
  Audio.Play("click")
  choices[which][2]()
  if not Dialog.choices then Juice.Close(Panel()) end
end

-- The back key answers with the main choice.
function Dialog.Back() Dialog.Choose("main") end

return Dialog
