-- Texts set and read back, a row laid out, and a canvas group faded, as a panel script does.
local row = GameObject.Find("Row")
local layout = row:AddComponent("HorizontalLayoutGroup")
layout.spacing = 10
layout.paddingLeft = 5
layout.fitWidth = true
local labels = {}
for i = 1, 3 do
  local child = row.transform:Find("Item" .. i).gameObject
  labels[i] = child:AddComponent("Text")
  labels[i].text = "item " .. i
  labels[i].fontSize = 20 + i
end
assert(labels[2].text == "item 2" and labels[3].fontSize == 23)
labels[1].text = "购买成功"
assert(labels[1].text == "购买成功", "texts keep their UTF-8")
layout:Layout()
local x1 = row.transform:Find("Item1").localPosition.x
local x2 = row.transform:Find("Item2").localPosition.x
assert(x2 - x1 == 100 + 10, "each item 100 wide, 10 apart: " .. x1 .. " " .. x2)
assert(row.transform.sizeDelta.x == 5 + 3 * 100 + 2 * 10, "the row fits its items")

local ok, err = pcall(function() labels[1].text = {} end)
assert(not ok and err:find("Text.text") and err:find("string"), err)
ok, err = pcall(function() layout.spacing = "wide" end)
assert(not ok and err:find("HorizontalLayoutGroup.spacing") and err:find("number"), err)
