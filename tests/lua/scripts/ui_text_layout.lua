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

-- Components found by class name below and above an object; inactive ones only on request.
assert(row:GetComponentInChildren("Text") == labels[1])
assert(#row:GetComponentsInChildren("Text") == 3)
row.transform:Find("Item2").gameObject:SetActive(false)
local texts = layout:GetComponentsInChildren("Text")
assert(#texts == 2 and texts[2] == labels[3], "the inactive item is skipped")
assert(#row:GetComponentsInChildren("Graphic", true) >= 3, "a base class matches, inactive too")
assert(labels[3]:GetComponentInParent("HorizontalLayoutGroup") == layout)
assert(row:GetComponentInChildren("Button") == nil)
ok, err = pcall(row.GetComponentInChildren, row, "Txet")
assert(not ok and err:find("GetComponentInChildren") and err:find("Txet"), err)

-- Enumerated settings refuse numbers outside their constants.
local image = row:GetComponent("Image")
image.type = ImageType.Sliced
assert(image.type == ImageType.Sliced)
ok, err = pcall(function() image.type = 9 end)
assert(not ok and err:find("Image.type") and err:find("ImageType"), err)
local scroll = row:AddComponent("ScrollRect")
scroll.movementType = ScrollRectMovementType.Clamped
assert(scroll.movementType == ScrollRectMovementType.Clamped)
ok, err = pcall(function() scroll.movementType = -1 end)
assert(not ok and err:find("ScrollRect.movementType"), err)
