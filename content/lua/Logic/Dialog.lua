-- A two-choice dialog over the game: the pause panel and the quit question. The back key
-- (Escape) answers it with its second choice.
Dialog = Dialog or {}

local function Panel() return GameObject.Find("Canvas/UIRoot").transform:Find("Dialog").gameObject end
local function Child(path) return Panel().transform:Find(path).gameObject end

-- `choices`: {title, note, yes = {label, f}, no = {label, f}}.
function Dialog.Show(choices)
  if not Dialog.wired then
    Dialog.wired = true
    -- The listeners call through the table, so a reload and a new dialog take effect.
    Child("Yes"):GetComponent("Button"):AddListener(function() Dialog.Choose("yes") end)
    Child("No"):GetComponent("Button"):AddListener(function() Dialog.Choose("no") end)
  end
  Dialog.choices = choices
  Child("Title"):GetComponent("Text").text = choices.title
  Child("Note"):GetComponent("Text").text = choices.note or ""
  Child("Yes/Label"):GetComponent("Text").text = choices.yes[1]
  Child("No/Label"):GetComponent("Text").text = choices.no[1]
  Panel().transform:SetAsLastSibling()
  Panel():SetActive(true)
end

function Dialog.IsShown() return Dialog.choices ~= nil end

-- Closes the dialog, then runs the choice (which may open another one).
function Dialog.Choose(which)
  local choices = Dialog.choices
  if not choices then return end
  Dialog.choices = nil
  Panel():SetActive(false)
  Audio.Play("click")
  choices[which][2]()
end

return Dialog
